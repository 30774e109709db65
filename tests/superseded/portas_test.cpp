// Our batch runner's ports as the system has them: two names of one device are one port, a
// slow reader that keeps taking data is waited for, a reader that leaves fails the copy and
// not the program, and what fails at the program's end is said on standard error.

#include "saida_bruta_fixture.h"

#include "platform/batch_runner.h"
#include "platform/profile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Reads `fd` until `tamanho` bytes came, a pipe has no writer with no copy left to come, or
// 60 s passed (a hang guard). Between two copies no writer holds a pipe: reading on.
QByteArray le(int fd, qsizetype tamanho) {
  QByteArray lido;
  std::vector<char> buffer(65536);
  const QDeadlineTimer prazo(60000);
  while (lido.size() < tamanho && !prazo.hasExpired()) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n > 0) lido.append(buffer.data(), n);
    if (n == 0 && batch::waitForIdle(0)) break;
    if (n <= 0) QThread::msleep(1);
  }
  return lido;
}

// As `le`, as a slow reader: at most 4 KiB a read, a pause of 10 ms after each, until the copy
// ends (120 s at most, a hang guard). `maiorIntervalo`: the longest the port can have gone
// without a read that took data, from `desde` on; taken from before one such read to after
// the next, so it bounds what the reader did however the machine held it off.
QByteArray le_devagar(int fd, qsizetype tamanho, std::chrono::steady_clock::time_point desde,
                      std::chrono::steady_clock::duration& maiorIntervalo) {
  QByteArray lido;
  char buffer[4096];
  maiorIntervalo = {};
  auto antesDaAnterior = desde;
  const QDeadlineTimer prazo(120000);
  while (lido.size() < tamanho && !prazo.hasExpired()) {
    const auto antes = std::chrono::steady_clock::now();
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      lido.append(buffer, n);
      maiorIntervalo = std::max(maiorIntervalo, std::chrono::steady_clock::now() - antesDaAnterior);
      antesDaAnterior = antes;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    if (n == 0 && batch::waitForIdle(0)) break;
    QThread::msleep(1);
  }
  return lido;
}

// A port the test reads: a named pipe, or the far end of a terminal device (a device node).
struct Porta {
  QString caminho;  // what the settings file names
  int leitor = -1;  // the test's end
  int mantida = -1;
  bool semTerminal = false;  // no pseudo-terminal could be opened here
  ~Porta() {
    if (leitor >= 0) ::close(leitor);
    if (mantida >= 0) ::close(mantida);
  }
};

bool fifo(Porta& p, const QString& caminho) {
  if (::mkfifo(caminho.toLocal8Bit().constData(), 0600) != 0) return false;
  p.caminho = caminho;
  p.leitor = ::open(caminho.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  return p.leitor >= 0;
}

// A pseudo-terminal in raw mode: bytes written to its device node come out of its other end
// as they went in. The test keeps the device open, so the far end reads on between copies.
// A chroot or container without /dev/pts has none to give (`semTerminal`).
bool terminal(Porta& p, const QString&) {
  p.leitor = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  const char* nome = p.leitor >= 0 && ::grantpt(p.leitor) == 0 && ::unlockpt(p.leitor) == 0
                         ? ::ptsname(p.leitor)
                         : nullptr;
  if (nome) {
    p.caminho = QString::fromLocal8Bit(nome);
    p.mantida = ::open(nome, O_RDWR | O_NOCTTY | O_CLOEXEC);
  }
  if (p.mantida < 0) {
    p.semTerminal = true;
    return false;
  }
  termios modo{};
  if (::tcgetattr(p.mantida, &modo) != 0) return false;
  ::cfmakeraw(&modo);
  if (::tcsetattr(p.mantida, TCSANOW, &modo) != 0) return false;
  return ::fcntl(p.leitor, F_SETFL, O_NONBLOCK) == 0;
}

// Two names of one device, one of them a link to it, take turns: the jobs reach it whole and
// in the order they were started, as on one port. Two jobs of 1 MiB come first, then many
// small ones.
TEST_F(SaidaBrutaTest, TwoNamesOfOneDeviceAreOnePort) {
  struct Caso {
    const char* situacao;
    std::function<bool(Porta&, const QString&)> faz;
    bool simbolica;  // else a second name of the same file (a hard link)
  } casos[] = {
      {"a named pipe and a symbolic link to it", fifo, true},
      {"a named pipe and a second name of it", fifo, false},
      {"a terminal device and a symbolic link to it", terminal, true},
  };
  QDir(pasta.path()).mkpath(QStringLiteral("portas"));
  pasta.writeBytes("LPT1.BAT", "type epltemp.prn > LPT1\r\n");
  pasta.writeBytes("LPT2.BAT", "type epltemp.prn > LPT2\r\n");
  std::string pulada;  // the row this machine cannot give, and why
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.situacao);
    const QString ligacao = pasta.file("portas/ligacao");
    QFile::remove(ligacao);
    QFile::remove(pasta.file("portas/fifo"));
    Porta porta;
    const bool feita = c.faz(porta, pasta.file("portas/fifo"));
    if (porta.semTerminal) {
      pulada = std::string(c.situacao) + ": no pseudo-terminal can be opened here (" +
               std::strerror(errno) + ')';
      continue;
    }
    ASSERT_TRUE(feita) << std::strerror(errno);
    ASSERT_EQ(
        c.simbolica
            ? ::symlink(porta.caminho.toLocal8Bit().constData(), ligacao.toLocal8Bit().constData())
            : ::link(porta.caminho.toLocal8Bit().constData(), ligacao.toLocal8Bit().constData()),
        0)
        << std::strerror(errno);
    profile::writeString("Portas", "LPT1", porta.caminho, pasta.file("Bravona.ini"));
    profile::writeString("Portas", "LPT2", ligacao, pasta.file("Bravona.ini"));
    QByteArray esperado;
    for (int i = 0; i < 42; ++i) {
      const QByteArray trabalho = i < 2 ? QByteArray(1 << 20, static_cast<char>('A' + i))
                                        : "^XA^FD" + QByteArray::number(i) + "^FS^XZ\r\n";
      pasta.writeBytes("epltemp.prn", trabalho);
      ASSERT_TRUE(
          batch::start(pasta.file(i % 2 ? "LPT2.BAT" : "LPT1.BAT"), pasta.file("Bravona.ini")));
      esperado += trabalho;
    }
    const QByteArray lido = le(porta.leitor, esperado.size());
    EXPECT_TRUE(lido == esperado) << lido.size() << " of " << esperado.size() << " bytes";
    EXPECT_TRUE(batch::waitForIdle());
    QCoreApplication::processEvents();
    EXPECT_TRUE(mensagens.messages().empty()) << mensagens.texts().join('|').toStdString();
  }
  if (!pulada.empty()) GTEST_SKIP() << pulada;
}

// A reader that takes a little at a time, never pausing as long as the stall time-out, gets the
// whole job however long the job takes in all. A round in which the machine itself kept the
// reader from the port for the stall time-out proves nothing either way, and is run again.
TEST_F(SaidaBrutaTest, ASlowButSteadyReaderGetsTheWholeJob) {
  constexpr std::chrono::milliseconds kParada{1000};
  constexpr int kRodadas = 5;
  batch::setStallTimeout(kParada);
  const QByteArray trabalho(1 << 20, 'S');
  pasta.writeBytes("epltemp.prn", trabalho);
  pasta.writeBytes("IMPRIMIR.BAT", "type epltemp.prn > LPT1\r\n");
  const QString caminho = liga_porta();
  for (int rodada = 1;; ++rodada) {
    SCOPED_TRACE(testing::Message() << "round " << rodada);
    QFile::remove(caminho);
    Porta porta;
    ASSERT_TRUE(fifo(porta, caminho));
    mensagens.clear();
    const auto inicio = std::chrono::steady_clock::now();
    ASSERT_TRUE(batch::start(pasta.file("IMPRIMIR.BAT"), pasta.file("Bravona.ini")));
    std::chrono::steady_clock::duration maiorIntervalo{};
    const QByteArray lido = le_devagar(porta.leitor, trabalho.size(), inicio, maiorIntervalo);
    const auto total = std::chrono::steady_clock::now() - inicio;
    EXPECT_TRUE(batch::waitForIdle());
    QCoreApplication::processEvents();
    if (maiorIntervalo >= kParada) {
      if (rodada < kRodadas) continue;
      GTEST_SKIP() << "the machine kept the reader from the port for the stall time-out in "
                   << kRodadas << " rounds";
    }
    ASSERT_GT(total, kParada) << "the reader was not slower than the time-out";
    EXPECT_TRUE(lido == trabalho) << lido.size() << " of " << trabalho.size() << " bytes";
    EXPECT_TRUE(mensagens.messages().empty()) << mensagens.texts().join('|').toStdString();
    break;
  }
}

// A shared printer's lp that fails: its own words, or its exit status when it says nothing.
TEST_F(SaidaBrutaTest, AFailingLpIsNamedByItsWordsOrItsExitStatus) {
  struct Caso {
    const char* situacao;
    const char* lp;  // the script's body
    QString motivo;
  } casos[] = {
      {"lp says why", "echo 'lp: The printer or class does not exist.' >&2; exit 1",
       "lp: The printer or class does not exist."},
      {"lp says nothing", "exit 3", "o programa lp terminou com o código 3"},
  };
  const QString caminho = qEnvironmentVariable("PATH");
  QDir(pasta.path()).mkpath(QStringLiteral("bin"));
  pasta.writeBytes("epltemp.prn", "^XA^XZ\r\n");
  pasta.writeBytes("IMPRIMIR.BAT",
                   "net use LPT1: \\\\127.0.0.1\\Zebra /yes\r\ntype epltemp.prn > LPT1\r\n");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.situacao);
    const QString lp = pasta.file("bin/lp");
    pasta.writeBytes("bin/lp", QByteArray("#!/bin/sh\n/bin/cat > /dev/null\n") + c.lp + "\n");
    QFile::setPermissions(lp, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", pasta.file("bin").toLocal8Bit());
    mensagens.clear();
    const bool comecou = batch::start(pasta.file("IMPRIMIR.BAT"), pasta.file("Bravona.ini"));
    EXPECT_TRUE(batch::waitForIdle());
    qputenv("PATH", caminho.toLocal8Bit());
    ASSERT_TRUE(comecou);
    QCoreApplication::processEvents();
    EXPECT_EQ(mensagens.texts(),
              QStringList{"Não foi possível enviar a impressão para a impressora compartilhada "
                          "Zebra: " +
                          c.motivo});
  }
}

// A program that ends while its copy is under way, its reader then leaving mid-copy: the copy
// fails with the pipe's error, said on standard error because no window is left to show it,
// and the program still ends by itself. A fresh process, as SIGPIPE is there as the system
// gives it.
TEST_F(SaidaBrutaTest, AReaderLeavingMidCopyAtTheEndFailsTheCopyNotTheProgram) {
  Porta porta;
  ASSERT_TRUE(fifo(porta, liga_porta()));
  pasta.writeBytes("epltemp.prn", QByteArray(1 << 20, 'P'));
  pasta.writeBytes("IMPRIMIR.BAT", "type epltemp.prn > LPT1\r\n");
  QProcess programa;
  programa.start(QStringLiteral(COPIAS_NO_FIM), {pasta.path(), pasta.file("IMPRIMIR.BAT")});
  ASSERT_TRUE(programa.waitForStarted());
  // Its event loop has ended: the copy goes on in the program's last seconds.
  while (!programa.canReadLine() && programa.waitForReadyRead(30000)) {
  }
  ASSERT_EQ(programa.readLine(), "fim do laço\n");
  // The copy's first bytes (the copies are the other program's: no waiting for this one's).
  char primeiro = 0;
  const QDeadlineTimer prazo(30000);
  while (::read(porta.leitor, &primeiro, 1) != 1 && !prazo.hasExpired()) QThread::msleep(1);
  EXPECT_EQ(primeiro, 'P') << "the copy began";
  ::close(porta.leitor);
  porta.leitor = -1;
  ASSERT_TRUE(programa.waitForFinished(30000));
  EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit)
      << "killed by signal " << programa.exitCode();
  EXPECT_EQ(programa.exitCode(), 0);
  EXPECT_EQ(QString::fromLocal8Bit(programa.readAllStandardError()),
            "Não foi possível enviar a impressão para a porta LPT1 (" + pasta.file("portas/lpt1") +
                "): " + qt_error_string(EPIPE) + u'\n');
}

}  // namespace
