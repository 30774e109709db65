#pragma once
// The order loader: finds the order file of the chosen kind in the order folder, keeps its
// data lines, lists its products, notes the banner, switches to the kind's panel and shows
// the first product.

#include "controles.h"
#include "estado_janela.h"

// Loads the order of txtarquivo for the kind of cmbtipo.
void carrega_pedido(Controles& c, EstadoJanela& e);

// The panel loader of the product chosen in cmb_referencia: accessory or box front by the
// caption the last load gave Frame1.
void carrega_produto(Controles& c, EstadoJanela& e);

// The caption of Frame1 while it serves each kind.
inline const QString kTituloFrente = QStringLiteral("Caixa / Oculta / Tag");
inline const QString kTituloAcessorio = QStringLiteral("Acessório");
