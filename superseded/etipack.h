#pragma once
// The older carton label, 100 x 140 mm, with a Code 39 barcode of the volume's carton entry:
// one page per volume. Nothing but the carton calibration window's test print reaches it,
// and only before the first order load.

#include "janela_etipack.h"

#include <QString>

#include <cstdint>

// Draws volumes m_inicio to m_fim (none when m_fim is lower) on the carton page the caller
// set up, starting a new page after each; the caller ends the document. Volume i takes the
// entry i - 1 of lsteanpack whole as m_codigo, and an empty code past the list's end.
// m_fornecedor is cut to 20 characters and m_descricao to 35, in the caller's variables;
// m_grade and m_qte are not read (the grid lines come from the panel).
// No error handling: a barcode text outside the Code 39 set raises the drawer's error, with
// the page kept as drawn so far and no new page started.
void EtiPack(JanelaEtiPack& janela, const QString& M_TIPO, const QString& m_cd,
             const QString& m_pedido, const QString& m_master, QString& m_fornecedor,
             QString& m_descricao, const QString& m_cor, QString& m_codigo, const QString& m_grade,
             const QString& m_qte, const QString& m_total, std::int16_t m_inicio,
             std::int16_t m_fim, const QString& m_semana);
