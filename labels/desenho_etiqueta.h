#pragma once
// What the product-label layouts draw the same way: a font set in one statement, a text
// placed in millimetres from the label's origin, a line shrunk to fit, a banner logo cut from
// its picture, the EAN-13 symbol of the hidden text box and the price split into reais and
// cents.

#include "ajuste.h"

#include "platform/picture.h"

#include <QString>

class JanelaEtiquetas;

inline const QString kCalibri = QStringLiteral("Calibri");
inline const QString kFranklinMedium = QStringLiteral("Franklin Gothic Medium");
inline const QString kFranklinSemilight = QStringLiteral("Franklin Gothic Semilight");
inline const QString kMalgunSemilight = QStringLiteral("Malgun Gothic Semilight");

// The origin of one label on the page, in millimetres; it may lie left of the page edge.
struct OrigemEtiqueta {
  double x;
  double y;
};

// A description as the layouts print it, on one line or two.
struct LinhasDescricao {
  QString linha1;
  QString linha2;
};

// The printer's font: name, size in points and bold.
void fonte(const QString& nome, double tamanho, bool negrito);
// Size and bold only: the name stays as the previous text left it.
void tamanho_fonte(double tamanho, bool negrito);

// Prints a text with the top-left corner of its cell (dx, dy) mm from the origin.
void texto(const OrigemEtiqueta& o, double dx, double dy, const QString& s);
// The printed width of a text in mm, in the font in force on the printer now.
double largura(const QString& s);

// Prints a text in bold "Franklin Gothic Medium" fitted by `ajuste` and centred on `centro`
// mm from the origin. The running size is kept in double precision and set on the printer
// rounded to single precision; it stops at 1 pt, since the printer takes no size at or below
// zero, and a text still too wide there is printed at it.
void texto_ajustado(const OrigemEtiqueta& o, double centro, double dy, const QString& s,
                    const Ajuste& ajuste);

// Paints a logo into a box from the region that starts at the picture's top-left corner,
// `larguraOrigem` mm wide and as high as the whole picture.
void pinta_logo(const Picture& logo, const OrigemEtiqueta& o, double dx, double dy, double largura,
                double altura, double larguraOrigem);

// Draws the EAN-13 of the first 12 characters of txtbarra into Picture1, bars 10 pixels
// high and no caption. A code that is not 12 digits raises the drawer's error.
void desenha_ean13(JanelaEtiquetas& janela);
// Paints the whole picture of Picture1 scaled into a box.
void pinta_codigo_barras(JanelaEtiquetas& janela, const OrigemEtiqueta& o, double dx, double dy,
                         double largura, double altura);

// "0,00", blanks around it allowed, is a product without a price; any other text is a price.
bool tem_preco(const QString& preco);
// The price up to and including its first comma; empty when it has none.
QString reais_do_preco(const QString& preco);
// The last two characters of the price.
QString centavos_do_preco(const QString& preco);

// A price block's numbers, in points and in mm from the label's origin: the reais in large
// bold "Calibri", the cents in small bold "Calibri" at their right, "R$" in bold "Malgun Gothic
// Semilight" 7 pt and "À VISTA" in "Franklin Gothic Medium" 6 pt at their left. Each part
// ends at a fixed place whatever the price's length: it stands at its end less the widths of
// itself and of the parts at its right, plus its allowance.
struct ParteDoPreco {
  double fim, folga, y;
};
struct BlocoPreco {
  double centavosMedidosPt;  // the cents' width is measured at this size
  double centavosPt;         // and they are printed at this one
  double reaisPt;
  ParteDoPreco reais, centavos;
  double fimSimbolos, yCifrao, yAVista;  // "R$" 0.35 mm and "À VISTA" 1 mm short of it
};

// Box fronts: the cents end at 39.2 mm.
inline constexpr BlocoPreco kPrecoFrenteCaixa{
    .centavosMedidosPt = 9,
    .centavosPt = 9,
    .reaisPt = 30,
    .reais = {39.3, 0.1, 6.7},
    .centavos = {39.3, -0.1, 9},
    .fimSimbolos = 38.5,
    .yCifrao = 13.4,
    .yAVista = 14.4,
};
// Accessories: the cents are measured at 5 pt and printed at 12 pt, ending near 44.4 mm.
inline constexpr BlocoPreco kPrecoAcessorio{
    .centavosMedidosPt = 5,
    .centavosPt = 12,
    .reaisPt = 24,
    .reais = {44.4, -0.3, -1.1},
    .centavos = {43, 0, 0.3},
    .fimSimbolos = 44.4,
    .yCifrao = 3.9,
    .yAVista = 4.55,
};

// Prints the price block of a label that has a price.
void bloco_preco(const OrigemEtiqueta& o, const QString& m_preco, const BlocoPreco& n);
