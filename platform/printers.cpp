#include "printers.h"

#include "print_scheduler.h"
#include "qt_printer.h"

#include <QPrinterInfo>

#include <map>

namespace {

// Stands in for the printer when none is installed: every drawing raises the printer error.
class NoPrinter : public PrinterDevice {
 public:
  NoPrinter() : PrinterDevice(QString()) {}
  QStringList fontNames() const override { return {}; }
  double dotsPerInch() const override { return 96; }

 protected:
  bool beginDocument(QSizeF) override { return false; }
  void beginPage(QSizeF) override {}
  void drawText(QPointF, const FontState&, const QString&) override {}
  double measureTextTwips(const FontState& font, const QString& text) const override {
    return font.sizePt * 10 * text.size();
  }
  double lineHeightTwips(const FontState& font) const override { return font.sizePt * 24; }
  void drawPicture(const QRectF&, const Picture&, const QRectF&) override {}
  void drawFilledRect(const QRectF&) override {}
  bool finishDocument() override { return true; }
};

struct State {
  std::unique_ptr<PrinterBackend> backend;
  // The printer list as last read; it lives until the next readList() or installBackend().
  QStringList names;
  std::map<int, std::unique_ptr<PrinterDevice>> devices;
  NoPrinter none;
  int current = -1;
  bool started = false;
};

State& state() {
  static State s;
  return s;
}

void start() {
  State& s = state();
  if (s.started) return;
  s.started = true;
  if (!s.backend) s.backend = std::make_unique<SystemPrinterBackend>();
  s.names = s.backend->printerNames();
  s.current = s.names.isEmpty() ? -1 : 0;
  if (const auto def = s.backend->defaultPrinterName()) {
    const int at = static_cast<int>(s.names.indexOf(*def));
    if (at >= 0) s.current = at;
  }
}

// Where the printer at `index` of `from` stands in `to`: the same name, the same
// occurrence of it (two queues may share a name); -1 when it is gone.
int sameEntry(const QStringList& from, int index, const QStringList& to) {
  const QString& name = from.at(index);
  int occurrence = 0;
  for (int i = 0; i < index; ++i) {
    if (from.at(i) == name) ++occurrence;
  }
  for (int i = 0; i < to.size(); ++i) {
    if (to.at(i) == name && occurrence-- == 0) return i;
  }
  return -1;
}

}  // namespace

QStringList SystemPrinterBackend::printerNames() const {
  return QPrinterInfo::availablePrinterNames();
}

std::optional<QString> SystemPrinterBackend::defaultPrinterName() const {
  const QString name = QPrinterInfo::defaultPrinterName();
  if (name.isEmpty()) return std::nullopt;
  return name;
}

std::unique_ptr<PrinterDevice> SystemPrinterBackend::createDevice(int, const QString& name) {
  return std::make_unique<QtPrinter>(name);
}

std::optional<QString> SystemPrinterBackend::unreachable() const {
  return scheduler::unreachable();
}

namespace printers {

void installBackend(std::unique_ptr<PrinterBackend> backend) {
  State& s = state();
  s.devices.clear();
  s.backend = std::move(backend);
  s.started = false;
  start();
}

PrinterBackend& backend() {
  start();
  return *state().backend;
}

const QStringList& readList() {
  start();
  State& s = state();
  QStringList names = s.backend->printerNames();
  if (names == s.names) return s.names;
  std::map<int, std::unique_ptr<PrinterDevice>> devices;
  for (auto& [index, device] : s.devices) {
    const int at = sameEntry(s.names, index, names);
    if (at >= 0) devices[at] = std::move(device);
  }
  s.current = s.current >= 0 ? sameEntry(s.names, s.current, names) : -1;
  s.devices = std::move(devices);
  s.names = std::move(names);
  return s.names;
}

const QStringList& installed() {
  start();
  return state().names;
}

std::optional<QString> readDefaultName() { return backend().defaultPrinterName(); }

std::optional<QString> readUnreachable() { return backend().unreachable(); }

PrinterDevice* device(int index) {
  start();
  State& s = state();
  if (index < 0 || index >= s.names.size()) return nullptr;
  auto& slot = s.devices[index];
  if (!slot) slot = s.backend->createDevice(index, s.names.at(index));
  return slot.get();
}

PrinterDevice& current() {
  start();
  PrinterDevice* d = device(state().current);
  return d ? *d : state().none;
}

int currentIndex() {
  start();
  return state().current;
}

bool makeCurrent(int index) {
  start();
  if (!device(index)) return false;
  state().current = index;
  return true;
}

}  // namespace printers
