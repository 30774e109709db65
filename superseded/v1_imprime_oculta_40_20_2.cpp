#include "v1_imprime_oculta_40_20_2.h"

#include "barras_em_pixels.h"

#include "labels/desenho_etiqueta.h"
#include "labels/janela_etiquetas.h"
#include "labels/module1.h"
#include "labels/print_job_state.h"
#include "platform/printers.h"
#include "platform/text.h"

namespace {

// Measured at 8 pt; the lines print at 7 pt.
constexpr float kLarguraDescricao = 24.5f;

bool separador(QChar c) { return c == u' ' || c == u'-' || c == u'/' || c == u'.'; }

// Splits at the first blank, "-", "/" or "." whose line 1 is wider than the limit, never
// before it. A text without one stays whole on line 1.
LinhasDescricao divide_descricao(const QString& d) {
  if (largura(d) < kLarguraDescricao) return {d, QString()};
  for (qsizetype i = 1; i <= d.size(); ++i) {
    if (separador(d.at(i - 1)) && largura(d.left(i)) > kLarguraDescricao) {
      return {d.left(i), d.mid(i)};
    }
  }
  return {d, QString()};
}

}  // namespace

void V1_Imprime_Oculta_40_20_2(JanelaEtiquetas& janela, QString& M_TIPO, const QString& m_descricao,
                               const QString& m_referencia, const QString& m_codigo,
                               const QString& m_codbar, const QString& m_tamanho,
                               std::int16_t m_qte, const QString& m_cor) {
  PrinterDevice& impressora = printers::current();
  M_TIPO = QStringLiteral("M");
  impressora.setFontName(trabalho.fonte_etiqueta);
  impressora.setFontSize(8);
  LinhasDescricao descricao = divide_descricao(m_descricao);
  QString linha_cor = m_cor;
  // A description on one line lets the colour move up into the second line.
  if (descricao.linha2.isEmpty()) {
    descricao.linha2 = linha_cor;
    linha_cor.clear();
  }
  const bool com_tamanho = !text::isBlank(m_tamanho);

  for (int etiqueta = 1; etiqueta <= m_qte; ++etiqueta) {
    const bool esquerda = trabalho.coluna_atual == 1;
    if (esquerda) trabalho.coluna_atual = 2;
    const OrigemEtiqueta o{esquerda ? trabalho.margem_oculta_col1 : trabalho.margem_oculta_col2,
                           trabalho.margem_oculta_topo};

    // The reference keeps the bold the previous label (or the caller) left.
    impressora.setFontSize(18);
    texto(o, 30, 0.3, m_referencia);
    impressora.setFontBold(false);
    janela.txtbarra() = m_codbar;
    desenha_ean13_em_pixels(janela);
    pinta_codigo_barras(janela, o, 8.7, 5.8, 35, 8);

    tamanho_fonte(7, false);
    texto(o, 19, 6.5, m_codigo);
    texto(o, 11, 12.7, janela.txtbarra().left(1));
    texto(o, 16, 13, janela.txtbarra().mid(1, 6));
    texto(o, 27, 13, janela.txtbarra().mid(7, 6));
    if (com_tamanho && m_tamanho.size() <= 3) {
      tamanho_fonte(m_tamanho.size() == 3 ? 18 : 20, true);
      texto(o, 2, 8, m_tamanho);
    }
    // Bold as the size left it.
    impressora.setFontSize(7);
    texto(o, 0, 0, text::trim(descricao.linha1));
    texto(o, 0, 2.2, text::trim(descricao.linha2));
    texto(o, 0, 4.5, text::trim(linha_cor));

    if (!esquerda) {
      trabalho.coluna_atual = 1;
      impressora.newPage();
    }
  }
}
