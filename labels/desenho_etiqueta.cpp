/*
 * Helpers over the current printer, which holds the font. Every width from largura depends on the
 * fonte or tamanho_fonte call made before it, so the layouts must set a font, measure and then
 * print, in that order.
 */
#include "desenho_etiqueta.h"

#include "janela_etiquetas.h"

#include "barcode/ean13and8.h"
#include "platform/printers.h"
#include "platform/text.h"

void fonte(const QString& nome, double tamanho, bool negrito) {
  PrinterDevice& impressora = printers::current();
  impressora.setFontName(nome);
  impressora.setFontSize(tamanho);
  impressora.setFontBold(negrito);
}

void tamanho_fonte(double tamanho, bool negrito) {
  PrinterDevice& impressora = printers::current();
  impressora.setFontSize(tamanho);
  impressora.setFontBold(negrito);
}

void texto(const OrigemEtiqueta& o, double dx, double dy, const QString& s) {
  PrinterDevice& impressora = printers::current();
  // The label origin plus the offset becomes the printer's current position, set before print().
  impressora.setCurrentX(o.x + dx);
  impressora.setCurrentY(o.y + dy);
  impressora.print(s);
}

double largura(const QString& s) { return printers::current().textWidth(s); }

namespace {

// The shrinking stops here: a text still too wide is printed at this size rather than at
// none, which the printer would not take.
constexpr double kMenorTamanho = 1.0;

}  // namespace

void texto_ajustado(const OrigemEtiqueta& o, double centro, double dy, const QString& s,
                    const Ajuste& ajuste) {
  double tamanho = ajuste.inicioPt;
  fonte(kFranklinMedium, tamanho, true);
  int reducoes = 0;
  // The 1e-9 lets repeated subtractions of 0.05 still reach 1 pt. From 8 pt that takes 140 steps,
  // under the 250 allowed, so the floor stops the loop first.
  while (!ajuste.cabe(largura(s), reducoes) && reducoes < ajuste.reducoesMax &&
         tamanho - ajuste.passoPt >= kMenorTamanho - 1e-9) {
    tamanho -= ajuste.passoPt;
    fonte(kFranklinMedium, static_cast<float>(tamanho), true);
    ++reducoes;
  }
  // The text is centred on its width at the final size: a 30 mm text centred at 19.5 starts at 4.5
  // mm.
  texto(o, centro - largura(s) / 2, dy, s);
}

void pinta_logo(const Picture& logo, const OrigemEtiqueta& o, double dx, double dy, double largura,
                double altura, double larguraOrigem) {
  PrinterDevice& impressora = printers::current();
  // The source region is given in the printer's scale, measured on the picture at its own size.
  const double alturaOrigem = impressora.fromTwips(logo.naturalSizeTwips().height());
  impressora.paintPicture(logo, o.x + dx, o.y + dy, largura, altura, 0, 0, larguraOrigem,
                          alturaOrigem);
}

void desenha_ean13(JanelaEtiquetas& janela) {
  DrawEAN13(janela.Picture1(), 1, janela.txtbarra().left(12), false);
}

void pinta_codigo_barras(JanelaEtiquetas& janela, const OrigemEtiqueta& o, double dx, double dy,
                         double largura, double altura) {
  printers::current().paintPicture(janela.Picture1().picture(), o.x + dx, o.y + dy, largura,
                                   altura);
}

bool tem_preco(const QString& preco) { return text::trim(preco) != QStringLiteral("0,00"); }

QString reais_do_preco(const QString& preco) {
  const qsizetype virgula = preco.indexOf(u',');
  // The comma stays with the reais: "129,90" gives "129,".
  return virgula < 0 ? QString() : preco.left(virgula + 1);
}

QString centavos_do_preco(const QString& preco) { return preco.right(2); }

void bloco_preco(const OrigemEtiqueta& o, const QString& m_preco, const BlocoPreco& n) {
  const QString reais = reais_do_preco(m_preco);
  const QString centavos = centavos_do_preco(m_preco);
  // Each part is measured in the font it prints in, with the cents at their measured size, so each
  // fonte call must come before its largura.
  fonte(kCalibri, n.centavosMedidosPt, true);
  const double wc = largura(centavos);
  fonte(kCalibri, n.reaisPt, true);
  const double wr = largura(reais);
  // With the box-front numbers, and cents 3 mm and reais 12 mm wide, the reais start at 39.3 − 3 −
  // 12 + 0.1 = 24.4. The cents start at 39.3 − 3 − 0.1 = 36.2 and end at 39.2.
  texto(o, n.reais.fim - wc - wr + n.reais.folga, n.reais.y, reais);
  fonte(kCalibri, n.centavosPt, true);
  texto(o, n.centavos.fim - wc + n.centavos.folga, n.centavos.y, centavos);
  fonte(kMalgunSemilight, 7, true);
  const double ws = largura(QStringLiteral("R$"));
  texto(o, n.fimSimbolos - wc - wr - ws - 0.35, n.yCifrao, QStringLiteral("R$"));
  fonte(kFranklinMedium, 6, false);
  const double wa = largura(QStringLiteral("À VISTA"));
  texto(o, n.fimSimbolos - wc - wr - ws - wa - 1, n.yAVista, QStringLiteral("À VISTA"));
}
