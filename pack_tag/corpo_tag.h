#pragma once
// What the two hang-tag layouts draw alike: the tag's place in the row, the reference, the
// barcode with its digits, the product code, the size, the three lines, and the pictures
// painted from their 300 mm source region.

#include "janela_pack_tag.h"
#include "linhas_tag.h"

#include "platform/picture.h"

#include <QString>

#include <cstdint>

// The tag's origin (X, Y) and its picture block's origin (PX, PY), in millimetres.
struct OrigemTag {
  double x;
  double y;
  double px;
  double py;
};

// A text with its top-left corner at (x, y) on the page, in the font in force.
void texto_tag(double xMm, double yMm, const QString& texto);

// The origins of the column the tag takes; the tag takes its place in the row.
OrigemTag ocupa_coluna_tag();

// "Calibri" 20 pt bold at (X + 28, Y - 1).
void referencia_tag(const OrigemTag& o, const QString& m_referencia);

// The EAN-13 of the first 12 digits, drawn through txtbarra and Picture1 in the printer's
// pixel scale, painted into 35 x 8 mm at (X + 9.3, Y + 10). A bad code raises the drawer's
// error with the millimetre scale back in force.
// `desenha`: draw the symbol afresh; otherwise the picture the box holds (the same code's,
// drawn for the first tag of the size) is painted again.
void codigo_barras_tag(JanelaPackTag& janela, const OrigemTag& o, const QString& m_codbar,
                       bool desenha = true);

// "Franklin Gothic Medium" 6 pt regular at (X + 18.3, Y + 7.5).
void codigo_produto_tag(const OrigemTag& o, const QString& m_codigo);

// The digits printed under the bars, 1 to 6 and 7 to 13 of the code drawn (txtbarra): the
// 13th is the one given, even where the bars carry the computed check digit.
void digitos_tag(const OrigemTag& o, const QString& codigo);

// The size in "Calibri" bold by its number of characters; four or more are not printed.
void tamanho_tag(const OrigemTag& o, const QString& m_tamanho);

// Description and colour lines, trimmed, "Franklin Gothic Medium" 6 pt regular.
void linhas_tag(const OrigemTag& o, const LinhasTag& linhas);

// A tag picture from a region that starts at its top-left corner, 300 mm wide and as high as
// the picture, stretched into the box: a picture narrower than 300 mm fills only the left
// part of its box.
void figura_tag(const Picture& figura, double xMm, double yMm, double larguraMm, double alturaMm);

// The pictogram of a material list's text: "COURO" leather, "TECIDO" fabric, anything else
// synthetic (compared trimmed, in capitals).
const Picture& pictograma(const JanelaPackTag& janela, const QString& material);

// Where a layout puts its picture block: the composition picture's height, and each
// pictogram row's offset from PY with the rows' common height.
struct BlocoFiguras {
  double alturaBase;
  double topoCabedal;
  double topoForro;
  double topoSola;
  double alturaPictograma;
};

// The body both layouts share: m_qte tags two across by the column protocol, each with its
// reference, barcode, code, digits, size and lines, and the picture block. `negritoAposReferencia`
// false turns bold off after the reference, before the barcode.
void desenha_tags(JanelaPackTag& janela, const QString& m_descricao, const QString& m_referencia,
                  const QString& m_codigo, const QString& m_codbar, const QString& m_tamanho,
                  std::int16_t m_qte, const QString& m_cor, const BlocoFiguras& bloco,
                  bool negritoAposReferencia);
