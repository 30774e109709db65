#pragma once

#include <QString>

#include <cstdint>

class JanelaEtiquetas;

// Hidden labels ("Oculta"), 40 x 20 mm, two across: `m_qte` labels of one size on the
// current printer page, following the column counter and starting a new page after each
// right-hand label. Changes none of its arguments.
void Imprime_Oculta_40_20_2(JanelaEtiquetas& janela, const QString& M_TIPO,
                            const QString& m_descricao, const QString& m_referencia,
                            const QString& m_codigo, const QString& m_codbar,
                            const QString& m_tamanho, std::int16_t m_qte, const QString& m_cor);
