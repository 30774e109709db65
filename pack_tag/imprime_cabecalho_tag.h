#pragma once
// The header tags that open a hang-tag job: the order and the company in both columns.

#include "janela_pack_tag.h"

// Prints "Pedido: " and the order number, and the company 6 mm lower, at the left margin of
// each column, in "Franklin Gothic Medium" 8 pt bold, then ends the page. Leaves the column
// counter and fonte_etiqueta alone.
void Imprime_CabecalhoTag(const JanelaPackTag& janela);
