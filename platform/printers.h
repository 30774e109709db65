#pragma once

#include "printer_device.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Job options by name and value, as the print scheduler takes them.
using PrinterOptions = std::vector<std::pair<QByteArray, QByteArray>>;

// What a destination takes, as its saved options and else the scheduler's list say it: Qt's
// own printing drew in grey for a queue that prints no colour, and sent the destination's own
// sides; and what a job on it names against its queue's defaults.
struct DestinationTraits {
  bool color = true;
  // The sides the destination saves, else its queue's default in the list. Empty when neither
  // names any: the queue's own default applies (a driver's two-sided default is not in the
  // list, so naming one-sided here would override it).
  QByteArray sides;
  // What a job names of its page where its queue's own defaults would change it (a queue
  // shared with documents printing two pages a sheet, in landscape): each such option with the
  // value that prints the page as the queue does with no default of it, kJobMedia for the
  // job's own size. Empty where the queue has none.
  PrinterOptions page;
  // Stands in `page` for the media the job names (its label's size), known only at the job.
  static constexpr char kJobMedia[] = "<the job's media>";
};

// What one read of the system's printers found.
struct PrinterList {
  // The printers' device names, in the fixed order the program lists them.
  QStringList names;
  // The system's default printer; none when it has none or it cannot be read.
  std::optional<QString> defaultName;
  // Why the system's printers could not be asked for (a scheduler that does not answer);
  // none when they were.
  std::optional<QString> unreachable;
  // The options each listed destination, queue or instance ("queue/instance"), saves in the
  // options files, as lp reads them for it and as this read found them, but for those that make
  // the label's page: a job on it carries them. A destination that saves none is not here.
  std::map<QString, PrinterOptions> savedOptions;
  // What each listed destination takes, by its name; the defaults for one not listed here.
  std::map<QString, DestinationTraits> traits;
};

// Where the installed printers come from: the system's queues, or a list a test controls.
// Every question is a round trip to the system (the scheduler), so the program-wide list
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
  // none); none when they can.
  virtual std::optional<QString> unreachable() const { return std::nullopt; }
  // The printers, the default and whether the system answered, at once. By default the
  // questions above; the system's backend asks its scheduler once for all three.
  virtual PrinterList read() const;
};

// The system's printers and queue instances ("queue/instance") as the scheduler lists them,
// in name order.
class SystemPrinterBackend : public PrinterBackend {
 public:
  QStringList printerNames() const override;
  std::optional<QString> defaultPrinterName() const override;
  std::unique_ptr<PrinterDevice> createDevice(int index, const QString& name) override;
  std::optional<QString> unreachable() const override;
  PrinterList read() const override;
};

// The program-wide current printer. At start (the first call here, and the first after
// installBackend) it is the default printer, or the first one listed when no name matches, or
// a device that refuses to print when no printer is installed. Each printer's device keeps its own
// state while its printer is listed.
//
// The printer list is read from the system at start and again only when read() is called:
// when the operator opens the printer list and at each click that prints (the print button,
// a test print). What that read found is what the click goes by; between reads every call
// here works on it, so drawing and measuring never ask the system anything.
namespace printers {

void installBackend(std::unique_ptr<PrinterBackend> backend);
PrinterBackend& backend();

// Reads the system's printers again (one question to the scheduler; the start's read when
// nothing has started yet) and keeps what it found until the next read. A device whose printer is
// still listed keeps its state and stays current if it was; when the current printer is no longer
// listed, no printer is current and a job fails with the printer error rather than going to another
// printer. When the system does not answer, the printers kept stay as they were (they are not known
// to be gone) and the result says why it did not answer.
const PrinterList& read();
// What the last read() (or the start) found: no round trip.
const PrinterList& lastRead();

PrinterDevice& current();
int currentIndex();  // -1 when no printer is current
// Makes the printer at `index` of the list as last read current; false when there is no such
// printer.
bool makeCurrent(int index);
// The device of the printer at `index` of the list as last read (created on first use).
PrinterDevice* device(int index);

}  // namespace printers
