#pragma once
// The two box-front layouts before the current one, 40 x 45 mm, two across, with the price
// block right-aligned to 39.2 mm and the price band. The later one adds the newborn mark
// "RN" and, on a label without a price, the product's subsegment in the price's place.

#include <QString>

#include <cstdint>

class JanelaEtiquetas;

// Both draw `m_qte` labels of one size on the page the caller set up; the caller ends the
// document. Both empty the caller's m_promocao, remove line feeds and carriage returns from
// its m_descricao and store "Franklin Gothic Semilight" as the label font. A code the
// barcode drawer refuses ends the call with the drawer's error.
void Vantes_1402_Imprime_40_45_2(JanelaEtiquetas& janela, const QString& M_TIPO,
                                 QString& m_descricao, const QString& m_cor,
                                 const QString& m_referencia, const QString& m_codigo,
                                 const QString& m_codbar, const QString& m_tamanho,
                                 const QString& m_preco, std::int16_t m_qte, QString& m_promocao,
                                 const QString& m_semana, const QString& m_bandeira);

void V18_09_Imprime_40_45_2(JanelaEtiquetas& janela, const QString& M_TIPO, QString& m_descricao,
                            const QString& m_cor, const QString& m_referencia,
                            const QString& m_codigo, const QString& m_codbar,
                            const QString& m_tamanho, const QString& m_preco, std::int16_t m_qte,
                            QString& m_promocao, const QString& m_semana,
                            const QString& m_bandeira);
