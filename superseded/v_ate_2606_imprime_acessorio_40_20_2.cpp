#include "v_ate_2606_imprime_acessorio_40_20_2.h"

#include "barras_em_pixels.h"

#include "labels/desenho_etiqueta.h"
#include "labels/janela_etiquetas.h"
#include "labels/module1.h"
#include "labels/print_job_state.h"
#include "platform/printers.h"
#include "platform/text.h"

namespace {

// Measured at 7 pt; the lines print at 5 pt.
constexpr float kLarguraDescricao = 52.0f;
// This layout's labels stand left of the shared hidden and accessory margins.
constexpr float kRecuoCol1 = 4.8f;
constexpr float kRecuoCol2 = 1.5f;

bool separador(QChar c) { return c == u' ' || c == u'-' || c == u'/' || c == u'.'; }

// Splits at the last blank, "-", "/" or "." of the shortest prefix wider than the limit. A
// prefix without one is cut before its last character, so the whole description still
// reaches the label: what fits on line 1, the rest on line 2.
LinhasDescricao divide_descricao(const QString& d) {
  if (largura(d) <= kLarguraDescricao) return {d, QString()};
  qsizetype n = 1;
  while (n < d.size() && largura(d.left(n)) <= kLarguraDescricao) ++n;
  qsizetype k = n;
  while (k >= 1 && !separador(d.at(k - 1))) --k;
  if (k == 0) k = n - 1;
  const QString linha1 = text::trim(d.left(k));
  return {linha1, d.mid(linha1.size())};
}

}  // namespace

void V_ate_2606_Imprime_Acessorio_40_20_2(JanelaEtiquetas& janela, const QString& M_TIPO,
                                          const QString& m_descricao,
                                          const QString& /*m_referencia*/, const QString& m_codigo,
                                          const QString& m_codbar, const QString& /*m_tamanho*/,
                                          const QString& m_preco, std::int16_t m_qte,
                                          const QString& m_bandeira, const QString& m_semana,
                                          const QString& m_promocao) {
  PrinterDevice& impressora = printers::current();
  janela.txtbarra() = m_codbar;
  // Copies: lowering the shared margins themselves would move every later call further left.
  const float col1 = trabalho.margem_oculta_col1 - kRecuoCol1;
  const float col2 = trabalho.margem_oculta_col2 - kRecuoCol2;
  trabalho.fonte_etiqueta = kFranklinMedium;
  impressora.setFontName(trabalho.fonte_etiqueta);
  impressora.setFontSize(7);
  const LinhasDescricao descricao = divide_descricao(m_descricao);
  const bool duas_linhas = !text::isBlank(descricao.linha2);
  impressora.setFontName(kFranklinMedium);
  const bool com_preco = tem_preco(m_preco);

  for (int etiqueta = 1; etiqueta <= m_qte; ++etiqueta) {
    const OrigemEtiqueta o{coluna_margem(col1, col2), trabalho.margem_oculta_topo};
    if (M_TIPO == QStringLiteral("M")) {
      pinta_logo(janela.pctlogo2(), o, 9, 0.5, 28, 6, 300);
    } else {
      pinta_logo(janela.pctlogo1(), o, 7.7, -0.4, 22, 5, 300);
    }
    if (com_preco) bloco_preco(o, m_preco, kPrecoAcessorio);

    fonte(kFranklinMedium, 5, true);
    texto(o, 7, 7.2, text::trim(descricao.linha1));
    if (duas_linhas) texto(o, 7, 9, text::trim(descricao.linha2));
    desenha_ean13_em_pixels(janela);
    pinta_codigo_barras(janela, o, 4.6, duas_linhas ? 12.9 : 12, 35, 8);
    fonte(kFranklinMedium, 5, true);
    texto(o, 7, duas_linhas ? 10.8 : 9.3, m_codigo);
    texto(o, 18.7, duas_linhas ? 10.8 : 9.4, text::trim(m_bandeira));
    texto(o, 23.2, duas_linhas ? 10.8 : 9.3, text::trim(m_semana));
    texto(o, 9.5, duas_linhas ? 16.1 : 15.6, m_codbar.left(6));
    texto(o, 21.2, duas_linhas ? 16.1 : 15.8, m_codbar.mid(6, 7));
    fonte(kFranklinMedium, 14, true);
    texto(o, 37.5, com_preco ? 9.1 : 8.1, m_promocao);
    if (com_preco) {
      tamanho_fonte(8, true);
      texto(o, 35.4, 14.5, m_codigo.right(3));
    } else {
      tamanho_fonte(12, true);
      texto(o, 34, 13, m_codigo.right(3));
    }
    fecha_coluna();
  }
}
