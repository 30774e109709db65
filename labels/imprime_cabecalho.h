#pragma once

#include <QString>

class JanelaEtiquetas;

// The header label: "Pedido: " and the order number in both columns of one row, before
// the labels of a box-front ("FC") or hidden ("OCULTA") job, either in any case. Ends its
// page; leaves the column counter and the label font alone. Any other kind prints nothing.
void Imprime_CabecAlho(JanelaEtiquetas& janela, const QString& M_TIPO);
