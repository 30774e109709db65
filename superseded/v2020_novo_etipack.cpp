#include "v2020_novo_etipack.h"

#include "desenho_corrugado_antigo.h"

#include "barcode/code39.h"
#include "pack_tag/volume_pack.h"
#include "platform/printers.h"
#include "platform/text.h"

#include <cmath>

using namespace corrugado_antigo;

namespace {

constexpr int kMaxCaracteres = 26;  // supplier and description

// Steps 1 to 6 of the barcode: the code in Code 39, the whole code while the EAN box shows,
// else its first 12 characters, painted into 70 x 35 mm; the whole code printed under it,
// centred on 47 mm by its width in whole millimetres. A blank code has neither.
void codigo_barras(JanelaPackTag& janela, bool txtean_visivel, const QString& m_codigo) {
  janela.txtbarra() = m_codigo;
  if (text::isBlank(janela.txtbarra())) return;
  const QString barras = txtean_visivel ? janela.txtbarra() : janela.txtbarra().left(12);
  DrawCode39(janela.Picture1(), 1, barras, false, false);
  PrinterDevice& p = printers::current();
  p.setScaleMode(ScaleMode::Millimeters);
  figura(janela.Picture1().picture(), 11, 101.5, 70, 35);
  fonte_arial(18, false);
  a_esquerda(47 - std::floor(p.textWidth(janela.txtbarra())) / 2, 128.5, janela.txtbarra());
}

void moldura() {
  regua(2, 4, 2.4, 140);       // left edge
  regua(98.6, 4, 99, 140);     // right edge
  regua(2, 4, 99, 4.4);        // top edge
  regua(2, 19, 99, 19.4);      // under the destination
  regua(46, 19, 46.3, 49);     // between the order column and the campaign column
  regua(2, 34, 99, 34.4);      // above "Depart:" and the week
  regua(2, 48.4, 99, 49);      // above "Fornecedor"
  regua(46, 40.5, 99, 40.8);   // between the week and the volume
  regua(2, 64, 99, 64.4);      // above "Cód. Master:" and "Cor:"
  regua(46, 64, 46.3, 79.9);   // between the master code and the colour
  regua(2, 79.9, 99, 80.3);    // above "Descrição:"
  regua(2, 95, 99, 95.4);      // above the size grid
  regua(2, 115, 99, 115.4);    // under the size grid and the total
  regua(46, 95, 46.3, 115);    // between the size grid and the total
  regua(2, 105, 46.3, 105.4);  // between the two grid lines
  regua(2, 139.6, 99, 140);    // bottom edge
}

}  // namespace

void V2020_Novo_EtiPack(JanelaPackTag& janela, bool txtean_visivel, const QString& /*M_TIPO*/,
                        QString& m_cd, const QString& /*m_pedido*/, const QString& /*m_master*/,
                        const QString& /*m_fornecedor*/, const QString& /*m_descricao*/,
                        const QString& m_cor, QString& m_codigo, const QString& /*m_grade*/,
                        const QString& /*m_qte*/, const QString& m_total, std::int16_t m_inicio,
                        std::int16_t m_fim, const QString& /*m_semana*/) {
  // Its result is not needed: this label paints no QR picture.
  pede_qrcodes(janela);
  prepara_pagina_corrugado();

  for (int i = m_inicio; i <= m_fim; ++i) {
    m_codigo = janela.lsteanpack().value(i - 1);
    const QString volume = texto_volume(i, janela.lblmax(), m_fim);

    m_cd = janela.txtdestino1();
    fonte_arial(34, true);
    centrado(48, 2, m_cd);
    fonte_arial(16, false);
    centrado(20, 16.6, QStringLiteral("Pedido:"));
    fonte_arial(20, false);
    centrado(20, 22.8, janela.txtarquivo());
    fonte_ajustada(janela.txtcampanha(), kAjusteCampanha, true);
    centrado(70.5, 20, janela.txtcampanha());
    fonte_arial(16, false);
    centrado(20, 31.5, QStringLiteral("Depart:"));
    fonte_ajustada(janela.txtdepartamento(), kAjuste96, false);
    centrado(20, 38, janela.txtdepartamento());
    fonte_arial(16, false);
    a_esquerda(47, 31.5, QStringLiteral("Semana: ") + janela.txtsemana1());
    fonte_arial(16, false);
    a_esquerda(47, 39, QStringLiteral("Volume: ") + volume);
    fonte_arial(16, false);
    centrado(48, 47.4, QStringLiteral("Fornecedor"));
    const QString fornecedor = text::trim(janela.txtfornecedor1()).left(kMaxCaracteres);
    fonte_ajustada(fornecedor, kAjuste96, false);
    centrado(48.3, 53.6, fornecedor);
    fonte_arial(16, false);
    centrado(20, 62.6, QStringLiteral("Cód. Master:"));
    fonte_arial(22, true);
    centrado(19.5, 67.7, janela.txtcodigo1());
    fonte_arial(16, false);
    centrado(70, 62.6, QStringLiteral("Cor:"));
    fonte_arial(18, false);
    centrado(70, 68, m_cor);
    fonte_arial(16, false);
    centrado(48, 78, QStringLiteral("Descrição:"));
    const QString descricao = text::trim(janela.txtdescricao1()).left(kMaxCaracteres);
    fonte_ajustada(descricao, kAjuste94, false);
    centrado(47.5, 84.8, descricao);
    codigo_barras(janela, txtean_visivel, m_codigo);
    // The second grid line takes the size the first one reached, even when wider than 40 mm.
    fonte_ajustada(janela.txtgrade1(), kAjusteGrade40, false);
    centrado(22, 95, janela.txtgrade1());
    centrado(22, 104, janela.txtgrade2());
    fonte_arial(16, false);
    a_esquerda(52, 100, QStringLiteral("Total:"));
    fonte_arial(36, false);
    a_esquerda(71, 95, m_total);
    moldura();
    printers::current().newPage();
  }
}
