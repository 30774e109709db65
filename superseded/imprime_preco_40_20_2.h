#pragma once

#include <QString>

#include <cstdint>

class JanelaEtiquetas;

// The price tag's own margins, in millimetres. Nothing fills them (no settings key, no
// window): they hold 0 until a caller sets them.
extern float margem_preco_col1, margem_preco_col2, margem_preco_topo;

// Price tags, 40 x 20 mm, two across: the reference large, "De: " with the first price,
// "Por: " with the second in white inside a black box, "COD: " with the code and, when
// `m_logo` is True, the banner logo. Sets no font name and measures nothing. The caller
// sets up the page with black text and ends the document.
void Imprime_Preco_40_20_2(JanelaEtiquetas& janela, const QString& M_TIPO, bool m_logo,
                           const QString& m_referencia, const QString& m_codigo, std::int16_t m_qte,
                           const QString& m_preco1, const QString& m_preco2);
