#pragma once

#include <QString>

#include <cstdint>

class JanelaEtiquetas;

// The accessory layout before the current one, 40 x 20 mm, two across: `m_qte` labels of one
// accessory with the banner logo, the price when there is one, the description on one or two
// lines, the EAN-13 with its digits, the code, the "Faixa" text, the week, the promotion and
// the code's last three characters large. It draws 4.8 mm (left) and 1.5 mm (right) left of
// the hidden and accessory margins, without changing them. Stores "Franklin Gothic Medium"
// as the label font; changes none of its arguments. The caller sets up the page and ends the
// document. A code the barcode drawer refuses ends the call with the drawer's error.
// m_referencia and m_tamanho are not read.
void V_ate_2606_Imprime_Acessorio_40_20_2(JanelaEtiquetas& janela, const QString& M_TIPO,
                                          const QString& m_descricao, const QString& m_referencia,
                                          const QString& m_codigo, const QString& m_codbar,
                                          const QString& m_tamanho, const QString& m_preco,
                                          std::int16_t m_qte, const QString& m_bandeira,
                                          const QString& m_semana, const QString& m_promocao);
