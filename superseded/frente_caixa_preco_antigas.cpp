/*
 * Draws the two older box-front price layouts, which differ only in the flag versao18_09 that the
 * two exported entry points pass to one shared routine. The routine prepares the description once,
 * splitting it in two lines at 7 pt, then loops over the labels: each one gets its week, newborn
 * mark, EAN-13 bars, logo, either the price block or a large reference, then the banner, code,
 * description, colour, size and the barcode digits, and fecha_coluna closes it.
 */
#include "frente_caixa_preco_antigas.h"

#include "labels/desenho_etiqueta.h"
#include "labels/janela_etiquetas.h"
#include "labels/module1.h"
#include "labels/print_job_state.h"
#include "platform/printers.h"
#include "platform/text.h"

namespace {

constexpr double kLarguraLinha = 32;
// The subsegment line shrinks from 14 pt until it fits 30 mm, at most 250 steps (down to
// 1.5 pt).
constexpr Ajuste kAjusteSubsegmento{14, 0.05, 30, 250};

// The first prefix that reaches the line width ends line 1, inside a word when it must.
LinhasDescricao divide_descricao(const QString& d) {
  if (largura(d) <= kLarguraLinha) return {d, QString()};
  qsizetype n = 1;
  while (n < d.size() && largura(d.left(n)) < kLarguraLinha) ++n;
  return {d.left(n), d.mid(n)};
}

// The subsegment, untrimmed and bold, shrunk to fit and centred on 19.5 mm.
void linha_subsegmento(const OrigemEtiqueta& o, const QString& subsegmento) {
  texto_ajustado(o, 19.5, 10.7, subsegmento, kAjusteSubsegmento);
  printers::current().setFontBold(false);
}

// m_qte of zero or less draws nothing, but the caller's m_promocao and m_descricao are still
// changed first.
void frente_caixa_preco(JanelaEtiquetas& janela, bool versao18_09, const QString& M_TIPO,
                        QString& m_descricao, const QString& m_cor, const QString& m_referencia,
                        const QString& m_codigo, const QString& m_codbar, const QString& m_tamanho,
                        const QString& m_preco, std::int16_t m_qte, QString& m_promocao,
                        const QString& m_semana, const QString& m_bandeira) {
  PrinterDevice& impressora = printers::current();
  // Only the later layout reads the panel's subsegment; the earlier one works with an empty
  // string, so recem_nascido stays false.
  const QString subsegmento = versao18_09 ? janela.txtsubsegmento() : QString();
  const bool recem_nascido =
      versao18_09 && text::upper(text::trim(subsegmento)) == QStringLiteral("RECEM NASCIDO");
  m_promocao.clear();
  trabalho.fonte_etiqueta = kFranklinSemilight;
  m_descricao.remove(QChar(10));
  m_descricao.remove(QChar(13));
  impressora.setFontName(trabalho.fonte_etiqueta);
  // The description is split at 7 pt, the size its lines are later printed in.
  impressora.setFontSize(7);
  // Measured in the bold the printer holds.
  const LinhasDescricao descricao = divide_descricao(m_descricao);
  const bool duas_linhas = !text::isBlank(descricao.linha2);
  impressora.setScaleMode(ScaleMode::Millimeters);

  for (int etiqueta = 1; etiqueta <= m_qte; ++etiqueta) {
    const OrigemEtiqueta o{coluna_margem(trabalho.margem_fc_col1, trabalho.margem_fc_col2),
                           trabalho.margem_fc_topo};
    impressora.setFontBold(false);
    impressora.setScaleMode(ScaleMode::Pixels);
    // txtbarra is set again on each label because the drawer and the digits below both read it.
    janela.txtbarra() = m_codbar;
    impressora.setScaleMode(ScaleMode::Millimeters);

    fonte(kCalibri, 8, false);
    texto(o, 17, 29.4, text::trim(m_semana));
    // m_promocao was emptied above, so this always picks 16 pt and prints an empty trimmed text.
    fonte(kCalibri, m_promocao.size() > 2 ? 14 : 16, true);
    texto(o, 30, 27, text::trim(m_promocao));
    if (recem_nascido) {
      fonte(kCalibri, 12, true);
      texto(o, 30, 28.6, QStringLiteral("RN"));
    }
    desenha_ean13(janela);
    impressora.setScaleMode(ScaleMode::Millimeters);
    pinta_codigo_barras(janela, o, 11.4, 33, 35, 14);
    if (M_TIPO == QStringLiteral("M")) {
      pinta_logo(janela.pctlogo2(), o, 2.5, 0, 38, 10, 300);
    } else {
      pinta_logo(janela.pctlogo1(), o, 2.5, 1.5, 38, 6, 355);
    }
    const bool com_preco = tem_preco(m_preco);
    // With a price, the reference shrinks to 12 pt at the top right to leave room for the block;
    // without one it prints at 30 pt and the later layout adds the subsegment beneath.
    if (com_preco) {
      fonte(kFranklinMedium, 12, true);
      texto(o, 30, -0.3, m_referencia);
      bloco_preco(o, m_preco, kPrecoFrenteCaixa);
    } else {
      fonte(kFranklinMedium, 30, true);
      texto(o, 20, -2.5, m_referencia);
      if (versao18_09) linha_subsegmento(o, subsegmento);
    }

    fonte(kFranklinMedium, 7, false);
    texto(o, 35, 18.7, m_bandeira);
    tamanho_fonte(7, true);
    texto(o, 2.3, duas_linhas ? 18 : 19, m_codigo);
    tamanho_fonte(7, false);
    texto(o, 2.3, 21, descricao.linha1);
    if (duas_linhas) texto(o, 2.3, 24, descricao.linha2);
    texto(o, 2.3, duas_linhas ? 27 : 24, text::trim(m_cor));
    impressora.setScaleMode(ScaleMode::Millimeters);
    // Sizes of one, two and three characters each get their own x; a longer size sets 32 pt bold
    // but prints nothing.
    if (!text::isBlank(m_tamanho)) {
      fonte(kCalibri, 32, true);
      if (m_tamanho.size() == 1) {
        texto(o, 4.1, 31, m_tamanho);
      } else if (m_tamanho.size() == 2) {
        texto(o, 1.6, 31, m_tamanho);
      } else if (m_tamanho.size() == 3) {
        tamanho_fonte(22, true);
        texto(o, 1.2, 34, m_tamanho);
      }
    }
    // The digits keep the font name the size (or the colour) left.
    tamanho_fonte(7, false);
    // The first six characters and the next seven of the barcode text print as two groups under
    // the bars.
    texto(o, 16.4, 39.5, janela.txtbarra().left(6));
    texto(o, 27.7, 39.5, janela.txtbarra().mid(6, 7));
    fecha_coluna();
  }
}

}  // namespace

void Vantes_1402_Imprime_40_45_2(JanelaEtiquetas& janela, const QString& M_TIPO,
                                 QString& m_descricao, const QString& m_cor,
                                 const QString& m_referencia, const QString& m_codigo,
                                 const QString& m_codbar, const QString& m_tamanho,
                                 const QString& m_preco, std::int16_t m_qte, QString& m_promocao,
                                 const QString& m_semana, const QString& m_bandeira) {
  frente_caixa_preco(janela, false, M_TIPO, m_descricao, m_cor, m_referencia, m_codigo, m_codbar,
                     m_tamanho, m_preco, m_qte, m_promocao, m_semana, m_bandeira);
}

void V18_09_Imprime_40_45_2(JanelaEtiquetas& janela, const QString& M_TIPO, QString& m_descricao,
                            const QString& m_cor, const QString& m_referencia,
                            const QString& m_codigo, const QString& m_codbar,
                            const QString& m_tamanho, const QString& m_preco, std::int16_t m_qte,
                            QString& m_promocao, const QString& m_semana,
                            const QString& m_bandeira) {
  frente_caixa_preco(janela, true, M_TIPO, m_descricao, m_cor, m_referencia, m_codigo, m_codbar,
                     m_tamanho, m_preco, m_qte, m_promocao, m_semana, m_bandeira);
}
