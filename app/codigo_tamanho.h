#pragma once
// The size code lookup: the EAN and the full master code of one size of the product in
// the panel, found again in the order's lines.

#include "controles.h"
#include "estado_janela.h"

#include <QString>

// Leaves the EAN (completed to 13 digits) in lblbarra and the master code in lblmaster;
// both empty when no line answers. The size "0" looks the product up as an accessory line.
void ret_codcomplemento(const Controles& c, EstadoJanela& e, const QString& m_numero);
