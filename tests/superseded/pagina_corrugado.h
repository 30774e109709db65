#pragma once
// What the earlier carton labels' tests check alike: a text against its row of the label's
// table, the frame against its boxes, both from the origins the tests set (text origin (4, 6),
// frame origin (1.3, 3)), and a printer list of one PDF printer on the real Qt device.

#include "platform/printers.h"
#include "platform/qt_printer.h"
#include "platform/recording_printer.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace pagina_corrugado {

inline constexpr double kTol = 1e-4;
inline constexpr double kOrigemX = 4, kOrigemY = 6;
inline constexpr double kMolduraX = 1.3, kMolduraY = 3;

struct LinhaTexto {
  const char* texto;
  double pontos;
  bool negrito;
  bool centrado;  // centred on x, else the left edge at x
  double x, y;    // from the text origin; y the top of the line
};

// In "ARIAL", at its size, weight and place.
inline void confere(const PrintOp& o, const LinhaTexto& l) {
  SCOPED_TRACE(l.texto);
  EXPECT_EQ(o.text, QString::fromUtf8(l.texto));
  EXPECT_EQ(o.font.name, QStringLiteral("ARIAL"));
  EXPECT_NEAR(o.font.sizePt, l.pontos, 1e-9);
  EXPECT_EQ(o.font.bold, l.negrito);
  EXPECT_NEAR(o.xMm, l.x + kOrigemX - (l.centrado ? o.wMm / 2 : 0), kTol);
  EXPECT_NEAR(o.yMm, l.y + kOrigemY, kTol);
}

struct Caixa {
  double x1, y1, x2, y2;  // corner to corner, from the frame origin
};

inline void confere_moldura(const std::vector<PrintOp>& caixas, std::span<const Caixa> moldura) {
  ASSERT_EQ(caixas.size(), moldura.size());
  for (size_t i = 0; i < caixas.size(); ++i) {
    SCOPED_TRACE("frame box " + std::to_string(i + 1));
    EXPECT_NEAR(caixas[i].xMm, moldura[i].x1 + kMolduraX, kTol);
    EXPECT_NEAR(caixas[i].yMm, moldura[i].y1 + kMolduraY, kTol);
    EXPECT_NEAR(caixas[i].wMm, moldura[i].x2 - moldura[i].x1, kTol);
    EXPECT_NEAR(caixas[i].hMm, moldura[i].y2 - moldura[i].y1, kTol);
  }
}

// One printer, "PDF", writing the file given.
class UmPdf : public PrinterBackend {
 public:
  explicit UmPdf(QString pdf) : pdf_(std::move(pdf)) {}
  QStringList printerNames() const override { return {QStringLiteral("PDF")}; }
  std::optional<QString> defaultPrinterName() const override { return QStringLiteral("PDF"); }
  std::unique_ptr<PrinterDevice> createDevice(int, const QString& nome) override {
    return QtPrinter::toPdf(nome, pdf_);
  }

 private:
  QString pdf_;
};

}  // namespace pagina_corrugado
