#pragma once
// The carton label, 100 x 140 mm: one page per volume of the carton product on screen, with
// its QR code made by the outside QR program.

#include "janela_pack_tag.h"

#include <QString>

#include <cstdint>

// Draws volumes m_inicio to m_fim (none when m_fim is lower) on the carton page the caller
// set up, ending each page; the caller ends the document. Most texts come from the carton
// panel; of the arguments it prints m_cd (first refreshed from the destination), m_cor,
// m_codigo (replaced by each volume's pack code) and m_total. When the QR pictures cannot be
// made it says "Erro ao Gerar o QRcode" and draws nothing. When the product has pack codes but
// a volume of the range has none, it says so and draws nothing.
void Novo_EtiPack(JanelaPackTag& janela, const QString& M_TIPO, QString& m_cd,
                  const QString& m_pedido, const QString& m_master, const QString& m_fornecedor,
                  const QString& m_descricao, const QString& m_cor, QString& m_codigo,
                  const QString& m_grade, const QString& m_qte, const QString& m_total,
                  std::int16_t m_inicio, std::int16_t m_fim, const QString& m_semana);
