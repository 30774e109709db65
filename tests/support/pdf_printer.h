#pragma once
// One label printer that is Qt's real printer device writing a PDF file: the layouts draw
// with the installed fonts' own metrics, as on a CUPS queue, and the file can be read back.

#include "platform/printers.h"

#include <QString>

class PdfPrinterBackend : public PrinterBackend {
 public:
  // The printer `name`, whose documents are written to `pdfPath` (each replacing the last).
  PdfPrinterBackend(QString name, QString pdfPath)
      : name_(std::move(name)), pdfPath_(std::move(pdfPath)) {}
  QStringList printerNames() const override { return {name_}; }
  std::optional<QString> defaultPrinterName() const override { return name_; }
  std::unique_ptr<PrinterDevice> createDevice(int index, const QString& name) override;

 private:
  QString name_;
  QString pdfPath_;
};
