#pragma once

#include <QString>

#include <cstdint>

class JanelaEtiquetas;

// Accessory labels ("Acessório"), 40 x 20 mm, two across: `m_qte` identical labels of one
// accessory on the current printer page, following the column counter and starting a new
// page after each right-hand label. `m_referencia` and `m_tamanho` are not read; changes
// none of its arguments.
void Imprime_Acessorio_40_20_2(JanelaEtiquetas& janela, const QString& M_TIPO,
                               const QString& m_descricao, const QString& m_referencia,
                               const QString& m_codigo, const QString& m_codbar,
                               const QString& m_tamanho, const QString& m_preco, std::int16_t m_qte,
                               const QString& m_bandeira, const QString& m_semana,
                               const QString& m_promocao);
