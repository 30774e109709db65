#include "batch_runner.h"

#include "files.h"
#include "messages.h"
#include "profile.h"
#include "text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMetaObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace batch {

namespace {

const QString kSpoolName = QStringLiteral("epltemp.prn");
const QString kBatchName = QStringLiteral("IMPRIMIR.BAT");
const QString kPortsSection = QStringLiteral("Portas");

// One copy to make: the bytes, and either a device (or file) or a CUPS queue.
struct Copy {
  QString port;
  QString device;
  QString queue;
  QByteArray bytes;
};

QString nothingSent() { return QStringLiteral(" Nada foi enviado à impressora."); }

bool validName(const QString& name) {
  static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_.-]+$"));
  return allowed.match(name).hasMatch();
}

// "PORT:" of a net use line; empty when it is not a port with its colon.
QString portWithColon(const QString& token) {
  if (token.size() < 2 || !token.endsWith(u':')) return {};
  return token.left(token.size() - 1);
}

// An IPv4 address of this machine's loopback network, dotted decimal (127.0.0.1).
bool loopback(const QString& address) {
  static const QRegularExpression dotted(
      QStringLiteral("^127\\.([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})$"));
  const auto m = dotted.match(address);
  if (!m.hasMatch()) return false;
  for (int i = 1; i <= 3; ++i) {
    if (m.captured(i).toInt() > 255) return false;
  }
  return true;
}

bool same(const QString& a, const char* b) {
  return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// The checked plan of a batch file, or the message that refuses it.
struct Plan {
  std::vector<Copy> copies;
  QString refusal;
};

Plan plan(const QStringList& lines, const QString& folder, const QString& settingsPath) {
  Plan result;
  const QString& batchName = kBatchName;
  auto refuse = [&](const QString& why) {
    result.copies.clear();
    result.refusal = why + nothingSent();
    return result;
  };
  auto unknownLine = [&](int number, const QString& line) {
    return refuse(QStringLiteral("A linha %1 do arquivo %2 não é um comando de impressão "
                                 "conhecido: \"%3\".")
                      .arg(number)
                      .arg(batchName, line));
  };
  auto badPort = [&](const QString& port) {
    return refuse(QStringLiteral("O nome de porta \"%1\" do arquivo %2 não é válido: use só "
                                 "letras, números, \"-\", \"_\" e \".\".")
                      .arg(port, batchName));
  };
  static const QRegularExpression blanks(QStringLiteral("[ \t]+"));

  QHash<QString, QString> mapped;  // upper-cased port -> queue
  for (int i = 0; i < lines.size(); ++i) {
    const QString& line = lines.at(i);
    const QStringList t = line.split(blanks, Qt::SkipEmptyParts);
    if (t.isEmpty()) continue;
    if (t.size() >= 3 && same(t[0], "net") && same(t[1], "use")) {
      const QString port = portWithColon(t[2]);
      if (port.isEmpty()) return unknownLine(i + 1, line);
      if (!validName(port)) return badPort(port);
      if (t.size() == 4 && same(t[3], "/delete")) {
        mapped.remove(port.toUpper());
        continue;
      }
      if (t.size() != 5 || !same(t[4], "/yes") || !t[3].startsWith(QStringLiteral("\\\\")))
        return unknownLine(i + 1, line);
      const QStringList target = t[3].mid(2).split(u'\\');
      if (target.size() != 2) return unknownLine(i + 1, line);
      if (!loopback(target[0])) {
        return refuse(QStringLiteral("A linha %1 do arquivo %2 liga a porta a uma impressora "
                                     "de outra máquina (\"%3\"); só impressoras desta máquina "
                                     "são aceitas.")
                          .arg(i + 1)
                          .arg(batchName, t[3]));
      }
      const QString queue = target[1];
      if (!validName(queue)) {
        return refuse(QStringLiteral("O nome de compartilhamento \"%1\" do arquivo %2 não é "
                                     "válido: use só letras, números, \"-\", \"_\" e \".\".")
                          .arg(queue, batchName));
      }
      mapped.insert(port.toUpper(), queue);
      continue;
    }
    if (t.size() == 4 && same(t[0], "type") && t[2] == QStringLiteral(">")) {
      if (t[1].compare(kSpoolName, Qt::CaseInsensitive) != 0) return unknownLine(i + 1, line);
      const QString port = t[3];
      if (!validName(port)) return badPort(port);
      Copy copy;
      copy.port = port;
      if (mapped.contains(port.toUpper())) {
        copy.queue = mapped.value(port.toUpper());
      } else {
        const QString device = text::trim(profile::readString(settingsPath, kPortsSection, port));
        if (device.isEmpty()) {
          return refuse(QStringLiteral("A porta %1 não está configurada: informe-a na seção "
                                       "[%2] do arquivo %3 (por exemplo, %1=/dev/usb/lp0).")
                            .arg(port, kPortsSection, QFileInfo(settingsPath).fileName()));
        }
        // A relative path is the program folder's, as every other file of the program.
        copy.device = QDir::cleanPath(QDir(files::programFolder()).absoluteFilePath(device));
      }
      QFile spool(files::findNoCase(folder, kSpoolName));
      if (spool.fileName().isEmpty() || !spool.open(QIODevice::ReadOnly)) {
        return refuse(QStringLiteral("Não foi possível ler o arquivo de impressão %1 na pasta %2.")
                          .arg(kSpoolName, folder));
      }
      copy.bytes = spool.readAll();
      result.copies.push_back(std::move(copy));
      continue;
    }
    return unknownLine(i + 1, line);
  }
  return result;
}

// The copies in flight: one queue and one thread per port, so a port that takes no data holds
// only its own later jobs. Made once and never destroyed, so a copy still running when the
// program ends never finds it gone.
struct Runner {
  std::mutex mutex;
  std::condition_variable idle;
  std::map<QString, std::deque<Copy>> queues;  // a port's key is there while its thread runs
  int threads = 0;
  bool ending = false;    // the event loop has ended: messages go to standard error
  bool stopping = false;  // the grace is over: no new copy, those under way are cut short
  std::chrono::milliseconds stall = kStallTimeout;
};

Runner& runner() {
  static Runner* r = new Runner;
  return *r;
}

// A port is known by what it reaches, so that two names of one device are one port: a device
// node by its device number, a named pipe by its file, anything else by its resolved location
// (a file not yet made by its resolved folder and its name); a shared printer by its queue.
// Read when the job is queued: a name may reach another device since the last job.
QString portKey(const Copy& copy) {
  if (!copy.queue.isEmpty()) return QStringLiteral("lp:") + copy.queue.toUpper();
  struct stat reached {};
  if (::stat(QFile::encodeName(copy.device).constData(), &reached) == 0) {
    if (S_ISCHR(reached.st_mode) || S_ISBLK(reached.st_mode)) {
      return QStringLiteral("%1:%2")
          .arg(S_ISCHR(reached.st_mode) ? QStringLiteral("char") : QStringLiteral("block"))
          .arg(static_cast<qulonglong>(reached.st_rdev));
    }
    if (S_ISFIFO(reached.st_mode)) {
      return QStringLiteral("fifo:%1:%2")
          .arg(static_cast<qulonglong>(reached.st_dev))
          .arg(static_cast<qulonglong>(reached.st_ino));
    }
  }
  return QStringLiteral("file:") + files::resolvedFile(copy.device);
}

QString target(const Copy& copy) {
  return copy.queue.isEmpty() ? QStringLiteral("a porta %1 (%2)").arg(copy.port, copy.device)
                              : QStringLiteral("a impressora compartilhada %1").arg(copy.queue);
}

// A failed copy's message on the user-interface thread, or on standard error once the
// program is ending: a message queued then would wait for an event loop that never runs again.
void report(const QString& message) {
  Runner& r = runner();
  std::lock_guard lock(r.mutex);
  QCoreApplication* app = QCoreApplication::instance();
  if (r.ending || !app) {
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    return;
  }
  QMetaObject::invokeMethod(
      app, [message] { msgBox(message, MsgButtons::Ok, MsgIcon::Exclamation); },
      Qt::QueuedConnection);
}

bool stopping() {
  Runner& r = runner();
  std::lock_guard lock(r.mutex);
  return r.stopping;
}

// Literals, not objects: a copy cut short at the end may still use them while the
// program's objects go.
QString timedOut() { return QStringLiteral("tempo esgotado"); }
QString cutShort() { return QStringLiteral("o programa terminou antes do fim da cópia"); }
constexpr std::chrono::milliseconds kSlice{50};  // how soon a waiting copy sees the end

// Whether a copy waiting since `lastProgress` goes on waiting; else why not.
std::optional<QString> keepWaiting(std::chrono::steady_clock::time_point lastProgress,
                                   std::chrono::milliseconds stall) {
  if (stopping()) return cutShort();
  if (std::chrono::steady_clock::now() - lastProgress >= stall) return timedOut();
  return std::nullopt;
}

// The error of a copy, or nothing when it was made. The port is written without blocking,
// so a device that takes nothing (a pipe nobody reads, a printer out of paper) is given up
// once it has taken no data for the stall time-out.
std::optional<QString> toDevice(const Copy& copy, std::chrono::milliseconds stall) {
  const QByteArray path = QFile::encodeName(copy.device);
  auto lastProgress = std::chrono::steady_clock::now();
  int fd = -1;
  for (;;) {
    // A printer on a serial line never becomes the program's terminal, whose hang-up ends it.
    fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                0666);
    if (fd >= 0) break;
    // A pipe without its reader yet, a printer busy with another program: try again.
    if (errno != ENXIO && errno != EBUSY && errno != EAGAIN && errno != EINTR)
      return qt_error_string(errno);
    if (auto why = keepWaiting(lastProgress, stall)) return why;
    std::this_thread::sleep_for(kSlice);
  }
  qsizetype done = 0;
  while (done < copy.bytes.size()) {
    const ssize_t n =
        ::write(fd, copy.bytes.constData() + done, static_cast<size_t>(copy.bytes.size() - done));
    if (n > 0) {
      done += n;
      lastProgress = std::chrono::steady_clock::now();
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) {
      const QString error = qt_error_string(errno);
      ::close(fd);
      return error;
    }
    if (auto why = keepWaiting(lastProgress, stall)) {
      ::close(fd);
      return why;
    }
    pollfd ready{fd, POLLOUT, 0};
    ::poll(&ready, 1, static_cast<int>(kSlice.count()));
  }
  if (::close(fd) != 0 && errno != EINTR) return qt_error_string(errno);
  return std::nullopt;
}

// The queue's lp must have taken the job within the stall time-out.
std::optional<QString> toQueue(const Copy& copy, std::chrono::milliseconds stall) {
  if (copy.bytes.isEmpty()) return std::nullopt;  // nothing to print; lp refuses empty jobs
  const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
  if (lp.isEmpty()) return QStringLiteral("o programa lp (CUPS) não está instalado");
  QProcess process;
  process.setProgram(lp);
  process.setArguments({QStringLiteral("-d"), copy.queue, QStringLiteral("-o"),
                        QStringLiteral("raw"), QStringLiteral("-t"), kSpoolName});
  process.start();
  if (!process.waitForStarted()) return process.errorString();
  process.write(copy.bytes);
  process.closeWriteChannel();
  const auto begun = std::chrono::steady_clock::now();
  while (!process.waitForFinished(static_cast<int>(kSlice.count()))) {
    if (process.state() == QProcess::NotRunning) break;
    if (auto why = keepWaiting(begun, stall)) {
      process.kill();
      process.waitForFinished();
      return why;
    }
  }
  if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) return std::nullopt;
  const QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
  if (!said.isEmpty()) return said;
  if (process.exitStatus() != QProcess::NormalExit)
    return QStringLiteral("o programa lp foi interrompido (%1)").arg(process.errorString());
  return QStringLiteral("o programa lp terminou com o código %1").arg(process.exitCode());
}

// One port's thread: its copies one after another until its queue is empty. A port whose
// reader went away makes a write fail with an error, never end the program: the thread keeps
// SIGPIPE blocked, and a pending one goes with the thread.
void copyAll(const QString& key) {
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
  Runner& r = runner();
  for (;;) {
    std::unique_lock lock(r.mutex);
    auto& queue = r.queues[key];
    if (queue.empty()) {
      r.queues.erase(key);
      --r.threads;
      r.idle.notify_all();
      return;
    }
    const Copy copy = std::move(queue.front());
    queue.pop_front();
    const auto stall = r.stall;
    const bool cut = r.stopping;
    lock.unlock();
    const auto error = cut ? std::optional(cutShort())
                           : (copy.queue.isEmpty() ? toDevice(copy, stall) : toQueue(copy, stall));
    if (error) {
      report(QStringLiteral("Não foi possível enviar a impressão para %1: %2")
                 .arg(target(copy), *error));
    }
  }
}

// The end of the program: copies under way get a few seconds to end, then are cut short.
void markEnding() {
  Runner& r = runner();
  std::lock_guard lock(r.mutex);
  r.ending = true;
}

void finishCopies() {
  constexpr std::chrono::seconds kGrace{2};
  constexpr std::chrono::seconds kCutting{1};
  Runner& r = runner();
  std::unique_lock lock(r.mutex);
  r.ending = true;
  r.idle.wait_for(lock, kGrace, [&] { return r.threads == 0; });
  r.stopping = true;
  r.idle.wait_for(lock, kCutting, [&] { return r.threads == 0; });
}

void queue(Copy copy) {
  static std::once_flag hooked;
  std::call_once(hooked, [] {
    // Before the application object goes (its end), or at exit when there is none. Its event
    // loop ends first: from then on a failed copy is said on standard error.
    if (QCoreApplication* app = QCoreApplication::instance()) {
      QObject::connect(app, &QCoreApplication::aboutToQuit, markEnding);
      qAddPostRoutine(finishCopies);
    }
    std::atexit(finishCopies);
  });
  Runner& r = runner();
  const QString key = portKey(copy);
  std::lock_guard lock(r.mutex);
  if (r.stopping) return;
  const bool running = r.queues.count(key) != 0;
  r.queues[key].push_back(std::move(copy));
  if (running) return;
  ++r.threads;
  std::thread(copyAll, key).detach();
}

}  // namespace

bool start(const QString& batchPath, const QString& settingsPath) {
  const auto lines = files::readLines(batchPath);
  if (!lines) {
    msgBox(QStringLiteral("Não foi possível ler o arquivo %1.").arg(batchPath) + nothingSent(),
           MsgButtons::Ok, MsgIcon::Exclamation);
    return false;
  }
  Plan p = plan(*lines, QFileInfo(batchPath).absolutePath(), settingsPath);
  if (!p.refusal.isEmpty()) {
    msgBox(p.refusal, MsgButtons::Ok, MsgIcon::Exclamation);
    return false;
  }
  for (Copy& copy : p.copies) queue(std::move(copy));
  return true;
}

void tidy(const QString& folder) {
  for (const QString& name : {kSpoolName, kBatchName})
    files::tidyShared(files::resolveNoCase(folder, name));
}

bool waitForIdle(int timeoutMs) {
  Runner& r = runner();
  std::unique_lock lock(r.mutex);
  return r.idle.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                         [&] { return r.threads == 0; });
}

void setStallTimeout(std::chrono::milliseconds timeout) {
  Runner& r = runner();
  std::lock_guard lock(r.mutex);
  r.stall = timeout;
}

}  // namespace batch
