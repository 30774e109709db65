#pragma once
// Independent checks of what reaches paper: tools we did not write (zbarimg, pdfinfo,
// pdftoppm). A missing tool fails the test with a clear message.

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace testtools {

// The full path of a program on PATH, or empty; `requireTool` also records a test failure.
QString findTool(const QString& name);
// The command that starts a program in user, network and mount namespaces of its own (unshare,
// as the user), for a name server of a test's own; empty where they cannot be made, with why in
// `why`.
QStringList privateNamespaces(QString* why);
bool requireTool(const QString& name);

// Whether the process `pid` can do nothing more: gone, a zombie, or holding the SIGKILL it
// was sent (the kernel keeps a signal sent to a whole process or group pending until the
// process is gone, so this needs no wait for it to die).
bool processStopped(qint64 pid);

// Runs the test command's scheduler script (scripts/cups-test-queue.sh at `script`) with these
// arguments, its output appended to `log` (a file, not a pipe: the scheduler it starts keeps
// its output); true when it succeeded.
bool queueScript(const QString& script, const QStringList& arguments, const QString& log);

// Runs a program and returns its standard output; empty when it failed to run.
std::optional<QByteArray> run(const QString& program, const QStringList& args,
                              int timeoutMs = 60000);

// Decodes the barcodes of a picture with zbarimg, after scaling it `scale` times without
// smoothing and adding a white quiet zone. Each result as "TYPE:data".
QStringList decodeBarcodes(const QImage& image, int scale = 4, int quietPx = 40);
QStringList decodeBarcodesInFile(const QString& path);

// Page sizes of a PDF in points, from pdfinfo.
std::vector<QSizeF> pdfPageSizesPt(const QString& pdfPath);
// One page of a PDF rendered at `dpi` with pdftoppm.
QImage renderPdfPage(const QString& pdfPath, int page, int dpi);
// The text of a PDF with pdftotext (layout kept).
QString pdfText(const QString& pdfPath);

// One word of a PDF as pdftotext reads it: its page (from 1), its text and its box in mm from
// the page's top-left corner (the glyphs' advance across, the font's height down).
struct PdfWord {
  int page;
  QString text;
  QRectF mm;
};
std::vector<PdfWord> pdfWords(const QString& pdfPath);

}  // namespace testtools

namespace testtools {

// The private queues that the test command starts (scripts/cups-test-queue.sh): one that
// turns each job into a PDF (cupsQueue) and a raw one that keeps each job's bytes (rawQueue).
// When no queue runs, empty: outside the test command the running test is skipped, inside it
// (ETIQUETAS_CUPS_REQUIRED set) it fails fatally. Callers test for empty and skip or return.
QString cupsQueue();
QString rawQueue();

// The file in which the raw queue filed the job of that document name, once it is whole.
std::optional<QString> waitForRawJob(const QString& documentName, int timeoutMs = 60000);

// One printed job: the PDF that Qt sent, as the scheduler keeps it, and the queue's output.
struct CupsJob {
  QString keptPdf;
  QString outputPdf;
};
// Waits until the job of that document name has been printed, as long as the scheduler has
// it still to do; `timeoutMs` only guards against a scheduler that hangs.
std::optional<CupsJob> waitForCupsJob(const QString& documentName, int timeoutMs = 1200000);

}  // namespace testtools
