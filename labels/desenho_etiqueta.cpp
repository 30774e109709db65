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
  impressora.setCurrentX(o.x + dx);
  impressora.setCurrentY(o.y + dy);
  impressora.print(s);
}

double largura(const QString& s) { return printers::current().textWidth(s); }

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
  return virgula < 0 ? QString() : preco.left(virgula + 1);
}

QString centavos_do_preco(const QString& preco) { return preco.right(2); }
