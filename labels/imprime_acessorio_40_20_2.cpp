#include "imprime_acessorio_40_20_2.h"

#include "desenho_etiqueta.h"
#include "janela_etiquetas.h"
#include "module1.h"
#include "print_job_state.h"

#include "platform/printers.h"
#include "platform/text.h"

#include <algorithm>

namespace {

// A description wider than this goes on two lines.
constexpr double kLarguraDescricao = 52;

bool separador(QChar c) { return c == u' ' || c == u'-' || c == u'/' || c == u'.'; }

// Splits at the last blank, "-", "/" or "." of the first prefix wider than 52 mm: a blank
// opens line 2, the other three end line 1. A prefix without any of them is one long word:
// line 1 takes as much of it as fits and line 2 the rest, so the description stays on the
// label.
LinhasDescricao divide_descricao(const QString& descricao) {
  if (largura(descricao) <= kLarguraDescricao) return {descricao, QString()};
  qsizetype p = 1;
  while (p < descricao.size() && largura(descricao.left(p)) <= kLarguraDescricao) ++p;
  const QString prefixo = descricao.left(p);
  qsizetype corte = prefixo.size() - 1;
  while (corte >= 0 && !separador(prefixo.at(corte))) --corte;
  if (corte < 0) {
    const qsizetype cabe = std::max<qsizetype>(p - 1, 1);
    return {descricao.left(cabe), descricao.mid(cabe)};
  }
  const QString linha1 = text::trim(prefixo.left(corte + 1));
  return {linha1, descricao.mid(linha1.size())};
}

// The symbol is drawn with the printer in pixels, as the drawer's callers always have; it is
// drawn for the first label only, and the others paint the same picture.
void desenha_simbolo(JanelaEtiquetas& janela, bool primeira) {
  PrinterDevice& impressora = printers::current();
  impressora.setFontBold(true);
  impressora.setScaleMode(ScaleMode::Pixels);
  if (primeira) desenha_ean13(janela);
  impressora.setScaleMode(ScaleMode::Millimeters);
}

}  // namespace

void Imprime_Acessorio_40_20_2(JanelaEtiquetas& janela, const QString& M_TIPO,
                               const QString& m_descricao, const QString& /*m_referencia*/,
                               const QString& m_codigo, const QString& m_codbar,
                               const QString& /*m_tamanho*/, const QString& m_preco,
                               std::int16_t m_qte, const QString& m_bandeira,
                               const QString& m_semana, const QString& m_promocao) {
  PrinterDevice& impressora = printers::current();
  janela.txtbarra() = m_codbar;
  // The accessory columns sit left of the margins they share with the hidden labels.
  const float x_esquerda = trabalho.margem_oculta_col1 - 4.8f;
  const float x_direita = trabalho.margem_oculta_col2 - 1.5f;
  trabalho.fonte_etiqueta = kFranklinMedium;
  // Measured in the label font at 7 pt, bold as the previous text left it.
  impressora.setFontName(trabalho.fonte_etiqueta);
  impressora.setFontSize(7);
  const LinhasDescricao descricao = divide_descricao(m_descricao);
  impressora.setFontName(kFranklinMedium);

  const bool com_preco = tem_preco(m_preco);
  const bool duas_linhas = !text::isBlank(descricao.linha2);
  for (int etiqueta = 0; etiqueta < m_qte; ++etiqueta) {
    const OrigemEtiqueta o{coluna_margem(x_esquerda, x_direita), trabalho.margem_oculta_topo};
    if (M_TIPO == QStringLiteral("M")) {
      pinta_logo(janela.pctlogo2(), o, 9, 0.5, 28, 6, 300);
    } else {
      pinta_logo(janela.pctlogo1(), o, 7.7, -0.4, 22, 5, 300);
    }
    if (com_preco) bloco_preco(o, m_preco, kPrecoAcessorio);

    fonte(kFranklinMedium, 5, true);
    if (duas_linhas) {
      texto(o, 7, 7.1, text::trim(descricao.linha1));
      texto(o, 7, 8.7, text::trim(descricao.linha2));
      desenha_simbolo(janela, etiqueta == 0);
      texto(o, 7, 10.5, m_codigo);
      texto(o, 18.7, 10.5, text::trim(m_bandeira));
      texto(o, 23.2, 10.5, text::trim(m_semana));
      pinta_codigo_barras(janela, o, 4.6, 12.7, 35, 10);
    } else {
      texto(o, 7, 7.2, text::trim(descricao.linha1));
      desenha_simbolo(janela, etiqueta == 0);
      pinta_codigo_barras(janela, o, 4.6, 12, 35, 11);
      texto(o, 7, 9.3, m_codigo);
      texto(o, 18.7, 9.4, text::trim(m_bandeira));
      texto(o, 23.2, 9.3, text::trim(m_semana));
    }
    texto(o, 9.8, 16.7, m_codbar.left(6));
    texto(o, 21.2, 16.7, m_codbar.mid(6, 7));

    fonte(kFranklinMedium, 14, true);
    texto(o, 37.5, com_preco ? 9.1 : 8.1, m_promocao);
    if (com_preco) {
      fonte(kFranklinMedium, 8, true);
      texto(o, 35.4, 14.5, m_codigo.right(3));
    } else {
      fonte(kFranklinMedium, 12, true);
      texto(o, 34, 13, m_codigo.right(3));
    }
    fecha_coluna();
  }
}
