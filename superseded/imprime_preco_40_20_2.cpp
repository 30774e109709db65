/*
 * Draws price tags two across on the current printer, one loop pass per tag, at millimetre offsets
 * from the column's origin set by the global margins. The shared job state trabalho.coluna_atual
 * picks the column: a left tag sets it to 2, and a right tag sets it back to 1 and starts a new
 * page. So an odd count leaves the next call starting on the right. The banner "M" gets two rules
 * by the reference and the second logo; any other code gets a "Ref." caption and the first logo.
 */
#include "imprime_preco_40_20_2.h"

#include "labels/desenho_etiqueta.h"
#include "labels/janela_etiquetas.h"
#include "labels/print_job_state.h"
#include "platform/printers.h"

float margem_preco_col1 = 0, margem_preco_col2 = 0, margem_preco_topo = 0;

namespace {

// A black box between two corners, in mm from the label's origin.
void caixa(const OrigemEtiqueta& o, double x1, double y1, double x2, double y2) {
  printers::current().fillBox(o.x + x1, o.y + y1, o.x + x2, o.y + y2);
}

}  // namespace

void Imprime_Preco_40_20_2(JanelaEtiquetas& janela, const QString& M_TIPO, bool m_logo,
                           const QString& m_referencia, const QString& m_codigo, std::int16_t m_qte,
                           const QString& m_preco1, const QString& m_preco2) {
  PrinterDevice& impressora = printers::current();
  const bool bandeira_m = M_TIPO == QStringLiteral("M");
  for (int etiqueta = 1; etiqueta <= m_qte; ++etiqueta) {
    // The column is moved to 2 before drawing, so the next tag, in this call or the next, goes to
    // the right.
    const bool esquerda = trabalho.coluna_atual == 1;
    if (esquerda) trabalho.coluna_atual = 2;
    const OrigemEtiqueta o{esquerda ? margem_preco_col1 : margem_preco_col2, margem_preco_topo};
    // The right-hand column prints its prices 0.1 mm lower.
    const double y_precos = esquerda ? 10.6 : 10.7;

    if (bandeira_m) {
      // The reference keeps the weight the caller (or the label before) left.
      impressora.setFontSize(16);
      texto(o, 31, 2.8, m_referencia);
      // A vertical rule beside the reference and a horizontal one under it meet at (28, 7.3),
      // forming an angle.
      caixa(o, 28, 1.8, 28.5, 7.3);
      caixa(o, 28, 7.3, 39, 7.8);
    } else {
      tamanho_fonte(10, true);
      texto(o, 24, 4.3, QStringLiteral("Ref."));
      impressora.setFontSize(16);
      texto(o, 31, 2.8, m_referencia);
    }
    tamanho_fonte(11, false);
    texto(o, 0, y_precos, QStringLiteral("De: ") + m_preco1);
    // The box is drawn before the white "Por:" text so that the text shows on it. Black is
    // restored at once so "COD:" and later tags print black.
    caixa(o, 17.7, 9.9, 39.9, 14.8);
    impressora.setForeColor(Qt::white);
    texto(o, 20.4, y_precos, QStringLiteral("Por: ") + m_preco2);
    impressora.setForeColor(Qt::black);
    impressora.setFontSize(8);
    texto(o, 0, 15.6, QStringLiteral("COD: ") + m_codigo);
    if (m_logo) {
      if (bandeira_m) {
        impressora.paintPicture(janela.pctlogo2(), o.x + 1, o.y + 2, 24.5, 5);
      } else {
        impressora.paintPicture(janela.pctlogo1(), o.x, o.y + 2.3, 24.3, 5);
      }
    }

    if (!esquerda) {
      trabalho.coluna_atual = 1;
      impressora.newPage();
    }
  }
}
