#pragma once
// The three text lines of a hang tag: the description in one or two lines, then the colour.

#include <QString>

struct LinhasTag {
  QString linha1;
  QString linha2;
  QString linha3;
};

// Measured at 7 pt "Franklin Gothic Medium" against 23 mm (the tag prints them at 6 pt). A
// wider description is cut at the first ".", "/", "-" or blank past the limit (kept at the
// end of line 1), or right before the first digit that follows a non-digit past it; line 2
// takes the whole rest. The colour moves up to line 2 when the description fits on line 1.
// Stores the font in fonte_etiqueta and leaves it on the printer.
LinhasTag divide_descricao_tag(const QString& m_descricao, const QString& m_cor);
