// One test print of each family on the private cups-pdf queue: the page as the scheduler
// received it, and each label's barcode decoded by zbarimg from the printed page where the
// typed margins put it. The carton test print makes its QR picture with the real Qr.jar.

#include "impressao_teste_fixture.h"

#include "settings_ui/janelas_configuracao.h"

#include "platform/printers.h"
#include "platform/units.h"
#include "tests/support/tools.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include <vector>

namespace {

constexpr int kDpi = 600;

// A place on the page in millimetres where one barcode was pasted.
struct Caixa {
  double x, y, w, h;
};

class TestPrintCupsTest : public ImpressaoTesteTest {
 protected:
  void SetUp() override {
    ImpressaoTesteTest::SetUp();
    fila = testtools::cupsQueue();
    if (fila.isEmpty()) GTEST_SKIP();
    printers::installBackend(std::make_unique<SystemPrinterBackend>());
    indice = static_cast<int>(printers::lastRead().names.indexOf(fila));
    ASSERT_GE(indice, 0) << "the queue is not among the system's printers";
    principal.impressora = fila;
    principal.impressoraDefault = fila;
  }

  // Types the boxes, names the job and clicks "&Impressão de Teste"; the job as printed.
  std::optional<testtools::CupsJob> imprime(
      const QString& janela, const char* nome,
      const std::vector<std::pair<const char*, const char*>>& caixas) {
    QWidget* w = abre_janela(janela);
    for (const auto& [caixa, texto] : caixas)
      digita(controle<QLineEdit>(w, QString::fromLatin1(caixa)), QString::fromLatin1(texto));
    const QString documento = QStringLiteral("etiquetas-teste-%1-%2-%3")
                                  .arg(QString::fromLatin1(nome))
                                  .arg(QCoreApplication::applicationPid())
                                  .arg(QDateTime::currentMSecsSinceEpoch());
    printers::device(indice)->setDocumentName(documento);
    clica(w, QStringLiteral("cmd_teste"));
    EXPECT_TRUE(mensagens.messages().empty()) << mensagens.texts().join('\n').toStdString();
    return testtools::waitForCupsJob(documento);
  }

  // The barcodes zbarimg reads in each box of the printed page, with 2 mm around it.
  static std::vector<QStringList> le_caixas(const testtools::CupsJob& job,
                                            const std::vector<Caixa>& caixas) {
    const QImage pagina = testtools::renderPdfPage(job.outputPdf, 1, kDpi);
    EXPECT_FALSE(pagina.isNull());
    const double pxPorMm = kDpi / units::kMmPerInch;
    std::vector<QStringList> lidos;
    for (const Caixa& c : caixas) {
      const QRect recorte(int((c.x - 2) * pxPorMm), int((c.y - 2) * pxPorMm),
                          int((c.w + 4) * pxPorMm), int((c.h + 4) * pxPorMm));
      lidos.push_back(testtools::decodeBarcodes(pagina.copy(recorte), 1, 40));
    }
    return lidos;
  }

  static void confere_pagina(const testtools::CupsJob& job, double larguraPt, double alturaPt) {
    const auto paginas = testtools::pdfPageSizesPt(job.keptPdf);
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_NEAR(paginas[0].width(), larguraPt, 0.01);
    EXPECT_NEAR(paginas[0].height(), alturaPt, 0.01);
  }

  QString fila;
  int indice = -1;
};

TEST_F(TestPrintCupsTest, BoxFrontRowOnTheQueue) {
  const auto job =
      imprime(kJanelaMargensCxZPL45, "frente",
              {{"txtmargem1", "2,5"}, {"txtmargem2", "45"}, {"txtmargemsuperior", "1"}});
  ASSERT_TRUE(job);
  confere_pagina(*job, 450, 133);  // 9000 x 2660 twips
  // Each label's EAN-13 at (11.4, 33) from its origin, 35 x 14 mm.
  const auto lidos = le_caixas(*job, {{2.5 + 11.4, 1 + 33, 35, 14}, {45 + 11.4, 1 + 33, 35, 14}});
  for (const QStringList& l : lidos) EXPECT_EQ(l, QStringList{"EAN-13:7891234567895"});
}

TEST_F(TestPrintCupsTest, HiddenRowOnTheQueue) {
  principal.tipo = kTipoOculta;
  const auto job = imprime(kJanelaMargensOcultaZPL2, "oculta",
                           {{"txtmargem1", "1"}, {"txtmargem2", "44"}, {"txtmargemsuperior", "2"}});
  ASSERT_TRUE(job);
  confere_pagina(*job, 450, 60);  // 9000 x 1200 twips
  // The origins 2.3 and 5 mm right of the margins; the EAN-13 at (9.3, 10), 35 x 8 mm.
  const auto lidos =
      le_caixas(*job, {{1 + 2.3 + 9.3, 2 + 10, 35, 8}, {44 + 5 + 9.3, 2 + 10, 35, 8}});
  for (const QStringList& l : lidos) EXPECT_EQ(l, QStringList{"EAN-13:7891234567895"});
}

TEST_F(TestPrintCupsTest, HangTagRowOnTheQueue) {
  principal.tipo = kTipoTag;
  const auto job = imprime(kJanelaCalibraTag, "tag",
                           {{"txtmargemsuperiorTag", "10"},
                            {"txtmargemsuperiorPictograma", "30"},
                            {"txtmargem1Coluna", "5"},
                            {"txtmargem2Coluna", "80"},
                            {"txtmargem1ColunaPicto", "25"},
                            {"txtmargem2ColunaPicto", "100"}});
  ASSERT_TRUE(job);
  confere_pagina(*job, 450, 400);  // 9000 x 8000 twips, the height of the window's box
  const auto lidos = le_caixas(*job, {{5 + 9.3, 10 + 10, 35, 8}, {80 + 9.3, 10 + 10, 35, 8}});
  for (const QStringList& l : lidos) EXPECT_EQ(l, QStringList{"EAN-13:7891234567895"});
}

TEST_F(TestPrintCupsTest, CartonPageWithTheQrCodeOfTheProgram) {
  const QString java = QFileInfo(testtools::findTool(QStringLiteral("java"))).canonicalFilePath();
  ASSERT_FALSE(java.isEmpty()) << "no Java runtime on PATH; run scripts/setup.sh";
  ASSERT_TRUE(QFile::copy(QStringLiteral(QR_JAR), pasta.file(QStringLiteral("Qr.jar"))))
      << "no jar at " << QR_JAR;
  principal.java = QFileInfo(java).absolutePath();
  principal.tipo = kTipoCorrugado;
  principal.vol1Texto = "3";

  const auto job =
      imprime(kJanelaMargensPackZPL, "pack", {{"txtmargem1", "4"}, {"txtmargemsuperior", "2,5"}});
  ASSERT_TRUE(job);
  confere_pagina(*job, 450, 450);  // 9000 x 9000 twips
  // The QR code of volume 3's pack code at (49.5, 91) from the text origin, 42 x 42 mm.
  const auto lidos = le_caixas(*job, {{4 + 49.5, 2.5 + 91, 42, 42}});
  EXPECT_EQ(lidos.at(0), QStringList{"QR-Code:17890000000033"});
}

}  // namespace
