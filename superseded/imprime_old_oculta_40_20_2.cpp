#include "imprime_old_oculta_40_20_2.h"

#include "barras_em_pixels.h"

#include "labels/desenho_etiqueta.h"
#include "labels/janela_etiquetas.h"
#include "labels/module1.h"
#include "labels/print_job_state.h"
#include "platform/printers.h"
#include "platform/text.h"

namespace {

struct TresLinhas {
  QString linha1, linha2, linha3;
};

// The shortest start of the text wider than the limit, and the rest. A text that never
// passes the limit (one exactly as wide) is taken whole.
std::pair<QString, QString> corta(const QString& s, float limite) {
  qsizetype n = 1;
  while (n < s.size() && largura(s.left(n)) <= limite) ++n;
  return {s.left(n), s.mid(n)};
}

// Cut by characters, no word boundaries: line 1 and line 2 each just past the limit, line 3
// the rest however wide.
TresLinhas corta_descricao(const QString& d, float limite) {
  if (largura(d) < limite) return {d, {}, {}};
  const auto [linha1, resto] = corta(d, limite);
  if (largura(resto) < limite) return {linha1, resto, {}};
  const auto [linha2, linha3] = corta(resto, limite);
  return {linha1, linha2, linha3};
}

void regua(const OrigemEtiqueta& o, double x1, double y1, double x2, double y2) {
  printers::current().fillBox(o.x + x1, o.y + y1, o.x + x2, o.y + y2);
}

struct PosicaoTamanho {
  double x, y, pontos;
};

}  // namespace

void VoldImprime_Oculta_40_20_2(JanelaEtiquetas& janela, const QString& M_TIPO,
                                const QString& m_descricao, const QString& m_referencia,
                                const QString& m_codigo, const QString& m_codbar,
                                const QString& m_tamanho, std::int16_t m_qte) {
  PrinterDevice& impressora = printers::current();
  const bool bandeira_m = M_TIPO == QStringLiteral("M");
  impressora.setFontName(trabalho.fonte_etiqueta);
  impressora.setFontSize(8);
  // Measured at 8 pt in the bold the printer holds; printed at 7 pt.
  const TresLinhas descricao = corta_descricao(m_descricao, bandeira_m ? 24.0f : 22.0f);
  const bool com_tamanho = !text::isBlank(m_tamanho);
  // Size text by its length, blanks counted: 1, 2 or 3 characters.
  static constexpr PosicaoTamanho kTamanhoM[] = {{2.9, 9.3, 16}, {1.6, 9.7, 16}, {1.7, 9.9, 10}};
  static constexpr PosicaoTamanho kTamanhoOutra[] = {
      {2.9, 9.3, 16}, {1.7, 9.3, 16}, {1.8, 9.8, 10}};

  for (int etiqueta = 1; etiqueta <= m_qte; ++etiqueta) {
    const bool esquerda = trabalho.coluna_atual == 1;
    if (esquerda) ++trabalho.coluna_atual;
    const OrigemEtiqueta o{esquerda ? trabalho.margem_oculta_col1 : trabalho.margem_oculta_col2,
                           trabalho.margem_oculta_topo};

    if (bandeira_m) {
      impressora.setFontSize(16);
      texto(o, 30, 0.3, m_referencia);
      regua(o, 28, -0.5, 28.5, 5);
      regua(o, 28, 5, 39, 5.5);
    } else {
      tamanho_fonte(9, true);
      texto(o, 22.8, 2, QStringLiteral("Ref."));
      impressora.setFontSize(16);
      texto(o, 29, 0.5, m_referencia);
    }
    impressora.setFontBold(false);
    janela.txtbarra() = m_codbar;
    desenha_ean13_em_pixels(janela);
    pinta_codigo_barras(janela, o, 8.7, 5.8, 35, 8);

    impressora.setFontSize(7);
    texto(o, 15.5, 6.9, QStringLiteral("COD: ") + m_codigo);
    texto(o, 11, 12.7, janela.txtbarra().left(1));
    texto(o, 16, 13, janela.txtbarra().mid(1, 6));
    texto(o, 27, 13, janela.txtbarra().mid(7, 6));
    if (com_tamanho && m_tamanho.size() <= 3) {
      const PosicaoTamanho& p = (bandeira_m ? kTamanhoM : kTamanhoOutra)[m_tamanho.size() - 1];
      tamanho_fonte(p.pontos, true);
      texto(o, p.x, p.y, m_tamanho);
      regua(o, 0.8, 8, 9, 8.5);
      if (bandeira_m) {
        regua(o, 9, 8, 9.4, 15);
      } else {
        regua(o, 0.8, 14, 9, 14.5);
        regua(o, 0.8, 8, 1.2, 14.5);
        regua(o, 9, 8, 9.4, 14.5);
      }
    }
    // Left-hand labels of the other form without a size carry no description.
    if (bandeira_m || com_tamanho || !esquerda) {
      impressora.setFontSize(7);
      texto(o, 0, 0, descricao.linha1);
      texto(o, 0, 2.2, descricao.linha2);
      texto(o, 0, 4.5, descricao.linha3);
    }

    if (!esquerda) {
      trabalho.coluna_atual = 1;
      impressora.newPage();
    }
  }
}
