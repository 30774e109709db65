/*
 * Wraps external command-line tools and the test print queues for the tests. `run` starts a
 * program and returns its standard output only when the program finishes in time; the PDF, barcode
 * and scheduler helpers parse that output, and `requireTool` turns a missing tool into a test
 * failure before it is called. The queue helpers take queue names and directories from environment
 * variables, and the two wait functions poll those directories every 100 ms until a file appears
 * or the time runs out.
 */
#include "tools.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace testtools {

// Empty when no executable of that name is on the search path.
QString findTool(const QString& name) { return QStandardPaths::findExecutable(name); }

// On success returns the unshare command with its flags, to be put before a program; on failure
// returns an empty list and writes the reason through `why`.
QStringList privateNamespaces(QString* why) {
  const QString unshare = findTool(QStringLiteral("unshare"));
  if (unshare.isEmpty()) {
    *why = QStringLiteral("no unshare program (util-linux) to make the namespaces");
    return {};
  }
  // The first element is the program itself, so `mid(1)` gives just the arguments for the trial
  // run.
  const QStringList command = {unshare, "--user", "--map-root-user", "--net", "--mount"};
  QProcess prova;
  prova.start(unshare, command.mid(1) + QStringList{"true"});
  // A timeout, crash or nonzero exit of the trial all count as no namespaces.
  if (!prova.waitForFinished(60000) || prova.exitStatus() != QProcess::NormalExit ||
      prova.exitCode() != 0) {
    *why = QStringLiteral("no private user, network and mount namespaces here: ") +
           QString::fromUtf8(prova.readAllStandardError().trimmed());
    return {};
  }
  return command;
}

bool requireTool(const QString& name) {
  if (!findTool(name).isEmpty()) return true;
  ADD_FAILURE() << "The tool '" << name.toStdString()
                << "' is not installed; run scripts/setup.sh (it installs every test tool).";
  return false;
}

// Returns nullopt when the program fails to start or exceeds `timeoutMs`, after killing and
// reaping it; a nonzero exit still returns its output.
std::optional<QByteArray> run(const QString& program, const QStringList& args, int timeoutMs) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForStarted() || !p.waitForFinished(timeoutMs)) {
    p.kill();
    p.waitForFinished();
    return std::nullopt;
  }
  return p.readAllStandardOutput();
}

// Both output streams are appended to `log`; only a normal exit with code 0 within 120 s counts as
// success.
bool queueScript(const QString& script, const QStringList& arguments, const QString& log) {
  QProcess p;
  p.setStandardOutputFile(log, QIODevice::Append);
  p.setStandardErrorFile(log, QIODevice::Append);
  p.start(QStringLiteral("bash"), QStringList{script} + arguments);
  return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A status file that cannot be opened means the process is gone, which also counts as stopped.
bool processStopped(qint64 pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return true;
  // SIGKILL is 9, so this is bit 8, mask 0x100; "SigPnd: 0000000000000100" means a SIGKILL is
  // pending.
  constexpr quint64 kSigkill = quint64{1} << (SIGKILL - 1);
  for (const QByteArray& linha : status.readAll().split('\n')) {
    if (linha.startsWith("State:") && (linha.contains("zombie") || linha.contains("dead"))) {
      return true;
    }
    // Both prefixes are 7 characters long, so `mid(7)` leaves just the hexadecimal mask.
    if (linha.startsWith("SigPnd:") || linha.startsWith("ShdPnd:")) {
      bool ok = false;
      if (linha.mid(7).trimmed().toULongLong(&ok, 16) & kSigkill) return true;
    }
  }
  return false;
}

// One entry per decoded symbol, trimmed, as zbarimg prints it; empty when the tool is missing,
// times out or finds nothing.
QStringList decodeBarcodesInFile(const QString& path) {
  if (!requireTool(QStringLiteral("zbarimg"))) return {};
  const auto out = run(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), path});
  if (!out) return {};
  QStringList lines = QString::fromUtf8(*out).split(u'\n', Qt::SkipEmptyParts);
  for (QString& l : lines) l = l.trimmed();
  return lines;
}

QStringList decodeBarcodes(const QImage& image, int scale, int quietPx) {
  // Image 100x40 at scale 3 with quietPx 10 gives a 320x140 canvas with a white margin of 10
  // pixels.
  QImage canvas(image.width() * scale + 2 * quietPx, image.height() * scale + 2 * quietPx,
                QImage::Format_RGB32);
  canvas.fill(Qt::white);
  {
    QPainter p(&canvas);
    // Without smoothing each source pixel becomes a sharp scale x scale block, keeping bar edges
    // crisp for the decoder.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QRect(quietPx, quietPx, image.width() * scale, image.height() * scale), image);
  }
  // The directory and the PNG are removed on return, after zbarimg has finished with them.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("code.png"));
  canvas.save(path);
  return decodeBarcodesInFile(path);
}

std::vector<QSizeF> pdfPageSizesPt(const QString& pdfPath) {
  std::vector<QSizeF> sizes;
  if (!requireTool(QStringLiteral("pdfinfo"))) return sizes;
  // Page range 1 to 9999 makes pdfinfo print a size line for each page instead of only the first.
  const auto out =
      run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                      QStringLiteral("-l"), QStringLiteral("9999"), pdfPath});
  if (!out) return sizes;
  static const QRegularExpression re(
      QStringLiteral(R"(Page\s+\d+\s+size:\s+([\d.]+)\s+x\s+([\d.]+)\s+pts)"));
  auto it = re.globalMatch(QString::fromUtf8(*out));
  while (it.hasNext()) {
    const auto m = it.next();
    // One entry per page in pdfinfo's order, width then height in points.
    sizes.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
  }
  return sizes;
}

QImage renderPdfPage(const QString& pdfPath, int page, int dpi) {
  if (!requireTool(QStringLiteral("pdftoppm"))) return {};
  QTemporaryDir dir;
  const QString prefix = dir.filePath(QStringLiteral("page"));
  // With -singlefile the output is exactly prefix + ".png"; if pdftoppm fails, that file is absent
  // and the QImage returned is null.
  run(QStringLiteral("pdftoppm"),
      {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
       QString::number(page), QStringLiteral("-l"), QString::number(page),
       QStringLiteral("-singlefile"), pdfPath, prefix});
  return QImage(prefix + QStringLiteral(".png"));
}

QString pdfText(const QString& pdfPath) {
  if (!requireTool(QStringLiteral("pdftotext"))) return {};
  // "-" sends the text to standard output; -layout keeps the page's columns as spaces.
  const auto out =
      run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
  return out ? QString::fromUtf8(*out) : QString();
}

std::vector<PdfWord> pdfWords(const QString& pdfPath) {
  if (!requireTool(QStringLiteral("pdftotext"))) return {};
  const auto out =
      run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")});
  if (!out) return {};
  // 72 pt make 25.4 mm, so xMin="72" becomes 25.4 mm.
  constexpr double kMmPerPt = 25.4 / 72;
  static const QRegularExpression tag(QStringLiteral(
      R"re(<page |<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re"));
  std::vector<PdfWord> words;
  int page = 0;
  auto it = tag.globalMatch(QString::fromUtf8(*out));
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    // A "<page " match has no captures, so it only advances the counter; the first page's words
    // get page 1.
    if (m.captured(1).isEmpty()) {
      ++page;
      continue;
    }
    const QPointF from(m.captured(1).toDouble() * kMmPerPt, m.captured(2).toDouble() * kMmPerPt);
    const QPointF to(m.captured(3).toDouble() * kMmPerPt, m.captured(4).toDouble() * kMmPerPt);
    QString text = m.captured(5);
    // "&amp;" is replaced last so that "&amp;lt;" turns into "&lt;" and not into "<".
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    words.push_back({page, text, QRectF(from, to)});
  }
  return words;
}

}  // namespace testtools

namespace testtools {

namespace {

// The queue named by `variable`. Outside the test command (no queue started) the running test
// is skipped; inside it (ETIQUETAS_CUPS_REQUIRED set) a missing queue is a fatal failure.
// A job's title as the test backend puts it in a file name.
QString fileTitle(QString title) {
  // Every character outside the set becomes "_": "Etiqueta 1/2" becomes "Etiqueta_1_2".
  static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
  return title.replace(unsafe, QStringLiteral("_"));
}

QString queueFromEnvironment(const char* variable) {
  const QString queue = qEnvironmentVariable(variable);
  // Both the queue variable and CUPS_SERVER must be set for a queue to be returned.
  if (!queue.isEmpty() && !qEnvironmentVariable("CUPS_SERVER").isEmpty()) return queue;
  if (qEnvironmentVariableIsSet("ETIQUETAS_CUPS_REQUIRED")) {
    // FAIL and GTEST_SKIP expand to a return and fit only in a void function, so each sits in a
    // void lambda; the test is still marked, and this function then returns an empty name.
    [variable] {
      FAIL() << "No test print queue (" << variable << " or CUPS_SERVER is not set) although "
             << "the test command asked for one: scripts/cups-test-queue.sh did not start.";
    }();
  } else {
    [] {
      GTEST_SKIP() << "No test print queue: run scripts/test.sh, or start one with "
                      "scripts/cups-test-queue.sh start DIR and source DIR/env.";
    }();
  }
  return {};
}

// Whether the scheduler still has job `id` to do (pending, held or printing).
bool jobActive(int id) {
  // Lists the jobs the scheduler has not completed; each line's first word is the job's name
  // ending in "-id", as in "queue-42".
  const auto listed =
      run(QStringLiteral("lpstat"),
          {QStringLiteral("-W"), QStringLiteral("not-completed"), QStringLiteral("-o")});
  if (!listed) return true;  // no answer is no sign that it is done
  // The dash keeps job 2 from matching "queue-42".
  const QByteArray suffix = '-' + QByteArray::number(id);
  for (const QByteArray& line : listed->split('\n')) {
    if (line.split(' ').value(0).endsWith(suffix)) return true;
  }
  return false;
}

}  // namespace

QString cupsQueue() { return queueFromEnvironment("ETIQUETAS_CUPS_QUEUE"); }
QString rawQueue() { return queueFromEnvironment("ETIQUETAS_RAW_QUEUE"); }

std::optional<QString> waitForRawJob(const QString& documentName, int timeoutMs) {
  // The newest matching file comes first with QDir::Time, so a later job of the same title wins
  // over an older one.
  const QDir out(qEnvironmentVariable("ETIQUETAS_RAW_OUT"));
  const QString pattern = fileTitle(documentName);
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < timeoutMs) {
    const QStringList files =
        out.entryList({pattern + QStringLiteral("-*.prn")}, QDir::Files, QDir::Time);
    if (!files.isEmpty()) return out.filePath(files.first());
    QThread::msleep(100);
  }
  ADD_FAILURE() << "The raw job '" << documentName.toStdString() << "' was not filed in time.";
  return std::nullopt;
}

std::optional<CupsJob> waitForCupsJob(const QString& documentName, int timeoutMs) {
  const QDir spool(qEnvironmentVariable("ETIQUETAS_CUPS_SPOOL"));
  const QDir out(qEnvironmentVariable("ETIQUETAS_CUPS_PDF_OUT"));
  // The scheduler rewrites a job's control file through a temporary "cNNNNN.N" beside it, so
  // only control files named "c" and digits count: a temporary one read at the wrong moment
  // would name a job file that never comes.
  static const QRegularExpression control(QStringLiteral("^c(\\d+)$"));
  QElapsedTimer timer, asked;
  timer.start();
  asked.start();
  while (timer.elapsed() < timeoutMs) {
    for (const QString& name : spool.entryList({QStringLiteral("c*")}, QDir::Files)) {
      const auto m = control.match(name);
      QFile f(spool.filePath(name));
      if (!m.hasMatch() || !f.open(QIODevice::ReadOnly) ||
          !f.readAll().contains(documentName.toUtf8()))
        continue;
      // For "c00042" the kept document is "d00042-001", and `toInt` gives "title-42.pdf" as the
      // output.
      const QString kept = spool.filePath(QStringLiteral("d%1-001").arg(m.captured(1)));
      // The test backend names its file after the job's title and number, and gives it that
      // name only once it is whole.
      const QString output = out.filePath(
          QStringLiteral("%1-%2.pdf").arg(fileTitle(documentName)).arg(m.captured(1).toInt()));
      if (QFile::exists(kept) && QFile::exists(output)) return CupsJob{kept, output};
      // A busy machine makes the scheduler slow, never stuck: the wait lasts while the job is
      // still to be done, and ends at once when the scheduler is done with it.
      if (asked.elapsed() < 2000) continue;
      asked.restart();
      // The output is checked again after lpstat, since the job may have finished between the two
      // checks.
      if (!jobActive(m.captured(1).toInt()) && !QFile::exists(output)) {
        ADD_FAILURE() << "The job '" << documentName.toStdString() << "' ended without its file.";
        return std::nullopt;
      }
    }
    QThread::msleep(100);
  }
  ADD_FAILURE() << "The job '" << documentName.toStdString() << "' was not printed in time.";
  return std::nullopt;
}

}  // namespace testtools
