/*
 * Draws m_qte box-front labels, one per page. The description is measured and split once, before
 * the loop, in the font the printer holds on entry. Each label reads its origin from trabalho and
 * places every part from that origin in millimetres, and the barcode is drawn through txtbarra of
 * the window.
 */
#include "eti100_40_1.h"

#include "barras_em_pixels.h"
#include "corte_no_branco.h"

#include "labels/desenho_etiqueta.h"
#include "labels/janela_etiquetas.h"
#include "labels/module1.h"
#include "labels/print_job_state.h"
#include "platform/printers.h"
#include "platform/text.h"

namespace {

// The same 50 mm serves both as the one-line test and as the width the split cuts at.
constexpr double kLarguraLinha = 50;

void regua(const OrigemEtiqueta& o, double x1, double y1, double x2, double y2) {
  printers::current().fillBox(o.x + x1, o.y + y1, o.x + x2, o.y + y2);
}

}  // namespace

void Eti100_40_1(JanelaEtiquetas& janela, const FotoProduto& foto, const QString& M_TIPO,
                 const QString& m_descricao, const QString& m_referencia, const QString& m_codigo,
                 const QString& m_codbar, const QString& m_tamanho, const QString& m_preco,
                 std::int16_t m_qte) {
  PrinterDevice& impressora = printers::current();
  impressora.setFontName(trabalho.fonte_etiqueta);
  impressora.setFontSize(11);
  // Measured in the bold the printer holds. A text that fits stays as passed; split lines
  // lose their blanks.
  const bool uma_linha = largura(m_descricao) <= kLarguraLinha;
  LinhasDescricao descricao = corta_no_branco(m_descricao, kLarguraLinha);
  if (!uma_linha) {
    descricao = {text::trim(descricao.linha1), text::trim(descricao.linha2)};
  }
  // The millimetre scale is set after measuring and before the loop, and the pixel step restores
  // it after every label.
  impressora.setScaleMode(ScaleMode::Millimeters);

  for (int etiqueta = 1; etiqueta <= m_qte; ++etiqueta) {
    const OrigemEtiqueta o{trabalho.deslocamento_x, trabalho.deslocamento_y};
    if (M_TIPO == QStringLiteral("M")) {
      impressora.paintPicture(janela.pctlogo2(), o.x + 58, o.y + 3.2, 20, 8);
    } else {
      impressora.paintPicture(janela.pctlogo1(), o.x + 55, o.y + 3.2, 24, 10);
    }
    if (foto.tem_foto_produto())
      impressora.paintPicture(foto.pctimage(), o.x + 6, o.y + 18, 20, 20);
    tamanho_fonte(11, true);
    texto(o, 5, 5, descricao.linha1);
    texto(o, 5, 10, descricao.linha2);
    tamanho_fonte(26, false);
    texto(o, 83, 3.5, m_referencia);
    impressora.setForeColor(Qt::black);
    impressora.setFontBold(true);
    if (!text::isBlank(m_tamanho)) {
      impressora.setFontSize(26);
      texto(o, 34, 28, m_tamanho);
      impressora.setFontBold(false);
      regua(o, 32, 25, 45, 25.5);
      regua(o, 32, 36, 45, 36.5);
      regua(o, 32, 25, 32.5, 36.5);
      regua(o, 45, 25, 45.5, 36.5);
    }
    // The EAN drawer reads txtbarra, so the code goes there first; the digits printed below read
    // it back.
    janela.txtbarra() = m_codbar;
    desenha_ean13_em_pixels(janela);
    // Placed in millimetres, after desenha_ean13_em_pixels has switched the printer back from
    // pixels.
    pinta_codigo_barras(janela, o, 47, 17, 60, 20);
    if (tem_preco(m_preco)) {
      tamanho_fonte(14, true);
      texto(o, 70, 16.5, m_preco);
      impressora.setFontBold(false);
    }
    tamanho_fonte(10, false);
    texto(o, 63, 22.2, QStringLiteral("COD: ") + m_codigo);
    impressora.setFontSize(9.5);
    // For example, "7891234567895" prints as "7", "891234" and "567895".
    texto(o, 51, 35, janela.txtbarra().left(1));
    texto(o, 60, 35, janela.txtbarra().mid(1, 6));
    texto(o, 80, 35, janela.txtbarra().mid(7, 6));
    // Two rules framing the reference at the top right: a vertical one at x 81 from 2.7 mm to 12
    // mm, and a horizontal one at y 12 from 81 mm to 98 mm.
    regua(o, 81, 2.7, 81.5, 12);
    regua(o, 81, 12, 98, 12.5);
    // A new page follows every label, the last one included; an m_qte of zero or less draws
    // nothing.
    impressora.newPage();
  }
}
