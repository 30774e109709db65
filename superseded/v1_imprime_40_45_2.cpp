/*
 * Prints `m_qte` box-front labels of 40 x 45 mm two across, keeping the column in the shared
 * trabalho.coluna_atual so that a run can carry on across calls. The description's point size and
 * its split into lines are settled once before the loop. Each label then runs
 * desenha_ean13_em_pixels on txtbarra, paints the barcode and places every text relative to an
 * origin taken from its column's margins. A new page follows every right-hand label.
 */
#include "v1_imprime_40_45_2.h"

#include "barras_em_pixels.h"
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
// Line width handed to corta_no_branco. A non-blank second line moves the code and the first line
// up by 3 mm.
constexpr double kLarguraLinha = 35;

// A size text's point size, its y, and its x for the "M" banner or for any other banner.
struct PosicaoTamanho {
  double pontos, y, xM, xOutra;
};
// By the size's length, blanks counted: 1, 2 or 3 characters.
constexpr PosicaoTamanho kTamanhos[] = {
    {24, 31.5, 3.7, 3.8}, {24, 31.5, 2.5, 2.8}, {20, 32, 2.3, 2.5}};

}  // namespace

void v1Imprime_40_45_2(JanelaEtiquetas& janela, const QString& M_TIPO, const QString& m_descricao,
                       const QString& m_cor, const QString& m_referencia, const QString& m_codigo,
                       const QString& m_codbar, const QString& m_tamanho, const QString& m_preco,
                       std::int16_t m_qte, const QString& m_promocao, const QString& m_semana) {
  PrinterDevice& impressora = printers::current();
  const bool bandeira_m = M_TIPO == QStringLiteral("M");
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
  // Only 1 to 3 characters print, which also keeps the index into kTamanhos between 0 and 2.
  const bool com_tamanho = !text::isBlank(m_tamanho) && m_tamanho.size() <= 3;

  for (int etiqueta = 1; etiqueta <= m_qte; ++etiqueta) {
    // A left label switches the column to 2 for the next one. With an odd `m_qte` the call ends
    // there, and the next call starts in the right column of the same page.
    const bool esquerda = trabalho.coluna_atual == 1;
    if (esquerda) trabalho.coluna_atual = 2;
    const OrigemEtiqueta o{esquerda ? trabalho.margem_fc_col1 : trabalho.margem_fc_col2,
                           trabalho.margem_fc_topo};

    impressora.setFontBold(false);
    // Set before the drawer runs, and read again for the digit groups at the foot of the label.
    janela.txtbarra() = m_codbar;
    desenha_ean13_em_pixels(janela);
    pinta_codigo_barras(janela, o, 10, 24.6, 35, 14);
    if (bandeira_m) {
      pinta_logo(janela.pctlogo2(), o, esquerda ? 1.9 : 1.1, 0, 20, 10, 30);
    } else {
      pinta_logo(janela.pctlogo1(), o, 2, 2.5, 21, 6, 55);
    }
    tamanho_fonte(30, true);
    texto(o, 23.5, bandeira_m ? 0.4 : 1, m_referencia);
    if (tem_preco(m_preco)) {
      tamanho_fonte(6, false);
      texto(o, 6.5, 12.6, QStringLiteral("À VISTA"));
      const QString reais = reais_do_preco(m_preco);
      tamanho_fonte(14, true);
      // Measured at 14 pt bold, so the cents start 0.4 mm past the reais: reais 8 mm wide placed
      // at 16.5 end at 24.5, and the cents begin at 24.9.
      const double w = largura(reais);
      texto(o, 16.5, 10.5, reais);
      tamanho_fonte(8, true);
      texto(o, 16.5 + w + 0.4, 10.5, centavos_do_preco(m_preco));
    }
    tamanho_fonte(9, false);
    texto(o, 2.3, duas_linhas ? 16 : 19, m_codigo);
    tamanho_fonte(d, false);
    texto(o, 2.3, duas_linhas ? 19 : 22, text::trim(descricao.linha1));
    if (duas_linhas) texto(o, 2.3, 22, text::trim(descricao.linha2));
    texto(o, 2.3, 25, text::trim(m_cor));
    if (com_tamanho) {
      // Length 1 takes row 0, so "P" prints at 24 pt and a three-character size at 20 pt.
      const PosicaoTamanho& p = kTamanhos[m_tamanho.size() - 1];
      tamanho_fonte(p.pontos, true);
      texto(o, bandeira_m ? p.xM : p.xOutra, p.y, m_tamanho);
    }
    tamanho_fonte(9, true);
    texto(o, 20, 27.4, text::trim(m_semana));
    tamanho_fonte(12, true);
    texto(o, 35, 26.9, text::trim(m_promocao));
    tamanho_fonte(8, false);
    // A 13-character code "1234567890123" prints as "1", "234567" and "890123".
    texto(o, 12.5, 37, janela.txtbarra().left(1));
    texto(o, 16, 37.2, janela.txtbarra().mid(1, 6));
    texto(o, 27.7, 37.2, janela.txtbarra().mid(7, 6));

    if (!esquerda) {
      trabalho.coluna_atual = 1;
      impressora.newPage();
    }
  }
}
