#pragma once
// A naive Qt program, the anchor a job after a large load is measured against: in a process
// of its own, with the C library's allocator as it comes, one QPrinter and one QPainter draw
// the same pages and texts as the recorded job, a new font for every text and every barcode
// drawn bar by bar from its digits with an EAN-13 table of its own. It shares no code with the
// program; only the job's description comes from the program's recorded job.

#include "platform/recording_printer.h"

#include <QString>

#include <vector>

namespace bancada {

// Writes the recorded job as the naive program reads it: pictures painted in every label (the
// logo) are saved once beside the file; the others are barcodes, given by the digits the
// label prints under them. False when a barcode's digits are not found.
bool escreve_trabalho_ingenuo(const std::vector<PrintOp>& ops, const QString& arquivo);

// The naive program's main (`--etiquetas_ingenuo=FILE PDF`): draws the job of FILE into the
// PDF file and prints its drawing time ("ms=", wall clock; "cpu_ms=", CPU), its peak memory
// and page faults; 1 when it cannot.
int executa_ingenuo(const QString& arquivo, const QString& pdf);

}  // namespace bancada
