#include "printers.h"

#include "print_scheduler.h"
#include "qt_printer.h"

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
  // What the last read found; it lives until the next read() or installBackend().
  PrinterList list;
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
  s.list = s.backend->read();
  s.current = s.list.names.isEmpty() ? -1 : 0;
  if (s.list.defaultName) {
    const int at = static_cast<int>(s.list.names.indexOf(*s.list.defaultName));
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

PrinterList PrinterBackend::read() const {
  PrinterList list;
  list.names = printerNames();
  list.defaultName = defaultPrinterName();
  // A scheduler that does not answer lists no printer: only then is it asked why.
  if (list.names.isEmpty()) list.unreachable = unreachable();
  return list;
}

PrinterList SystemPrinterBackend::read() const { return scheduler::destinations(); }

QStringList SystemPrinterBackend::printerNames() const { return read().names; }

std::optional<QString> SystemPrinterBackend::defaultPrinterName() const {
  return read().defaultName;
}

std::unique_ptr<PrinterDevice> SystemPrinterBackend::createDevice(int, const QString& name) {
  return std::make_unique<QtPrinter>(name);
}

std::optional<QString> SystemPrinterBackend::unreachable() const { return read().unreachable; }

namespace printers {

void installBackend(std::unique_ptr<PrinterBackend> backend) {
  State& s = state();
  s.devices.clear();
  s.list = PrinterList();
  s.current = -1;
  s.backend = std::move(backend);
  s.started = false;
}

PrinterBackend& backend() {
  start();
  return *state().backend;
}

const PrinterList& read() {
  State& s = state();
  // The first read is the start's: the system is asked once.
  if (!s.started) {
    start();
    return s.list;
  }
  PrinterList list = s.backend->read();
  if (list.unreachable) {
    // The printers are not known to be gone: the devices and the current printer stay.
    s.list.unreachable = std::move(list.unreachable);
    return s.list;
  }
  if (list.names != s.list.names) {
    std::map<int, std::unique_ptr<PrinterDevice>> devices;
    for (auto& [index, device] : s.devices) {
      const int at = sameEntry(s.list.names, index, list.names);
      if (at >= 0) devices[at] = std::move(device);
    }
    s.current = s.current >= 0 ? sameEntry(s.list.names, s.current, list.names) : -1;
    s.devices = std::move(devices);
  }
  s.list = std::move(list);
  return s.list;
}

const PrinterList& lastRead() {
  start();
  return state().list;
}

PrinterDevice* device(int index) {
  start();
  State& s = state();
  if (index < 0 || index >= s.list.names.size()) return nullptr;
  auto& slot = s.devices[index];
  if (!slot) slot = s.backend->createDevice(index, s.list.names.at(index));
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
