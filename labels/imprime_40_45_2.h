#pragma once

#include <QString>

#include <cstdint>

class JanelaEtiquetas;

// Box-front labels ("Frente de Caixa"), 40 x 45 mm, two across: `m_qte` identical labels
// of one size of one product on the current printer page, following the column counter
// and starting a new page after each right-hand label. Empties `m_promocao` (box fronts
// carry no promotion) and removes the line breaks from `m_descricao`.
void Imprime_40_45_2(JanelaEtiquetas& janela, const QString& M_TIPO, QString& m_descricao,
                     const QString& m_cor, const QString& m_referencia, const QString& m_codigo,
                     const QString& m_codbar, const QString& m_tamanho, const QString& m_preco,
                     std::int16_t m_qte, QString& m_promocao, const QString& m_semana,
                     const QString& m_bandeira);
