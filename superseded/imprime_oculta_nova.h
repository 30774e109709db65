#pragma once
// The older ZPL II hidden label: a header label with the company, the order, the colour and
// the quantities, then one row of two code labels that the printer repeats for half the
// labels asked, rounded up. Sent through the raw output channel (saida_bruta.h).

#include "janela_saida_bruta.h"

// Reads the third quantity cell of the size grid as the pairs (the header shows twice them)
// and the fourth as the labels to print. A cell that is not a whole number, pairs whose
// double does not fit, or labels to print below 1 are refused before anything is written,
// with a message and the focus on that cell, so no header says "Qte: " alone and no code
// label says "^PQ0". False when no job was started.
bool Imprime_OcultaNova(JanelaSaidaBruta& janela);
