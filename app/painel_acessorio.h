#pragma once
// The accessory panel: the product frame with the fields, the quantity and the EAN of the
// chosen accessory's first order line.

#include "controles.h"
#include "estado_janela.h"

void carrega_grade_Acessorio(Controles& c, EstadoJanela& e);
