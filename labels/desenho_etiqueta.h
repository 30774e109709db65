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

// The box-front price block: the reais in large type, the cents small at their right ending at
// 39.2 mm, "R$" and "À VISTA" at their left.
void preco_frente_caixa(const OrigemEtiqueta& o, const QString& m_preco);
