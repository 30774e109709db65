// Every earlier product-label layout that draws a barcode, printed through the real Qt
// device into a PDF with the installed fonts: the page rendered by pdftoppm and the EAN-13
// of each label read back by zbarimg in its box.

#include "superseded/eti100_40_1.h"
#include "superseded/frente_caixa_preco_antigas.h"
#include "superseded/imprime_old_oculta_40_20_2.h"
#include "superseded/imprime_preco_40_20_2.h"
#include "superseded/v1_imprime_40_45_2.h"
#include "superseded/v1_imprime_oculta_40_20_2.h"
#include "superseded/v3_imprime_40_45_2.h"
#include "superseded/v3_imprime_oculta_40_20_2.h"
#include "superseded/v_ate_2606_imprime_acessorio_40_20_2.h"

#include "earlier_labels_fixture.h"

#include "labels/module1.h"
#include "labels/print_job_state.h"
#include "platform/printers.h"
#include "platform/qt_printer.h"
#include "platform/units.h"
#include "tests/support/tools.h"

#include <QTemporaryDir>

#include <functional>

namespace {

// Rendering at 600 dots per inch gives about 23.6 pixels per millimetre once divided by the
// millimetres in an inch, which is fine enough for zbarimg to resolve the narrow bars.
constexpr int kDpi = 600;
// The one EAN-13 that every layout prints and that each scanned box must give back, read as the
// text after the "EAN-13:" prefix.
const QString kEan = QStringLiteral("7891234567895");

// Printer backend that offers a single printer, "PDF". Every device it creates writes to the path
// given at construction, and the int argument of createDevice is ignored.
class UmaPdf : public PrinterBackend {
 public:
  explicit UmaPdf(QString caminho) : caminho_(std::move(caminho)) {}
  QStringList printerNames() const override { return {QStringLiteral("PDF")}; }
  std::optional<QString> defaultPrinterName() const override { return QStringLiteral("PDF"); }
  std::unique_ptr<PrinterDevice> createDevice(int, const QString& name) override {
    return QtPrinter::toPdf(name, caminho_);
  }

 private:
  QString caminho_;
};

// Product picture source that reports no photo and hands back an empty Picture member, for the
// layout that takes one.
struct SemFoto : FotoProduto {
  bool tem_foto_produto() const override { return false; }
  const Picture& pctimage() const override { return nada; }
  Picture nada;
};

// The real device writing a PDF, as a job leaves it before the layout: the page of the label
// kind, millimetres, the label font, the margins of every family and the first column.
PrinterDevice& prepara(const QString& pdf, double alturaTwips) {
  // Installed first so that printers::current() below returns the PDF device of this case.
  printers::installBackend(std::make_unique<UmaPdf>(pdf));
  // Called before the fields below are set, so that nothing it does can undo them.
  reinicia_variaveis_publicas();
  trabalho.fonte_etiqueta = QStringLiteral("Estrangelo Edessa");
  PrinterDevice& p = printers::current();
  p.setScaleMode(ScaleMode::Millimeters);
  p.setPaperSize(kPaperUserDefined);
  // 9000 twips is 6.25 in, about 158.75 mm. The heights used are 1200 twips (about 21.2 mm), 2280
  // twips (about 40.2 mm) and 2660 twips (about 46.9 mm).
  p.setWidthTwips(9000);
  p.setHeightTwips(alturaTwips);
  p.setFontName(trabalho.fonte_etiqueta);
  // Column and top margins of each family. The barcode boxes in kCasos are built from these: 7 and
  // 45 for the hidden layouts, 2.5 and 45 for the box fronts. The price margins (2, 44) are
  // globals outside trabalho.
  trabalho.margem_fc_col1 = 2.5f;
  trabalho.margem_fc_col2 = 45;
  trabalho.margem_fc_topo = 1;
  trabalho.margem_oculta_col1 = 7;
  trabalho.margem_oculta_col2 = 45;
  trabalho.margem_oculta_topo = 1;
  margem_preco_col1 = 2;
  margem_preco_col2 = 44;
  margem_preco_topo = 1;
  // Start in the first column, so the first label of a row lands at the col1 margin.
  trabalho.coluna_atual = 1;
  return p;
}

struct Caso {
  const char* layout;
  double alturaTwips;  // the label kind's page: 9000 twips wide
  std::function<void(JanelaEtiquetas&)> imprime;
  std::vector<QRectF> barras;  // each label's barcode box on the page, mm
};

// Lets gtest name a failing case by its layout description rather than by its bytes.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.layout; }

class SupersededLabelsPdfTest : public ::testing::TestWithParam<Caso> {};

TEST_P(SupersededLabelsPdfTest, EveryBarcodeOfTheRowScans) {
  const Caso& c = GetParam();
  // Without either tool the test returns before any check.
  if (!testtools::requireTool("pdftoppm") || !testtools::requireTool("zbarimg")) return;
  QTemporaryDir pasta;
  const QString pdf = pasta.filePath("etiquetas.pdf");
  PrinterDevice& p = prepara(pdf, c.alturaTwips);
  JanelaFalsa janela;
  c.imprime(janela);
  // Ends the document so the PDF is complete on disk before it is measured and rendered.
  p.endDoc();

  const auto paginas = testtools::pdfPageSizesPt(pdf);
  ASSERT_EQ(paginas.size(), 1u) << "one row, one page";
  // A point is 20 twips, so a 1200-twip page must be 60 pt high.
  EXPECT_NEAR(paginas[0].height(), c.alturaTwips / 20, 0.01);
  const QImage pagina = testtools::renderPdfPage(pdf, 1, kDpi);
  ASSERT_FALSE(pagina.isNull());
  const double pxPorMm = kDpi / units::kMmPerInch;
  for (const QRectF& b : c.barras) {
    SCOPED_TRACE("barcode at " + std::to_string(b.x()) + " mm");
    // The box is widened by 2 mm on each side and 1 mm above and below. For the box {15.7, 6.8,
    // 35, 8} this gives x=323 px, y=137 px, width 921 px and height 236 px.
    const QRect recorte(int((b.x() - 2) * pxPorMm), int((b.y() - 1) * pxPorMm),
                        int((b.width() + 4) * pxPorMm), int((b.height() + 2) * pxPorMm));
    // The crop is clipped to the page first, so a box near an edge cannot reach outside the image.
    // Exactly one symbol, the expected EAN, must be found.
    EXPECT_EQ(testtools::decodeBarcodes(pagina.copy(recorte & pagina.rect()), 1, 40),
              QStringList{"EAN-13:" + kEan});
  }
}

// Each row: the layout's two labels with their barcode boxes from its fixed offsets.
const Caso kCasos[] = {
    {"first hidden layout",
     1200,
     [](JanelaEtiquetas& j) {
       // Box x is the column margin plus the layout's offset: 7+8.7=15.7 mm and 45+8.7=53.7 mm.
       // Box y is the top margin 1 plus 5.8.
       QString tipo = "Z";
       V1_Imprime_Oculta_40_20_2(j, tipo, "SAPATILHA BAILARINA VERNIZ", "045", "1234567045", kEan,
                                 "38", 2, "PRETO");
     },
     {{7 + 8.7, 1 + 5.8, 35, 8}, {45 + 8.7, 1 + 5.8, 35, 8}}},
    {"third hidden layout",
     1200,
     [](JanelaEtiquetas& j) {
       v3Imprime_Oculta_40_20_2(j, "M", "SANDALIA RASTEIRA 2 TIRAS", "045", "1234567045", kEan,
                                "38", 2, "PRETO");
     },
     {{7 + 2.1 + 9.3, 11, 35, 8}, {45 + 4.8 + 9.3, 11, 35, 8}}},
    {"third box-front layout",
     2660,
     [](JanelaEtiquetas& j) {
       QString tipo = "Z";
       V3Imprime_40_45_2(j, tipo, "TENIS CASUAL COURO LEGITIMO", "PRETO", "045", "1234567045", kEan,
                         "38", "129,90", 2, "PROMO", "23/B");
     },
     {{2.5 + 10.6, 34, 35, 14}, {45 + 10.6, 34, 35, 14}}},
    {"box-front layout before 14/02",
     2660,
     [](JanelaEtiquetas& j) {
       QString descricao = "TENIS CASUAL COURO LEGITIMO", promocao = "PROMO";
       Vantes_1402_Imprime_40_45_2(j, "M", descricao, "PRETO", "045", "1234567045", kEan, "38",
                                   "129,90", 2, promocao, "23/B", "FAIXA 3");
     },
     {{2.5 + 11.4, 34, 35, 14}, {45 + 11.4, 34, 35, 14}}},
    {"box-front layout of 18/09",
     2660,
     [](JanelaEtiquetas& j) {
       QString descricao = "TENIS CASUAL COURO LEGITIMO", promocao = "PROMO";
       V18_09_Imprime_40_45_2(j, "Z", descricao, "PRETO", "045", "1234567045", kEan, "38", "0,00",
                              2, promocao, "23/B", "FAIXA 3");
     },
     {{2.5 + 11.4, 34, 35, 14}, {45 + 11.4, 34, 35, 14}}},
    {"accessory layout before 26/06",
     1200,
     [](JanelaEtiquetas& j) {
       V_ate_2606_Imprime_Acessorio_40_20_2(j, "M", "CINTO COURO", "REF", "1234567045", kEan, "U",
                                            "49,90", 2, "F3", "23/B", "PROMO");
     },
     {{7 - 4.8 + 4.6, 13, 35, 8}, {45 - 1.5 + 4.6, 13, 35, 8}}},
    {"old hidden layout",
     1200,
     [](JanelaEtiquetas& j) {
       VoldImprime_Oculta_40_20_2(j, "Z", "SAPATILHA BAILARINA VERNIZ", "045", "1234567045", kEan,
                                  "38", 2);
     },
     {{7 + 8.7, 1 + 5.8, 35, 8}, {45 + 8.7, 1 + 5.8, 35, 8}}},
    {"first box-front layout",
     2660,
     [](JanelaEtiquetas& j) {
       v1Imprime_40_45_2(j, "M", "TENIS CASUAL COURO LEGITIMO", "PRETO", "045", "1234567045", kEan,
                         "38", "129,90", 2, "PROMO", "23/B");
     },
     {{2.5 + 10, 1 + 24.6, 35, 14}, {45 + 10, 1 + 24.6, 35, 14}}},
    {"box-front label 100 x 40",
     2280,
     [](JanelaEtiquetas& j) {
       // The only single-label row: one box from 47 to 107 mm across and 17 to 37 mm down.
       Eti100_40_1(j, SemFoto{}, "Z", "TENIS CASUAL COURO LEGITIMO PRETO", "045", "1234567", kEan,
                   "38", "129,90", 1);
     },
     {{47, 17, 60, 20}}},
};

INSTANTIATE_TEST_SUITE_P(Layouts, SupersededLabelsPdfTest, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& i) {
                           // Layout descriptions hold spaces and '/', which gtest does not accept
                           // in test names, so the index names each case.
                           return "layout" + std::to_string(i.index);
                         });

// The price tag draws no barcode: its second price must come out white on the black box.
TEST(SupersededPriceTagPdfTest, SecondPriceIsWhiteOnTheBlackBox) {
  // Only rendering is needed here, since nothing is scanned.
  if (!testtools::requireTool("pdftoppm")) return;
  QTemporaryDir pasta;
  const QString pdf = pasta.filePath("precos.pdf");
  PrinterDevice& p = prepara(pdf, 1200);
  JanelaFalsa janela;
  Imprime_Preco_40_20_2(janela, "Z", true, "045", "1234567", 2, "199,90", "149,90");
  p.endDoc();
  const QImage pagina = testtools::renderPdfPage(pdf, 1, kDpi);
  ASSERT_FALSE(pagina.isNull());
  const double pxPorMm = kDpi / units::kMmPerInch;
  // The two price-margin columns set by prepara.
  for (double x0 : {2.0, 44.0}) {
    SCOPED_TRACE("label at " + std::to_string(x0) + " mm");
    // Inside the box, 0.3 mm in from its edges.
    const QRect caixa(int((x0 + 18) * pxPorMm), int((1 + 10.2) * pxPorMm), int(21.6 * pxPorMm),
                      int(4.3 * pxPorMm));
    // Only near-white (gray above 200) and near-black (below 60) pixels are counted. Antialiased
    // greys at the edges of the glyphs count as neither.
    int brancos = 0, pretos = 0;
    for (int y = caixa.top(); y <= caixa.bottom(); ++y) {
      for (int x = caixa.left(); x <= caixa.right(); ++x) {
        const int g = qGray(pagina.pixel(x, y));
        brancos += g > 200;
        pretos += g < 60;
      }
    }
    const double area = double(caixa.width()) * caixa.height();
    // The box must be mostly black, yet at least 3% of its area must be white from the second
    // price.
    EXPECT_GT(pretos / area, 0.5) << "the box is black";
    EXPECT_GT(brancos / area, 0.03) << "the second price shows in white";
  }
}

}  // namespace
