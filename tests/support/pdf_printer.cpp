/*
 * Makes each device a Qt PDF printer writing to `pdfPath_`.
 */
#include "pdf_printer.h"

#include "platform/qt_printer.h"

std::unique_ptr<PrinterDevice> PdfPrinterBackend::createDevice(int, const QString& name) {
  return QtPrinter::toPdf(name, pdfPath_);
}
