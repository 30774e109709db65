#include "imprime_oculta_40_20_2.h"

#include "desenho_etiqueta.h"
#include "janela_etiquetas.h"
#include "module1.h"
#include "print_job_state.h"

#include "platform/printers.h"
#include "platform/text.h"

namespace {

// A description wider than this goes on two lines.
constexpr double kLarguraDescricao = 23;

bool separador(QChar c) { return c == u' ' || c == u'-' || c == u'/' || c == u'.'; }
bool digito(QChar c) { return c >= u'0' && c <= u'9'; }

// Splits once the text has passed 23 mm: after the first blank, "-", "/" or ".", or before
// the first digit that follows a non-digit. Without either, the whole text stays on line 1.
LinhasDescricao divide_descricao(const QString& descricao) {
  if (largura(descricao) <= kLarguraDescricao) return {descricao, QString()};
  for (qsizetype p = 1;; ++p) {
    if (largura(descricao.left(p)) <= kLarguraDescricao) continue;
    if (p > descricao.size()) return {descricao, QString()};
    const QChar c = descricao.at(p - 1);
    if (separador(c)) return {descricao.left(p), descricao.mid(p)};
    if (digito(c) && !(p >= 2 && digito(descricao.at(p - 2)))) {
      return {descricao.left(p - 1), descricao.mid(p - 1)};
    }
  }
}

}  // namespace

void Imprime_Oculta_40_20_2(JanelaEtiquetas& janela, const QString& M_TIPO,
                            const QString& m_descricao, const QString& m_referencia,
                            const QString& m_codigo, const QString& m_codbar,
                            const QString& m_tamanho, std::int16_t m_qte, const QString& m_cor) {
  PrinterDevice& impressora = printers::current();
  trabalho.fonte_etiqueta = kFranklinMedium;
  // Measured in the label font at 7 pt, bold as the previous text left it.
  impressora.setFontName(trabalho.fonte_etiqueta);
  impressora.setFontSize(7);
  LinhasDescricao descricao = divide_descricao(m_descricao);
  QString linha_cor = m_cor;
  // A description on one line lets the colour move up into the second line.
  if (descricao.linha2.isEmpty()) {
    descricao.linha2 = m_cor;
    linha_cor.clear();
  }
  const bool com_tamanho = !text::isBlank(m_tamanho);
  // Labels of the Z banner without a size carry no description.
  const bool com_descricao = M_TIPO == QStringLiteral("M") || com_tamanho;

  for (int etiqueta = 0; etiqueta < m_qte; ++etiqueta) {
    const OrigemEtiqueta o{
        coluna_margem(trabalho.margem_oculta_col1 + 2.3f, trabalho.margem_oculta_col2 + 5.0f),
        trabalho.margem_oculta_topo};
    fonte(kCalibri, 20, true);
    texto(o, 28, -1, m_referencia);

    impressora.setFontBold(false);
    impressora.setScaleMode(ScaleMode::Pixels);
    janela.txtbarra() = m_codbar;
    // The size's symbol is drawn for its first label; the others paint the same picture.
    if (etiqueta == 0) desenha_ean13(janela);
    impressora.setScaleMode(ScaleMode::Millimeters);
    pinta_codigo_barras(janela, o, 9.3, 10, 35, 8);

    fonte(kFranklinMedium, 6, false);
    texto(o, 18.3, 7.5, m_codigo);
    texto(o, 14.2, 13.8, janela.txtbarra().left(6));
    texto(o, 25.4, 13.8, janela.txtbarra().mid(6, 7));
    if (com_tamanho) {
      if (m_tamanho.size() == 1) {
        fonte(kCalibri, 20, true);
        texto(o, 4, 8.5, m_tamanho);
      } else if (m_tamanho.size() == 2) {
        fonte(kCalibri, 26, true);
        texto(o, 1, 7, m_tamanho);
      } else if (m_tamanho.size() == 3) {
        fonte(kCalibri, 20, true);
        texto(o, 0.2, 7.8, m_tamanho);
      }
    }
    if (com_descricao) {
      fonte(kFranklinMedium, 6, false);
      texto(o, 0.5, 0.2, text::trim(descricao.linha1));
      texto(o, 0.5, 2.4, text::trim(descricao.linha2));
      texto(o, 0.5, 4.7, text::trim(linha_cor));
    }
    fecha_coluna();
  }
}
