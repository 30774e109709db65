#pragma once
// The hang tag, two across: reference, EAN-13 with its digits, product code, size,
// description and colour, the composition picture and the pictograms of upper, lining and sole.

#include "janela_pack_tag.h"

#include <QString>

#include <cstdint>

// Draws m_qte tags on the hang-tag page the caller set up, following the column protocol:
// the page ends after every right-hand tag. It never ends the document. A code that is not
// 12 digits raises the barcode drawer's error: the tag being drawn keeps only its reference,
// it still takes its place in the row, and the call ends.
void Imprime_Tag(JanelaPackTag& janela, const QString& m_descricao, const QString& m_referencia,
                 const QString& m_codigo, const QString& m_codbar, const QString& m_tamanho,
                 std::int16_t m_qte, const QString& m_cor);
