// The test prints wired to the real main window: with the sample order loaded, the box-front
// window's test print draws the first size's row at the saved margins on the printer chosen
// in the window's list; once the wiring goes, the button does nothing.

#include "janela_fixture.h"

#include "app/frm_padrao.h"
#include "app/liga_impressoes_teste.h"
#include "settings_ui/janelas_configuracao.h"

#include "labels/module1.h"
#include "labels/print_job_state.h"
#include "platform/forms.h"
#include "platform/printers.h"
#include "platform/recording_printer.h"
#include "tests/support/tools.h"

#include <QDir>
#include <QFile>

#include <cmath>

namespace {

class ImpressorasGravadas : public PrinterBackend {
 public:
  QStringList printerNames() const override { return {"Padrao", "Etiquetadora"}; }
  std::optional<QString> defaultPrinterName() const override { return QString("Padrao"); }
  std::unique_ptr<PrinterDevice> createDevice(int, const QString& name) override {
    return std::make_unique<RecordingPrinter>(
        name, QStringList{"Estrangelo Edessa", "Franklin Gothic Medium", "Calibri",
                          "Malgun Gothic Semilight"});
  }
};

class LigaImpressoesTesteTest : public JanelaTest {
 protected:
  void SetUp() override {
    JanelaTest::SetUp();
    reinicia_variaveis_publicas();
    printers::installBackend(std::make_unique<ImpressorasGravadas>());
    copia_amostra();
  }

  // The sample program folder, its settings file pointing at its orders.
  void copia_amostra() {
    const QDir amostra(QStringLiteral(SAMPLE_DIR));
    for (const QString& f : amostra.entryList({"*.jpg"}, QDir::Files))
      QFile::copy(amostra.filePath(f), pasta.file(f));
    for (const char* sub : {"imagens", "pedidos"}) {
      const QString s = QString::fromLatin1(sub);
      QDir().mkpath(pasta.file(s));
      for (const QString& f : QDir(amostra.filePath(s)).entryList(QDir::Files))
        QFile::copy(amostra.filePath(s + '/' + f), pasta.file(s + '/' + f));
    }
    QFile modelo(amostra.filePath("Bravona.ini.in"));
    ASSERT_TRUE(modelo.open(QIODevice::ReadOnly));
    QString ini = QString::fromUtf8(modelo.readAll());
    ini.replace("@PEDIDOS@", pasta.file("pedidos")).replace("@JAVA@", "/usr/bin");
    escreve_ini(ini.replace("\n", "\r\n").toUtf8());
  }

  static RecordingPrinter& etiquetadora() {
    return static_cast<RecordingPrinter&>(*printers::device(1));
  }
  static std::vector<PrintOp> codigos_de_barras() {
    std::vector<PrintOp> out;
    for (const PrintOp& f : etiquetadora().ops(PrintOp::Kind::Picture)) {
      if (std::abs(f.wMm - 35) < 1e-3 && std::abs(f.hMm - 14) < 1e-3) out.push_back(f);
    }
    return out;
  }
};

TEST_F(LigaImpressoesTesteTest, TheBoxFrontTestPrintReadsTheMainWindow) {
  FrmPadrao janela;
  const LigaImpressoesTeste ligacao(janela);
  ASSERT_TRUE(mensagens.messages().empty()) << mensagens.texts().join('|').toStdString();
  janela.controles().CMBPRINTER->setCurrentText("Etiquetadora");
  janela.carrega_pedido();  // order 1400050831, box fronts, its first product
  ASSERT_EQ(janela.controles().Label7[0]->text(), "33");

  clica(abre_janela(kJanelaMargensCxZPL45), "cmd_teste");

  EXPECT_TRUE(mensagens.messages().empty()) << mensagens.texts().join('|').toStdString();
  // The saved margins 0, 40 and 2,2; the EAN-13 at (11.4, 33) from each label's origin.
  const std::vector<PrintOp> codigos = codigos_de_barras();
  ASSERT_EQ(codigos.size(), 2u);
  EXPECT_NEAR(codigos[0].xMm, 11.4, 1e-3);
  EXPECT_NEAR(codigos[1].xMm, 51.4, 1e-3);
  EXPECT_NEAR(codigos[0].yMm, 35.2, 1e-3);
  // The first size's EAN, as the window's own lookup found it.
  const QString ean = janela.lblbarra();
  ASSERT_EQ(ean.size(), 13);
  EXPECT_EQ(testtools::decodeBarcodes(codigos[0].image), QStringList{"EAN-13:" + ean});
  EXPECT_EQ(printers::current().deviceName(), "Padrao");
}

TEST_F(LigaImpressoesTesteTest, WithoutTheWiringTheButtonDoesNothing) {
  FrmPadrao janela;
  { const LigaImpressoesTeste ligacao(janela); }
  janela.controles().CMBPRINTER->setCurrentText("Etiquetadora");
  janela.carrega_pedido();
  clica(abre_janela(kJanelaMargensCxZPL45), "cmd_teste");
  EXPECT_TRUE(etiquetadora().ops().empty());
}

}  // namespace
