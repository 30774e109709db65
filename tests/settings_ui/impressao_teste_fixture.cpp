#include "impressao_teste_fixture.h"

#include "settings_ui/impressao_teste.h"

#include "labels/module1.h"
#include "labels/print_job_state.h"
#include "platform/files.h"
#include "platform/printers.h"

#include <QFile>
#include <QImage>
#include <QTest>

namespace {

// Every device it makes is a RecordingPrinter, which is what makes the cast in `impressora` hold.
class DuasImpressoras : public PrinterBackend {
 public:
  QStringList printerNames() const override {
    return {QStringLiteral("Padrao"), QStringLiteral("Etiquetadora")};
  }
  std::optional<QString> defaultPrinterName() const override { return QStringLiteral("Padrao"); }
  std::unique_ptr<PrinterDevice> createDevice(int, const QString& name) override {
    return std::make_unique<RecordingPrinter>(name);
  }
};

}  // namespace

void ImpressaoTesteTest::SetUp() {
  JanelaTest::SetUp();
  reinicia_variaveis_publicas();
  trabalho.fonte_etiqueta = QStringLiteral("Estrangelo Edessa");
  trabalho.tem_logo1 = true;
  trabalho.tem_logo2 = true;
  // Installed after the job-state reset, so printers::lastRead() lists "Padrao" at index 0 and
  // "Etiquetadora" at index 1.
  printers::installBackend(std::make_unique<DuasImpressoras>());
  files::makeFolder(pasta.file(QStringLiteral("tmp")));
  instala_impressoes_teste(&principal);
}

void ImpressaoTesteTest::TearDown() {
  instala_impressoes_teste(nullptr);
  JanelaTest::TearDown();
}

RecordingPrinter& ImpressaoTesteTest::impressora(const QString& nome) {
  // A printer's index in the last-read name list is also its device index.
  const int i = static_cast<int>(printers::lastRead().names.indexOf(nome));
  return static_cast<RecordingPrinter&>(*printers::device(i));
}

bool ImpressaoTesteTest::nada_impresso() {
  return impressora(QStringLiteral("Padrao")).ops().empty() &&
         impressora(QStringLiteral("Etiquetadora")).ops().empty();
}

QString ImpressaoTesteTest::impressora_atual() { return printers::current().deviceName(); }

QWidget* ImpressaoTesteTest::abre_ativa(const QString& nome) {
  QWidget* janela = abre_janela(nome);
  if (!janela) return nullptr;
  janela->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
  return janela;
}

void ImpressaoTesteTest::prepara_java() {
  const QString modelo = pastaJava.filePath(QStringLiteral("modelo.jpg"));
  QImage imagem(64, 64, QImage::Format_RGB32);
  imagem.fill(Qt::black);
  ASSERT_TRUE(imagem.save(modelo, "JPG"));
  QFile script(pastaJava.filePath(QStringLiteral("java")));
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  // The script reads each `<codigo>` line indented by exactly three spaces, after stripping
  // carriage returns, and copies the model picture to tmp/<code>.jpg. Its paths are relative, so
  // it only works when run from the folder that holds tmp.
  script.write(QStringLiteral(
                   "#!/bin/sh\n"
                   "tr -d '\\r' < tmp/qr.xml | sed -n 's|^   <codigo>\\(.*\\)</codigo>$|\\1|p' |\n"
                   "while IFS= read -r c; do cp '%1' \"tmp/$c.jpg\"; done\n")
                   .arg(modelo)
                   .toUtf8());
  script.close();
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // The jar is empty because the script never reads it; it only has to exist.
  pasta.writeBytes(QStringLiteral("Qr.jar"), QByteArray());
  principal.java = pastaJava.path();
}
