#include "imprime_40_45_2.h"

#include "desenho_etiqueta.h"
#include "janela_etiquetas.h"
#include "module1.h"
#include "print_job_state.h"

#include "platform/printers.h"
#include "platform/text.h"

namespace {

// A description wider than this goes on two lines.
constexpr double kLarguraDescricao = 32;
// The complement and the subsegment shrink from their own sizes until they are 30 mm wide.
constexpr Ajuste kAjusteComplemento{8, 0.05, 30, 250};
constexpr Ajuste kAjusteSubsegmento{12, 0.05, 30, 250};

// Line 1 ends with the character whose prefix first reaches 32 mm; line 2 is the rest as
// it stands, a leading blank included.
LinhasDescricao corta_descricao(const QString& descricao) {
  if (largura(descricao) <= kLarguraDescricao) return {descricao, QString()};
  for (qsizetype n = 1; n < descricao.size(); ++n) {
    if (largura(descricao.left(n)) >= kLarguraDescricao) {
      return {descricao.left(n), descricao.mid(n)};
    }
  }
  return {descricao, QString()};
}

// Without a price the complement and the subsegment take the price's place.
void imprime_complemento(const JanelaEtiquetas& janela, const OrigemEtiqueta& o) {
  const QString complemento = janela.txtcomplemento();
  if (!text::isBlank(complemento)) texto_ajustado(o, 19.5, 9.3, complemento, kAjusteComplemento);
  const QString subsegmento = janela.txtsubsegmento();
  if (!text::isBlank(subsegmento)) texto_ajustado(o, 19.5, 12.5, subsegmento, kAjusteSubsegmento);
  printers::current().setFontBold(false);
}

}  // namespace

void Imprime_40_45_2(JanelaEtiquetas& janela, const QString& M_TIPO, QString& m_descricao,
                     const QString& m_cor, const QString& m_referencia, const QString& m_codigo,
                     const QString& m_codbar, const QString& m_tamanho, const QString& m_preco,
                     std::int16_t m_qte, QString& m_promocao, const QString& m_semana,
                     const QString& m_bandeira) {
  PrinterDevice& impressora = printers::current();
  const QString subsegmento = janela.txtsubsegmento();
  const bool recem_nascido = !text::isBlank(subsegmento) && text::upper(text::trim(subsegmento)) ==
                                                                QStringLiteral("RECEM NASCIDO");
  m_promocao.clear();
  trabalho.fonte_etiqueta = kFranklinSemilight;
  m_descricao.remove(QChar(10));
  m_descricao.remove(QChar(13));
  // Measured in the label font at 7 pt, bold as the previous text left it.
  impressora.setFontName(trabalho.fonte_etiqueta);
  impressora.setFontSize(7);
  const LinhasDescricao descricao = corta_descricao(m_descricao);
  impressora.setScaleMode(ScaleMode::Millimeters);

  const bool com_preco = tem_preco(m_preco);
  const bool duas_linhas = !text::isBlank(descricao.linha2);
  for (int etiqueta = 0; etiqueta < m_qte; ++etiqueta) {
    const OrigemEtiqueta o{coluna_margem(trabalho.margem_fc_col1, trabalho.margem_fc_col2),
                           trabalho.margem_fc_topo};
    impressora.setFontBold(false);
    janela.txtbarra() = m_codbar;

    fonte(kCalibri, 8, false);
    texto(o, 17, 29.4, text::trim(m_semana));
    if (recem_nascido) {
      fonte(kCalibri, 12, true);
      texto(o, 30, 28.6, QStringLiteral("RN"));
    }
    // The size's symbol is drawn for its first label; the others paint the same picture.
    if (etiqueta == 0) desenha_ean13(janela);
    pinta_codigo_barras(janela, o, 11.4, 33, 35, 14);
    if (M_TIPO == QStringLiteral("M")) {
      pinta_logo(janela.pctlogo2(), o, 2.5, 0, 38, 10, 300);
    } else {
      pinta_logo(janela.pctlogo1(), o, 2.5, 1.5, 38, 6, 355);
    }
    if (com_preco) {
      fonte(kFranklinMedium, 12, true);
      texto(o, 30, -0.3, m_referencia);
      bloco_preco(o, m_preco, kPrecoFrenteCaixa);
    } else {
      fonte(kFranklinMedium, 30, true);
      texto(o, 20, -2.5, m_referencia);
      imprime_complemento(janela, o);
    }
    fonte(kFranklinMedium, 7, false);
    texto(o, 35, 18.7, m_bandeira);
    fonte(kFranklinMedium, 7, true);
    texto(o, 2.3, duas_linhas ? 18 : 19, m_codigo);
    fonte(kFranklinMedium, 7, false);
    texto(o, 2.3, 21, descricao.linha1);
    if (duas_linhas) texto(o, 2.3, 24, descricao.linha2);
    texto(o, 2.3, duas_linhas ? 27 : 24, text::trim(m_cor));
    if (!text::isBlank(m_tamanho)) {
      // Calibri bold is set whatever the length, so the digits below print in it.
      impressora.setFontName(kCalibri);
      impressora.setFontBold(true);
      if (m_tamanho.size() == 1) {
        impressora.setFontSize(32);
        texto(o, 4.1, 31, m_tamanho);
      } else if (m_tamanho.size() == 2) {
        impressora.setFontSize(32);
        texto(o, 1.6, 31, m_tamanho);
      } else if (m_tamanho.size() == 3) {
        impressora.setFontSize(22);
        texto(o, 1.2, 34, m_tamanho);
      }
    }
    // The digits keep the font name of the text before them.
    tamanho_fonte(7, false);
    texto(o, 16.4, 39.5, janela.txtbarra().left(6));
    texto(o, 27.7, 39.5, janela.txtbarra().mid(6, 7));
    fecha_coluna();
  }
}
