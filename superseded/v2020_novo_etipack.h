#pragma once
// An earlier carton label, 100 x 140 mm, with a Code 39 barcode of each volume's carton entry:
// one page per volume. It still runs the QR request on entry but paints no QR picture.
// Nothing calls it; a caller chooses the printer and its paper, sets margem_pack_x and
// margem_pack_y, and ends the document afterwards.

#include "pack_tag/janela_pack_tag.h"

#include <QString>

#include <cstdint>

// Draws volumes m_inicio to m_fim (none when m_fim is lower), each followed by a new page.
// Volume i takes entry i - 1 of lsteanpack whole as its code (an empty code past the list's
// end: no barcode). `txtean_visivel` tells whether the carton panel shows its EAN box: when
// it does not, the bars carry only the code's first 12 characters. Of the arguments it prints
// m_cor and m_total and overwrites m_cd and m_codigo; the others are not read.
// No error handling: a code outside the Code 39 set (the "|" of a whole entry is) raises the
// drawer's error, leaving that page with its first 16 texts, no frame and no new page.
void V2020_Novo_EtiPack(JanelaPackTag& janela, bool txtean_visivel, const QString& M_TIPO,
                        QString& m_cd, const QString& m_pedido, const QString& m_master,
                        const QString& m_fornecedor, const QString& m_descricao,
                        const QString& m_cor, QString& m_codigo, const QString& m_grade,
                        const QString& m_qte, const QString& m_total, std::int16_t m_inicio,
                        std::int16_t m_fim, const QString& m_semana);
