// Printing on a real CUPS queue, the path every label takes: the private scheduler's queues
// started by the test command.
#include "platform/printers.h"
#include "platform/qt_printer.h"
#include "platform/units.h"

#include "tests/support/tools.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString uniqueDocumentName(const char* what) {
  return QStringLiteral("etiquetas-%1-%2-%3")
      .arg(QString::fromLatin1(what))
      .arg(QCoreApplication::applicationPid())
      .arg(QDateTime::currentMSecsSinceEpoch());
}

TEST(CupsQueue, PrintsTextPictureAndBoxOnALabelPageByTheQueuesName) {
  const QString queue = testtools::cupsQueue();
  if (queue.isEmpty()) return;
  printers::installBackend(std::make_unique<SystemPrinterBackend>());
  const int index = static_cast<int>(printers::lastRead().names.indexOf(queue));
  ASSERT_GE(index, 0) << "the queue is not among the system's printers";
  ASSERT_TRUE(printers::makeCurrent(index));

  QImage square(40, 40, QImage::Format_RGB32);
  square.fill(Qt::black);
  PrinterDevice& p = printers::current();
  const QString name = uniqueDocumentName("platform");
  p.setDocumentName(name);
  p.setPaperSize(kPaperUserDefined);
  p.setWidthTwips(9000);
  p.setHeightTwips(2660);
  p.setScaleMode(ScaleMode::Millimeters);
  p.setFontName("Liberation Sans");
  p.setFontSize(9);
  p.setCurrentX(5);
  p.setCurrentY(3);
  p.print("PEDIDO 1400050831");
  p.paintPicture(Picture(square), 60, 10, 20, 20);
  p.fillBox(5, 40, 150, 40.5);
  p.newPage();
  p.endDoc();

  const auto job = testtools::waitForCupsJob(name);
  ASSERT_TRUE(job);
  // Qt's own PDF as the scheduler received it: the exact label page and the text.
  const auto sizes = testtools::pdfPageSizesPt(job->keptPdf);
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_NEAR(sizes[0].width(), 450, 0.01);
  EXPECT_NEAR(sizes[0].height(), 133, 0.01);
  EXPECT_TRUE(testtools::pdfText(job->keptPdf).contains("PEDIDO 1400050831"));

  // What came out of the queue: the picture is black where it was painted.
  const QImage page = testtools::renderPdfPage(job->outputPdf, 1, 150);
  ASSERT_FALSE(page.isNull());
  const double pxPerMm = 150 / 25.4;
  EXPECT_LT(qGray(page.pixel(int(70 * pxPerMm), int(20 * pxPerMm))), 64);
  EXPECT_GT(qGray(page.pixel(int(90 * pxPerMm), int(20 * pxPerMm))), 192);
}

// The raw queue hands the printer the job's bytes untouched: printer commands with CR LF, a
// NUL byte and bytes above 127 arrive exactly as sent.
TEST(CupsQueue, TheRawQueueFilesTheExactBytesOfAJob) {
  const QString queue = testtools::rawQueue();
  if (queue.isEmpty()) return;
  ASSERT_TRUE(testtools::requireTool(QStringLiteral("lp")));
  static const char kJob[] = "^XA\r\n^FO50,50^FD\xc7\xc3O\x00\xff^FS\r\n^XZ\r\n";
  const QByteArray bytes(kJob, sizeof kJob - 1);
  QTemporaryDir dir;
  QFile job(dir.filePath(QStringLiteral("job.prn")));
  ASSERT_TRUE(job.open(QIODevice::WriteOnly));
  job.write(bytes);
  job.close();
  const QString name = uniqueDocumentName("raw");
  ASSERT_TRUE(testtools::run(QStringLiteral("lp"), {QStringLiteral("-d"), queue,
                                                    QStringLiteral("-t"), name, job.fileName()}));
  const auto filed = testtools::waitForRawJob(name);
  ASSERT_TRUE(filed);
  QFile out(*filed);
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  EXPECT_EQ(out.readAll(), bytes);
}

}  // namespace
