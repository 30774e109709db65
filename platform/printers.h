#pragma once

#include "printer_device.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Where the installed printers come from: the system's queues, or a list a test controls.
class PrinterBackend {
 public:
  virtual ~PrinterBackend() = default;
  // The installed printers' device names, in the fixed order the program lists them.
  virtual QStringList printerNames() const = 0;
  // The system's default printer; empty when it cannot be read.
  virtual std::optional<QString> defaultPrinterName() const = 0;
  // The device for the printer at `index` of the list.
  virtual std::unique_ptr<PrinterDevice> createDevice(int index, const QString& name) = 0;
};

// The system's printers through Qt (CUPS queues), in name order.
class SystemPrinterBackend : public PrinterBackend {
 public:
  QStringList printerNames() const override;
  std::optional<QString> defaultPrinterName() const override;
  std::unique_ptr<PrinterDevice> createDevice(int index, const QString& name) override;
};

// The program-wide current printer. At start (and after installBackend) it is the default
// printer, or the first one listed when no name matches, or a device that refuses to print
// when no printer is installed. Each printer's device keeps its own state for the whole run.
namespace printers {

void installBackend(std::unique_ptr<PrinterBackend> backend);
PrinterBackend& backend();

QStringList installed();
std::optional<QString> defaultName();

PrinterDevice& current();
int currentIndex();  // -1 when no printer is installed
// Makes the printer at `index` of the list current; false when there is no such printer.
bool makeCurrent(int index);
// The device of the printer at `index` (created on first use).
PrinterDevice* device(int index);

}  // namespace printers
