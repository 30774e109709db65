#pragma once
// The carton panel: the chosen carton product's fields from its first order line and the
// range of volumes to print.

#include "controles.h"
#include "estado_janela.h"

void carrega_corrugado(Controles& c, EstadoJanela& e);
// A double click on a grid box unlocks the three grid boxes, or locks them again.
void inverte_trava_grade(Controles& c);
