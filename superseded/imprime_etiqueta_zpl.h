#pragma once
// The older two-across ZPL II product label, one label per packet: colour, reference,
// description, an EAN-13 of the zero-filled product code, the code and the week. Sent through
// the raw output channel (saida_bruta.h).

#include "janela_saida_bruta.h"

// Takes the number of packets from the second quantity cell of the size grid. A blank count
// gets "Informe o Número de Pacotes"; a count that is not a whole 16-bit number is refused
// with a message of its own; both give the cell the focus and write nothing (the old spool
// file is gone). A count below 1 sends an empty job. False when no job was started.
bool imprime_etiqueta_zpl(JanelaSaidaBruta& janela);
