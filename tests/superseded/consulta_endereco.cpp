// Runs the web lookup once, as the program would, and writes what the call cost on standard
// output: a first line with its milliseconds and the growth of the process's peak resident
// memory in KiB, then its messages, one a line (the first 100 characters of each).
// Arguments: the address and the time-out in milliseconds.

#include "superseded/pega_url.h"

#include "platform/messages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QWidget>

#include <cstdio>

namespace {

// A field of /proc/self/status in KiB.
long long estado_kib(const char* campo) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& linha : f.readAll().split('\n')) {
    if (linha.startsWith(campo))
      return linha.mid(qstrlen(campo)).trimmed().split(' ')[0].toLongLong();
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 3) return 2;
  RecordingMessageService mensagens;
  setMessageService(&mensagens);
  QWidget janela;
  CamposEndereco campos{new QLineEdit(&janela), new QLineEdit(&janela), new QLineEdit(&janela)};
  janela.show();

  // The peak starts again from what the process holds now (Linux 4.0 and later).
  QFile pico(QStringLiteral("/proc/self/clear_refs"));
  if (!pico.open(QIODevice::WriteOnly) || pico.write("5") != 1) return 3;
  pico.close();
  const long long antes = estado_kib("VmRSS:");
  QElapsedTimer relogio;
  relogio.start();
  pega_URL(args.at(1), campos, std::chrono::milliseconds(args.at(2).toLongLong()));
  const long long gasto = relogio.elapsed();
  const long long pico_kib = estado_kib("VmHWM:");
  std::printf("%lld %lld\n", gasto, pico_kib - antes);
  for (const QString& texto : mensagens.texts())
    std::printf("%s\n", texto.left(100).replace(u'\n', u' ').toUtf8().constData());
  return 0;
}
