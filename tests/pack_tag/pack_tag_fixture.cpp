#include "pack_tag_fixture.h"

#include "pack_tag/gera_qrcode.h"

#include "labels/module1.h"
#include "labels/print_job_state.h"
#include "platform/files.h"
#include "platform/printers.h"

#include "platform/units.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <limits>

namespace {

// Offers one printer name, which is also the default; createDevice ignores its first argument and
// returns a new RecordingPrinter on each call.
class UmaImpressora : public PrinterBackend {
 public:
  QStringList printerNames() const override { return {QStringLiteral("Etiquetadora")}; }
  std::optional<QString> defaultPrinterName() const override { return printerNames().first(); }
  std::unique_ptr<PrinterDevice> createDevice(int, const QString& name) override {
    return std::make_unique<RecordingPrinter>(name);
  }
};

}  // namespace

// Starts from the converted value and steps down one double at a time until it converts back to at
// most mm, then steps up while the next double still does, so rounding in either conversion never
// yields a width that reads wider than mm.
double twipsQueMedem(double mm) {
  constexpr double kInfinito = std::numeric_limits<double>::infinity();
  double twips = units::mmToTwips(mm);
  while (units::twipsToMm(twips) > mm) twips = std::nextafter(twips, 0.0);
  while (units::twipsToMm(std::nextafter(twips, kInfinito)) <= mm) {
    twips = std::nextafter(twips, kInfinito);
  }
  return twips;
}

void PackTagTest::SetUp() {
  setMessageService(&mensagens);
  files::makeFolder(tmp());
  novo_trabalho();
}

void PackTagTest::novo_trabalho() {
  reinicia_variaveis_publicas();
  printers::installBackend(std::make_unique<UmaImpressora>());
}

void PackTagTest::TearDown() {
  // Puts back the wait that a test may have shortened, so the next test starts at the default.
  espera_qrcode_ms = kEsperaQrcodePadraoMs;
  setMessageService(nullptr);
}

RecordingPrinter& PackTagTest::impressora() {
  // The cast holds only while the current device was created by UmaImpressora, which novo_trabalho
  // installs.
  return static_cast<RecordingPrinter&>(printers::current());
}

QImage PackTagTest::imagemQr(int tom) {
  QImage imagem(64, 64, QImage::Format_RGB32);
  // With tom 0 the fill is white, and each step of tom lowers green by 40; the black block covers
  // x 8 to 31 and y 8 to 55.
  imagem.fill(QColor(255, 255 - 40 * tom, 255));
  for (int y = 8; y < 56; ++y) {
    for (int x = 8; x < 32; ++x) imagem.setPixel(x, y, qRgb(0, 0, 0));
  }
  return imagem;
}

void PackTagTest::gravaJpeg(const QString& caminho, int tom) const {
  ASSERT_TRUE(imagemQr(tom).save(caminho, "JPG")) << caminho.toStdString();
}

void PackTagTest::preparaJava(const QString& corpo) {
  pastaJava = pastaExterna.filePath(QStringLiteral("Java; touch INVADIDO $(id)"));
  ASSERT_TRUE(QDir().mkpath(pastaJava));
  const QString script = QStringLiteral(
                             "#!/bin/sh\n"
                             "pwd -P > \"$0.pasta\"\n"
                             "printf '%s\\n' \"$@\" > \"$0.args\"\n") +
                         corpo + u'\n';
  QFile f(pastaJava + QStringLiteral("/java"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(script.toUtf8());
  f.close();
  f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  janela.java = pastaJava;
}

void PackTagTest::preparaJavaQueGeraImagens() {
  const QString modelo = pastaExterna.filePath(QStringLiteral("modelo.jpg"));
  gravaJpeg(modelo);
  preparaJava(QStringLiteral(
                  "tr -d '\\r' < tmp/qr.xml | sed -n 's|^   <codigo>\\(.*\\)</codigo>$|\\1|p' |\n"
                  "while IFS= read -r c; do cp '%1' \"tmp/$c.jpg\"; done")
                  .arg(modelo));
  preparaQrJar();
}

QStringList PackTagTest::argumentosJava() const {
  QFile f(pastaJava + QStringLiteral("/java.args"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

QString PackTagTest::pastaDeTrabalhoJava() const {
  QFile f(pastaJava + QStringLiteral("/java.pasta"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll()).trimmed();
}

bool PackTagTest::javaRodou() const {
  return QFile::exists(pastaJava + QStringLiteral("/java.args"));
}

void PackTagTest::preparaQrJar() const { pasta.writeBytes(QStringLiteral("Qr.jar"), QByteArray()); }
