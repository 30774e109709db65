// Reads the print scheduler's printers once, as the program does at its start, and writes what
// it cost on standard output: a line with its milliseconds, then the reason it could not read
// them (empty when it could). Arguments: the print server (as CUPS_SERVER names it) and the
// bound of silence in milliseconds.

#include "platform/print_scheduler.h"
#include "platform/scheduler_wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cups/cups.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 3) return 2;
  cupsSetServer(argv[1]);
  scheduler::setAnswerTime(std::chrono::milliseconds(QByteArray(argv[2]).toLongLong()));
  QElapsedTimer relogio;
  relogio.start();
  const PrinterList lista = scheduler::destinations();
  std::printf("%lld\n%s\n", static_cast<long long>(relogio.elapsed()),
              lista.unreachable.value_or(QString()).toUtf8().constData());
  std::fflush(stdout);
  // A conversation still waiting for the name is not waited for.
  return scheduler::endOfProgram(0);
}
