#pragma once
// What the layout tests share: the main window's hidden controls as the layouts see them,
// a recording label printer set up as a job leaves it, and checks of the texts and
// pictures of one label against its offsets from the label's origin.

#include "labels/desenho_etiqueta.h"
#include "labels/janela_etiquetas.h"

#include "platform/picture.h"
#include "platform/picture_box.h"
#include "platform/recording_printer.h"

#include <QRectF>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// The logos are 500 x 50 mm pictures of 1000 x 100 pixels: a source region w mm wide is
// 2w pixels wide, and the whole height is 100 pixels.
inline constexpr double kLogoPxPorMm = 2;

class JanelaFalsa : public JanelaEtiquetas {
 public:
  JanelaFalsa();
  QString& txtbarra() override { return barra; }
  PictureBox& Picture1() override { return picture1; }
  const Picture& pctlogo1() const override { return logo1; }
  const Picture& pctlogo2() const override { return logo2; }
  QString txtarquivo() const override { return arquivo; }
  QString txtsubsegmento() const override { return subsegmento; }
  QString txtcomplemento() const override { return complemento; }

  QString barra;
  PictureBox picture1;
  Picture logo1;  // "tornelz.jpg"
  Picture logo2;  // "marbeta.jpg"
  QString arquivo;
  QString subsegmento;
  QString complemento;
};

// One margin set of a family, as the settings file or a calibration window gives it.
struct Margens {
  float col1, col2, topo;
  const char* origem;
};

// One text of a label: what, in which font, and where from the label's origin.
struct TextoEsperado {
  QString texto;
  QString fonte;
  double tamanho;
  bool negrito;
  double dx, dy;
};

// One picture of a label: its box from the label's origin and the region of the picture
// painted into it, in the picture's pixels (empty: the whole picture).
struct FiguraEsperada {
  double dx, dy, largura, altura;
  QRectF origemPx;
};

// A job as the dispatcher hands it to a layout: the label printer current with its page,
// millimetres, the font from the label font, the column counter at 1.
class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { novo_trabalho(); }
  // The job from its known start, in one call: each row of a table begins with it, and a
  // fixture that adds to the start (its margins) overrides it.
  virtual void novo_trabalho();
  RecordingPrinter& impressora();
  // Text and picture operations of the job so far.
  std::vector<PrintOp> textos() { return impressora().texts(); }
  std::vector<PrintOp> figuras() { return impressora().ops(PrintOp::Kind::Picture); }
  // Draws a mark after the layout, so that a new page the layout asked for shows.
  int paginaSeguinte();

  JanelaFalsa janela;
};

// Width in mm of a text of `caracteres` characters on the recording printer: half the size
// per character, a tenth more in bold.
double larguraMm(qsizetype caracteres, double pontos, bool negrito);

// Checks the texts from `inicio` against one label's list; returns the index after them.
size_t confereTextos(const std::vector<PrintOp>& textos, size_t inicio,
                     const std::vector<TextoEsperado>& esperados, const OrigemEtiqueta& o);
// The same for pictures.
size_t confereFiguras(const std::vector<PrintOp>& figuras, size_t inicio,
                      const std::vector<FiguraEsperada>& esperadas, const OrigemEtiqueta& o);
