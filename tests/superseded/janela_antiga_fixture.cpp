/*
 * Runs each test against the real main window, with messages recorded and one recording printer
 * named "Zebra" that is also the default, bound to the older routines through liga_janela_antiga.
 */
#include "janela_antiga_fixture.h"

#include "platform/printers.h"
#include "platform/recording_printer.h"

namespace {

class UmaImpressora : public PrinterBackend {
 public:
  QStringList printerNames() const override { return {QStringLiteral("Zebra")}; }
  std::optional<QString> defaultPrinterName() const override { return QStringLiteral("Zebra"); }
  std::unique_ptr<PrinterDevice> createDevice(int, const QString& name) override {
    return std::make_unique<RecordingPrinter>(name);
  }
};

}  // namespace

// The message service comes first so messages raised while the window is built are recorded, then
// cleared.
void JanelaAntigaTeste::SetUp() {
  setMessageService(&mensagens_);
  printers::installBackend(std::make_unique<UmaImpressora>());
  janela_ = std::make_unique<FrmPadrao>();
  EstadoJanela& e = janela_->estado();
  j_ = liga_janela_antiga(janela_.get(), e.List1, e.lblbarra, e.lblmaster);
  mensagens_.clear();
}

// The window goes before the message service is removed.
void JanelaAntigaTeste::TearDown() {
  janela_.reset();
  setMessageService(nullptr);
}

// One combo entry per list line, so the chosen index matches a line.
void JanelaAntigaTeste::lista(const QStringList& linhas, int escolhido) {
  *j_.List1 = linhas;
  j_.cmb_referencia->clear();
  for (qsizetype i = 0; i < linhas.size(); ++i)
    j_.cmb_referencia->addItem(QStringLiteral("produto %1").arg(i));
  j_.cmb_referencia->setCurrentIndex(escolhido);
}
