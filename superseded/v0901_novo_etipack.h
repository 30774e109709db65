#pragma once
// An earlier carton label, 100 x 140 mm, with the QR code of each volume's pack code: one page
// per volume of the carton product on screen. Nothing calls it; a caller chooses the printer
// and its paper, sets margem_pack_x and margem_pack_y, and ends the document afterwards.

#include "pack_tag/janela_pack_tag.h"

#include <QString>

#include <cstdint>

// Draws volumes m_inicio to m_fim (none when m_fim is lower), each followed by a new page.
// Of the arguments it prints m_cor and m_total, and overwrites m_cd (the destination) and
// m_codigo (each volume's pack code, the last one's on return); the others are not read.
//
// The QR picture of a page always encodes the pack code printed under it. When the QR request
// fails, or a volume with a pack code would print without its picture (the picture was not
// made, cannot be read, or the code cannot name a file of tmp), it says
// "Erro ao Gerar o QRcode" once and draws nothing. A volume without a pack code prints
// without a picture.
void V0901Novo_EtiPack(JanelaPackTag& janela, const QString& M_TIPO, QString& m_cd,
                       const QString& m_pedido, const QString& m_master,
                       const QString& m_fornecedor, const QString& m_descricao,
                       const QString& m_cor, QString& m_codigo, const QString& m_grade,
                       const QString& m_qte, const QString& m_total, std::int16_t m_inicio,
                       std::int16_t m_fim, const QString& m_semana);
