#pragma once

#include <QString>

#include <cstdint>

class JanelaEtiquetas;

// The first box-front layout, 40 x 45 mm, two across: `m_qte` labels of one size, every text
// in the label font, with the banner logo, the reference, the cash price ("À VISTA", reais
// and cents, no currency sign), the description on one or two lines, the colour, the size,
// the week, the promotion and the EAN-13 with its digits as 1, 6 and 6. Changes none of its
// arguments; the caller sets up the page and ends the document. A code the barcode drawer
// refuses ends the call with its error before anything of that label is drawn.
void v1Imprime_40_45_2(JanelaEtiquetas& janela, const QString& M_TIPO, const QString& m_descricao,
                       const QString& m_cor, const QString& m_referencia, const QString& m_codigo,
                       const QString& m_codbar, const QString& m_tamanho, const QString& m_preco,
                       std::int16_t m_qte, const QString& m_promocao, const QString& m_semana);
