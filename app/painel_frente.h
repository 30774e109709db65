#pragma once
// The product panel of box-front, hidden and hang-tag orders: the product's fields, its
// size grid of 14 cells, the totals and the product photo, filled from the order's lines.

#include "controles.h"
#include "estado_janela.h"

#include <QStringList>

class QComboBox;

// The chosen product's key parts (code, description, colour), each trimmed. They are kept
// with the list's item, so a "|" inside a description or colour cannot shift them.
QStringList partes_da_chave(const QComboBox* lista);
// Adds a product to a product list, its key parts kept with it.
void adiciona_produto(QComboBox* lista, const QString& codigo, const QString& descricao,
                      const QString& cor);

// Empties and hides the 14 cells of the size grid.
void OCULTA_ITENS(Controles& c);
// Fills the panel and the grid for the product chosen in cmb_referencia.
void carrega_gradeFc(Controles& c, EstadoJanela& e);
// Shows the filled cells, adds the header box's amount and sets both totals.
void EXIBE_ITENS(Controles& c);
// Both totals from the quantity boxes as they stand.
void soma(Controles& c);
// Shows the photo of the product in txtcodigo, or clears the picture.
void pega_imagem(Controles& c, EstadoJanela& e);
// Runs after each fill; it has nothing left to hide.
void oculta_objetos();

// "Erro ao Preencher Dados.. " with the order number: a product with more lines than cells.
void avisa_grade_cheia(const Controles& c);
