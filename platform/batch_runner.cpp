#include "batch_runner.h"

#include "files.h"
#include "messages.h"
#include "profile.h"
#include "text.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMetaObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThreadPool>

#include <pthread.h>
#include <csignal>
#include <optional>
#include <vector>

namespace batch {

namespace {

const QString kSpoolName = QStringLiteral("epltemp.prn");
const QString kPortsSection = QStringLiteral("Portas");
constexpr int kQueueTimeoutMs = 120000;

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
  const QString batchName = QStringLiteral("IMPRIMIR.BAT");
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
        copy.device = text::trim(profile::readString(settingsPath, kPortsSection, port));
        if (copy.device.isEmpty()) {
          return refuse(QStringLiteral("A porta %1 não está configurada: informe-a na seção "
                                       "[%2] do arquivo %3 (por exemplo, %1=/dev/usb/lp0).")
                            .arg(port, kPortsSection, QFileInfo(settingsPath).fileName()));
        }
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

// The copies run one after another, in the order they were started. The pool lives to the
// end of the program, whose exit waits for a copy still running rather than cut it short.
struct CopyThread : QThreadPool {
  CopyThread() { setMaxThreadCount(1); }
};

QThreadPool& copyThread() {
  static CopyThread pool;
  return pool;
}

void reportLater(const QString& message) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  QMetaObject::invokeMethod(
      app, [message] { msgBox(message, MsgButtons::Ok, MsgIcon::Exclamation); },
      Qt::QueuedConnection);
}

// A port whose reader went away makes a write fail with an error, never end the program:
// the copy thread keeps SIGPIPE blocked and takes back any it raised.
class NoBrokenPipeSignal {
 public:
  NoBrokenPipeSignal() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
  }
  ~NoBrokenPipeSignal() {
    const timespec none{0, 0};
    while (sigtimedwait(&pipe_, nullptr, &none) > 0) {
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  NoBrokenPipeSignal(const NoBrokenPipeSignal&) = delete;
  NoBrokenPipeSignal& operator=(const NoBrokenPipeSignal&) = delete;

 private:
  sigset_t pipe_;
  sigset_t old_;
};

// The error of a copy, or nothing when it was made.
std::optional<QString> toDevice(const Copy& copy) {
  NoBrokenPipeSignal noSignal;
  QFile port(copy.device);
  if (!port.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return port.errorString();
  if (port.write(copy.bytes) != copy.bytes.size()) return port.errorString();
  port.close();
  return std::nullopt;
}

std::optional<QString> toQueue(const Copy& copy) {
  if (copy.bytes.isEmpty()) return std::nullopt;  // nothing to print; lp refuses empty jobs
  NoBrokenPipeSignal noSignal;                    // lp may end before it has read the whole job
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
  if (!process.waitForFinished(kQueueTimeoutMs)) {
    process.kill();
    process.waitForFinished();
    return QStringLiteral("o lp não terminou");
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    return QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
  return std::nullopt;
}

void send(const Copy& copy) {
  const auto error = copy.queue.isEmpty() ? toDevice(copy) : toQueue(copy);
  if (!error) return;
  const QString target = copy.queue.isEmpty()
                             ? QStringLiteral("a porta %1 (%2)").arg(copy.port, copy.device)
                             : QStringLiteral("a impressora compartilhada %1").arg(copy.queue);
  reportLater(
      QStringLiteral("Não foi possível enviar a impressão para %1: %2").arg(target, *error));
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
  for (Copy& copy : p.copies) {
    copyThread().start([copy = std::move(copy)] { send(copy); });
  }
  return true;
}

bool waitForIdle(int timeoutMs) { return copyThread().waitForDone(timeoutMs); }

}  // namespace batch
