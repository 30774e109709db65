#pragma once

#include <QString>

#include <cstdint>

class JanelaEtiquetas;

// The third box-front layout, 40 x 45 mm, two across: `m_qte` labels of one size, every text
// in the label font, the Marbeta logo on every label whatever the banner, the price right
// aligned to 35 mm, the week and promotion over the barcode. Sets the caller's M_TIPO to
// "M". The caller sets up the page and ends the document. A code the barcode drawer refuses
// ends the call with the drawer's error.
void V3Imprime_40_45_2(JanelaEtiquetas& janela, QString& M_TIPO, const QString& m_descricao,
                       const QString& m_cor, const QString& m_referencia, const QString& m_codigo,
                       const QString& m_codbar, const QString& m_tamanho, const QString& m_preco,
                       std::int16_t m_qte, const QString& m_promocao, const QString& m_semana);
