/*
 * Prints `m_qte` hidden labels of 40 x 20 mm two across. The column is kept in the shared
 * trabalho.coluna_atual, and a new page follows each right-hand label. The description is split
 * once at 6 pt by divide_descricao; when it fits on one line, the colour moves up into the second
 * line. Each label paints the reference, the EAN-13 from txtbarra, the code, the digits in groups
 * of 6 and 7 and the size. The description block prints only for banner "M" or for a label with a
 * size.
 */
#include "v3_imprime_oculta_40_20_2.h"

#include "barras_em_pixels.h"

#include "labels/desenho_etiqueta.h"
#include "labels/janela_etiquetas.h"
#include "labels/module1.h"
#include "labels/print_job_state.h"
#include "platform/printers.h"
#include "platform/text.h"

namespace {

// Measured at 6 pt, the size the lines print in.
constexpr float kLarguraDescricao = 23.0f;

bool separador(QChar c) { return c == u' ' || c == u'-' || c == u'/' || c == u'.'; }
bool digito(QChar c) { return c >= u'0' && c <= u'9'; }

// Once the first characters are wider than the limit: after a blank, "-", "/" or ".", or
// before a digit that follows a non-digit. A text without either stays whole on line 1.
LinhasDescricao divide_descricao(const QString& d) {
  // A text narrower than 23 mm stays whole. Widths are taken in the 6 pt font set before the call.
  if (largura(d) < kLarguraDescricao) return {d, QString()};
  for (qsizetype i = 1; i <= d.size(); ++i) {
    const QChar c = d.at(i - 1);
    const bool antes_do_numero = i >= 2 && digito(c) && !digito(d.at(i - 2));
    if (!separador(c) && !antes_do_numero) continue;
    if (largura(d.left(i)) <= kLarguraDescricao) continue;
    if (separador(c)) return {d.left(i), d.mid(i)};
    return {d.left(i - 1), d.mid(i - 1)};
  }
  return {d, QString()};
}

}  // namespace

void v3Imprime_Oculta_40_20_2(JanelaEtiquetas& janela, const QString& M_TIPO,
                              const QString& m_descricao, const QString& m_referencia,
                              const QString& m_codigo, const QString& m_codbar,
                              const QString& m_tamanho, std::int16_t m_qte, const QString& m_cor) {
  PrinterDevice& impressora = printers::current();
  impressora.setFontName(trabalho.fonte_etiqueta);
  // Set before the split, because largura measures in the current font.
  impressora.setFontSize(6);
  LinhasDescricao descricao = divide_descricao(m_descricao);
  QString linha_cor = m_cor;
  // A description on one line lets the colour move up into the second line.
  if (descricao.linha2.isEmpty()) {
    descricao.linha2 = m_cor;
    linha_cor.clear();
  }
  const bool com_tamanho = !text::isBlank(m_tamanho);
  // The description and colour rows print for banner "M", or for any banner when a size is given.
  const bool com_descricao = M_TIPO == QStringLiteral("M") || com_tamanho;

  for (int etiqueta = 1; etiqueta <= m_qte; ++etiqueta) {
    const bool esquerda = trabalho.coluna_atual == 1;
    // Each column's margin is shifted right: by 2.1 mm on the left and by 4.8 mm on the right.
    const OrigemEtiqueta o{
        esquerda ? trabalho.margem_oculta_col1 + 2.1 : trabalho.margem_oculta_col2 + 4.8,
        trabalho.margem_oculta_topo};
    trabalho.coluna_atual = esquerda ? 2 : 1;

    tamanho_fonte(18, true);
    texto(o, 29, 0.2, m_referencia);
    impressora.setFontBold(false);
    janela.txtbarra() = m_codbar;
    desenha_ean13_em_pixels(janela);
    pinta_codigo_barras(janela, o, 9.3, 10, 35, 8);

    tamanho_fonte(7, true);
    texto(o, 18.3, 7.5, m_codigo);
    texto(o, 14.2, 13.8, janela.txtbarra().left(6));
    texto(o, 25.4, 13.8, janela.txtbarra().mid(6, 7));
    // Sizes of 1 or 2 characters print at 26 pt and sizes of 3 at 24 pt; longer ones are left out.
    if (com_tamanho) {
      if (m_tamanho.size() == 1) {
        tamanho_fonte(26, true);
        texto(o, 3.4, 8.8, m_tamanho);
      } else if (m_tamanho.size() == 2) {
        tamanho_fonte(26, true);
        texto(o, 1.2, 8.8, m_tamanho);
      } else if (m_tamanho.size() == 3) {
        tamanho_fonte(24, true);
        texto(o, 0.1, 8.8, m_tamanho);
      }
    }
    if (com_descricao) {
      tamanho_fonte(6, true);
      texto(o, 0, 0, text::trim(descricao.linha1));
      texto(o, 0, 2.2, text::trim(descricao.linha2));
      texto(o, 0, 4.5, text::trim(linha_cor));
    }

    // With an odd `m_qte` the call ends on a left label, and the next call starts in the right
    // column of the same page.
    if (!esquerda) {
      trabalho.coluna_atual = 1;
      impressora.newPage();
    }
  }
}
