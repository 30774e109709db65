/*
 * Prints `m_qte` box-front labels of 40 x 45 mm. Each label's origin comes from coluna_margem, and
 * each label is closed by fecha_coluna, so the choice of column and the end of the page rest with
 * those two. The description's size and split are fixed once before the loop. Each label then
 * places the week and promotion, the EAN-13 drawn by desenha_ean13, the logo, the reference, the
 * price of bloco_preco, the code, the description, the colour, the size and the barcode digits in
 * two groups.
 */
#include "v3_imprime_40_45_2.h"

#include "corte_no_branco.h"

#include "labels/desenho_etiqueta.h"
#include "labels/janela_etiquetas.h"
#include "labels/module1.h"
#include "labels/print_job_state.h"
#include "platform/printers.h"
#include "platform/text.h"

namespace {

// A description wider than this at 9 pt prints at 7 pt.
constexpr double kLarguraReducao = 45;
constexpr double kLarguraLinha = 35;

// Reais large, cents small and "R$" and "À VISTA" to their left, all ending at 35 mm.
void bloco_preco(const OrigemEtiqueta& o, const QString& m_preco) {
  const QString reais = reais_do_preco(m_preco);
  const QString centavos = centavos_do_preco(m_preco);
  // Each width is taken at the size its text prints in, since largura measures in the current
  // font.
  tamanho_fonte(9, true);
  const double wc = largura(centavos);
  tamanho_fonte(22, true);
  const double wr = largura(reais);
  // Built right to left from 35 mm. With cents 3 mm, reais 10 mm and "R$" 4 mm wide, the reais
  // start at 22.1, the cents at 31.9 and "R$" at 17.65.
  texto(o, 35 - wc - wr + 0.1, 9.2, reais);
  tamanho_fonte(9, true);
  texto(o, 35 - wc - 0.1, 9, centavos);
  tamanho_fonte(8, false);
  const double ws = largura(QStringLiteral("R$"));
  texto(o, 35 - wc - wr - ws - 0.35, 12.7, QStringLiteral("R$"));
  tamanho_fonte(7, false);
  const double wv = largura(QStringLiteral("À VISTA"));
  texto(o, 35 - wc - wr - ws - wv - 1, 12.7, QStringLiteral("À VISTA"));
}

}  // namespace

void V3Imprime_40_45_2(JanelaEtiquetas& janela, QString& M_TIPO, const QString& m_descricao,
                       const QString& m_cor, const QString& m_referencia, const QString& m_codigo,
                       const QString& m_codbar, const QString& m_tamanho, const QString& m_preco,
                       std::int16_t m_qte, const QString& m_promocao, const QString& m_semana) {
  PrinterDevice& impressora = printers::current();
  // Set before anything is drawn. Nothing below reads it, and the logo is pctlogo2 on every label.
  M_TIPO = QStringLiteral("M");
  impressora.setFontName(trabalho.fonte_etiqueta);
  impressora.setFontSize(9);
  // Measured in the bold the printer holds.
  double d = 9;
  if (largura(m_descricao) > kLarguraReducao) {
    impressora.setFontSize(7);
    d = 7;
  }
  const LinhasDescricao descricao = corta_no_branco(m_descricao, kLarguraLinha);
  const bool duas_linhas = !text::isBlank(descricao.linha2);
  impressora.setScaleMode(ScaleMode::Millimeters);

  for (int etiqueta = 1; etiqueta <= m_qte; ++etiqueta) {
    const OrigemEtiqueta o{coluna_margem(trabalho.margem_fc_col1, trabalho.margem_fc_col2),
                           trabalho.margem_fc_topo};
    impressora.setFontBold(false);
    impressora.setScaleMode(ScaleMode::Pixels);
    janela.txtbarra() = m_codbar;
    impressora.setScaleMode(ScaleMode::Millimeters);

    // Drawn before the barcode, so a code the drawer refuses leaves these two texts of that label
    // printed.
    tamanho_fonte(9, true);
    texto(o, 16, 30.2, text::trim(m_semana));
    tamanho_fonte(12, true);
    texto(o, 32, 29.5, text::trim(m_promocao));
    desenha_ean13(janela);
    impressora.setScaleMode(ScaleMode::Millimeters);
    pinta_codigo_barras(janela, o, 10.6, 33, 35, 14);
    pinta_logo(janela.pctlogo2(), o, 1.9, 0, 20, 10, 30);
    tamanho_fonte(34, true);
    texto(o, 21.5, -0.6, m_referencia);
    if (tem_preco(m_preco)) bloco_preco(o, m_preco);

    tamanho_fonte(8, false);
    texto(o, 2.3, duas_linhas ? 16 : 19, m_codigo);
    tamanho_fonte(d, false);
    texto(o, 2.3, duas_linhas ? 19.2 : 22.2, text::trim(descricao.linha1));
    if (duas_linhas) texto(o, 2.3, 22.4, text::trim(descricao.linha2));
    // The colour sits 0.2 mm lower when the description takes two lines.
    texto(o, 2.3, duas_linhas ? 25.6 : 25.4, text::trim(m_cor));
    impressora.setScaleMode(ScaleMode::Millimeters);
    // Sizes of 1 or 2 characters print at 30 pt and sizes of 3 at 22 pt; longer ones are left out.
    if (!text::isBlank(m_tamanho)) {
      if (m_tamanho.size() == 1) {
        tamanho_fonte(30, true);
        texto(o, 4.5, 33.4, m_tamanho);
      } else if (m_tamanho.size() == 2) {
        tamanho_fonte(30, true);
        texto(o, 1.8, 33.4, m_tamanho);
      } else if (m_tamanho.size() == 3) {
        tamanho_fonte(22, true);
        texto(o, 0.4, 33.4, m_tamanho);
      }
    }
    tamanho_fonte(7, false);
    // "1234567890123" prints as "123456" and "7890123"; a shorter code fills fewer of these.
    texto(o, 15.8, 39.8, janela.txtbarra().left(6));
    texto(o, 27.2, 39.8, janela.txtbarra().mid(6, 7));
    fecha_coluna();
  }
}
