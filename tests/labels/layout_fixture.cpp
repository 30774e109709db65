/*
 * Shared layout-test fixture: a backend with one printer that records operations instead of
 * printing, two plain logos, a job start that leaves the recording printer with a label page and
 * font, and helpers that compare recorded texts and pictures with offsets from a label origin.
 * Recorded operations are checked in order, and each helper returns the index where the next
 * label's list continues.
 */
#include "layout_fixture.h"

#include "labels/module1.h"
#include "labels/print_job_state.h"

#include "platform/printers.h"
#include "platform/units.h"

#include <QImage>

namespace {

// One absolute tolerance for both millimetre positions and point sizes.
constexpr double kTolerancia = 1e-4;  // mm and points

// Its single printer is also the default, and every device it creates is a RecordingPrinter, which
// is what lets impressora() downcast printers::current().
class UmaEtiquetadora : public PrinterBackend {
 public:
  QStringList printerNames() const override { return {"Etiquetadora"}; }
  std::optional<QString> defaultPrinterName() const override { return QString("Etiquetadora"); }
  std::unique_ptr<PrinterDevice> createDevice(int, const QString& name) override {
    return std::make_unique<RecordingPrinter>(name);
  }
};

// A 1000 x 100 pixel image sized 500 x 50 mm, so two pixels per millimetre; the draw-order test
// tells logos apart from the barcode picture by this 1000-pixel width.
Picture logo(QColor cor) {
  QImage imagem(1000, 100, QImage::Format_RGB32);
  imagem.fill(cor);
  return Picture(imagem, QSizeF(units::mmToTwips(500), units::mmToTwips(50)));
}

}  // namespace

JanelaFalsa::JanelaFalsa() : logo1(logo(Qt::red)), logo2(logo(Qt::blue)) {}

// The globals are reset before the backend is installed, so that current() is a fresh recording
// printer; the 9000 x 2660 twip page is the one prepara_pagina gives the box-front kind.
void LayoutTest::novo_trabalho() {
  reinicia_variaveis_publicas();
  printers::installBackend(std::make_unique<UmaEtiquetadora>());
  trabalho.fonte_etiqueta = "Estrangelo Edessa";
  PrinterDevice& p = printers::current();
  p.setScaleMode(ScaleMode::Millimeters);
  p.setPaperSize(kPaperUserDefined);
  p.setWidthTwips(9000);
  p.setHeightTwips(2660);
  p.setFontName(trabalho.fonte_etiqueta);
  trabalho.coluna_atual = 1;
}

// The cast holds only while the backend installed by novo_trabalho is current; an override that
// installs a backend with other devices makes it invalid.
RecordingPrinter& LayoutTest::impressora() {
  return static_cast<RecordingPrinter&>(printers::current());
}

// The mark is the last recorded text, so its page is the one after any new page the layout asked
// for.
int LayoutTest::paginaSeguinte() {
  impressora().print("marca");
  return impressora().texts().back().page;
}

// Example: 10 characters at 12 pt, not bold, give 10 * 12 / 2 = 60 pt, about 21.17 mm; in bold, 66
// pt.
double larguraMm(qsizetype caracteres, double pontos, bool negrito) {
  return units::pointsToMm(caracteres * pontos / 2 * (negrito ? 1.1 : 1.0));
}

// Running out of recorded texts fails once and returns the end index, so chained calls stop
// matching instead of reading past the vector.
size_t confereTextos(const std::vector<PrintOp>& textos, size_t inicio,
                     const std::vector<TextoEsperado>& esperados, const OrigemEtiqueta& o) {
  for (size_t i = 0; i < esperados.size(); ++i) {
    const TextoEsperado& e = esperados[i];
    SCOPED_TRACE("texto " + std::to_string(i) + " \"" + e.texto.toStdString() + "\"");
    if (inicio + i >= textos.size()) {
      ADD_FAILURE() << "not printed";
      return textos.size();
    }
    const PrintOp& t = textos[inicio + i];
    EXPECT_EQ(t.text, e.texto);
    EXPECT_EQ(t.font.name, e.fonte);
    EXPECT_NEAR(t.font.sizePt, e.tamanho, kTolerancia);
    EXPECT_EQ(t.font.bold, e.negrito);
    EXPECT_NEAR(t.xMm, o.x + e.dx, kTolerancia);
    EXPECT_NEAR(t.yMm, o.y + e.dy, kTolerancia);
  }
  return inicio + esperados.size();
}

size_t confereFiguras(const std::vector<PrintOp>& figuras, size_t inicio,
                      const std::vector<FiguraEsperada>& esperadas, const OrigemEtiqueta& o) {
  for (size_t i = 0; i < esperadas.size(); ++i) {
    const FiguraEsperada& e = esperadas[i];
    SCOPED_TRACE("figura " + std::to_string(i));
    if (inicio + i >= figuras.size()) {
      ADD_FAILURE() << "not painted";
      return figuras.size();
    }
    const PrintOp& f = figuras[inicio + i];
    EXPECT_NEAR(f.xMm, o.x + e.dx, kTolerancia);
    EXPECT_NEAR(f.yMm, o.y + e.dy, kTolerancia);
    EXPECT_NEAR(f.wMm, e.largura, kTolerancia);
    EXPECT_NEAR(f.hMm, e.altura, kTolerancia);
    // A null origemPx stands for the whole picture, so the expected source rectangle is then the
    // image's full pixel extent.
    const QRectF origem =
        e.origemPx.isNull() ? QRectF(0, 0, f.image.width(), f.image.height()) : e.origemPx;
    EXPECT_NEAR(f.sourcePx.x(), origem.x(), kTolerancia);
    EXPECT_NEAR(f.sourcePx.y(), origem.y(), kTolerancia);
    EXPECT_NEAR(f.sourcePx.width(), origem.width(), kTolerancia);
    EXPECT_NEAR(f.sourcePx.height(), origem.height(), kTolerancia);
  }
  return inicio + esperadas.size();
}
