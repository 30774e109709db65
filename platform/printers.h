#pragma once

#include "printer_device.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Where the installed printers come from: the system's queues, or a list a test controls.
// Both questions are round trips to the system (the scheduler), so the program-wide list
// below asks them only at the moments it names.
class PrinterBackend {
 public:
  virtual ~PrinterBackend() = default;
  // The installed printers' device names, in the fixed order the program lists them.
  virtual QStringList printerNames() const = 0;
  // The system's default printer; empty when it cannot be read.
  virtual std::optional<QString> defaultPrinterName() const = 0;
  // The device for the printer at `index` of the list.
  virtual std::unique_ptr<PrinterDevice> createDevice(int index, const QString& name) = 0;
  // Why the system's printers cannot be asked for now (a scheduler that does not answer lists
  // none); none when they can. A round trip too.
  virtual std::optional<QString> unreachable() const { return std::nullopt; }
};

// The system's printers through Qt (CUPS queues), in name order.
class SystemPrinterBackend : public PrinterBackend {
 public:
  QStringList printerNames() const override;
  std::optional<QString> defaultPrinterName() const override;
  std::unique_ptr<PrinterDevice> createDevice(int index, const QString& name) override;
  std::optional<QString> unreachable() const override;
};

// The program-wide current printer. At start (and after installBackend) it is the default
// printer, or the first one listed when no name matches, or a device that refuses to print
// when no printer is installed. Each printer's device keeps its own state for the whole run.
//
// The printer list is read from the system at start and again only when readList() is
// called: when the program fills its printer list and when it chooses a printer by name.
// Between those moments every call here works on the list as last read, so drawing and
// measuring never ask the system anything.
namespace printers {

void installBackend(std::unique_ptr<PrinterBackend> backend);
PrinterBackend& backend();

// Reads the system's printer list again and keeps it. A device whose printer is still
// listed keeps its state and stays current if it was; when the current printer is no longer
// listed, no printer is current and a job fails with the printer error rather than going
// to another printer.
const QStringList& readList();
// The list as last read.
const QStringList& installed();
// Asks the system for its default printer.
std::optional<QString> readDefaultName();
// Asks the system whether its printers can be listed now; why not when they cannot.
std::optional<QString> readUnreachable();

PrinterDevice& current();
int currentIndex();  // -1 when no printer is current
// Makes the printer at `index` of the list current; false when there is no such printer.
bool makeCurrent(int index);
// The device of the printer at `index` (created on first use).
PrinterDevice* device(int index);

}  // namespace printers
