#pragma once

#include <QString>

#include <cstdint>

class JanelaEtiquetas;

// The third hidden-label layout, 40 x 20 mm, two across: `m_qte` labels of one size, every
// text in the label font and bold, the EAN-13 digits as 6 and 7. Labels of a banner other
// than "M" with a blank size carry no description. Changes none of its arguments; the caller
// sets up the page and ends the document. A code the barcode drawer refuses ends the call
// with the drawer's error.
void v3Imprime_Oculta_40_20_2(JanelaEtiquetas& janela, const QString& M_TIPO,
                              const QString& m_descricao, const QString& m_referencia,
                              const QString& m_codigo, const QString& m_codbar,
                              const QString& m_tamanho, std::int16_t m_qte, const QString& m_cor);
