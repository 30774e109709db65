// The window's side of a wait on the print scheduler, with conversations of the test's own on
// real sockets: a failure nobody expected, a question asked over the wait, silence as libcups's
// count decides it, a connection libcups lets go of, the end of a document still on this side,
// and the program's end.

#include "platform/scheduler_wait.h"
#include "platform/print_scheduler.h"

#include "tests/support/tools.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <cups/cups.h>

namespace {

// A conversation with the print scheduler that fails in a way nobody expected is said on
// standard error and never taken for one that went well (a job reported as handed over).
TEST(SchedulerConversation, OneThatThrowsIsNoSuccess) {
  const struct {
    const char* caso;
    std::function<void()> conversa;
    bool correu;
  } casos[] = {
      {"ends", [] {}, true},
      {"throws", [] { throw std::runtime_error("unexpected"); }, false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    auto watch = std::make_shared<scheduler::Watch>();
    EXPECT_EQ(scheduler::runWatched(watch, caso.conversa, {QStringLiteral("..."), false},
                                    std::chrono::seconds(30)),
              caso.correu);
    EXPECT_EQ(watch->threw, !caso.correu);
    EXPECT_TRUE(scheduler::waitForLeftConversations(std::chrono::seconds(30)));
  }
}

// A conversation the window gave up on that goes on alone, on a connection it made again (as
// libcups does inside a request), is stopped and joined at the program's end, within the
// limit: its new connection is shut down too.
TEST(SchedulerConversation, EndedAtTheProgramsEnd) {
  auto watch = std::make_shared<scheduler::Watch>();
  auto leituras = std::make_shared<std::atomic<int>>(0);
  const bool terminou = scheduler::runWatched(
      watch,
      [watch, leituras] {
        for (int i = 0; i < 2; ++i) {
          int par[2];
          if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, par) != 0) return;
          watch->watchSocket(par[0]);
          char c = 0;
          // Nothing ever comes: only a shutdown ends the read.
          [[maybe_unused]] const ssize_t n = ::read(par[0], &c, 1);
          ++*leituras;
          watch->watchSocket(-1);
          ::close(par[0]);
          ::close(par[1]);
        }
      },
      {QStringLiteral("..."), false}, std::chrono::milliseconds(300));
  EXPECT_FALSE(terminou);
  EXPECT_TRUE(scheduler::endConversations(std::chrono::seconds(10)));
  EXPECT_EQ(leituras->load(), 2);
}

// Whether the scheduler has been silent for the bound (8 s here): a whole bound since it was
// last seen to send or take anything, or since the question began.
TEST(SchedulerConversation, SilenceIsSaidAtTheBound) {
  constexpr qint64 kBound = 8000;
  const struct {
    const char* caso;
    qint64 agora;
    qint64 sinal;  // the last sign of the peer, or the question's start
    bool silencio;
  } casos[] = {
      {"a question begun, nothing since: at the bound", 8000, 0, true},
      {"the same, a moment before", 7900, 0, false},
      {"a head read at 6 ms, then nothing: a bound after it", 8006, 6, true},
      {"a head followed by more than the bound: one count", 17000, 6, true},
      {"a trickle: a byte 300 ms ago", 30000, 29700, false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    EXPECT_EQ(scheduler::silentFor(caso.agora, caso.sinal, kBound), caso.silencio);
  }
}

// A question the conversation asks once the wait's window shows (a password) comes up over
// the wait: the wait's window steps aside while it is open and comes back after, the operator
// types the answer a second later (past the round's ceiling, which does not count it) and
// presses Return, and the conversation gets what was typed.
TEST(SchedulerConversation, AQuestionIsAnsweredOverTheWait) {
  auto watch = std::make_shared<scheduler::Watch>();
  auto resposta = std::make_shared<QString>();
  const auto espera = [] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() == u"EsperaDoServicoDeImpressao" && w->isVisible()) return w;
    }
    return static_cast<QWidget*>(nullptr);
  };
  bool esperaAntes = false;
  bool coberta = false;
  bool esperaDepois = false;
  QElapsedTimer desde;
  QTimer olho;
  QObject::connect(&olho, &QTimer::timeout, [&] {
    QWidget* pergunta = QApplication::activeModalWidget();
    if (!pergunta || pergunta->objectName() != u"pergunta") {
      if (desde.isValid() && espera()) esperaDepois = true;
      return;
    }
    if (!desde.isValid()) desde.start();
    if (espera()) coberta = true;
    if (desde.elapsed() < 1000) return;
    for (const char letra : QByteArrayLiteral("senha"))
      QTest::keyClick(pergunta->windowHandle(), letra);
    QTest::keyClick(pergunta->windowHandle(), Qt::Key_Return);
  });
  olho.start(50);
  const bool terminou = scheduler::runWatched(
      watch,
      [watch, resposta, &esperaAntes, &espera] {
        // Long enough for the wait's window to show first.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        scheduler::onWindowThread(*watch, [&] { esperaAntes = espera() != nullptr; });
        scheduler::onWindowThread(*watch, [resposta] {
          QInputDialog pergunta(QApplication::activeWindow());
          pergunta.setObjectName(QStringLiteral("pergunta"));
          pergunta.setTextEchoMode(QLineEdit::Password);
          if (pergunta.exec() == QDialog::Accepted) *resposta = pergunta.textValue();
        });
        // Long enough for the wait's window to show again.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
      },
      {QStringLiteral("..."), false}, std::chrono::milliseconds(1600));
  olho.stop();
  EXPECT_TRUE(terminou);
  EXPECT_TRUE(desde.isValid());
  EXPECT_FALSE(coberta);
  EXPECT_TRUE(esperaDepois);
  EXPECT_EQ(*resposta, QStringLiteral("senha"));
  EXPECT_TRUE(scheduler::waitForLeftConversations(std::chrono::seconds(30)));
}

// A loopback TCP connection whose reader takes nothing more, its receive buffer small.
struct ConexaoParada {
  ConexaoParada() {
    const int ouvinte = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The smallest receive buffer the kernel gives, and small segments (as a link slower than
    // loopback has): a reader taking a segment's worth soon opens the window again, and the
    // writer's kernel sends more.
    const int pequeno = 1;
    ::setsockopt(ouvinte, SOL_SOCKET, SO_RCVBUF, &pequeno, sizeof pequeno);
    const int segmento = 536;
    ::setsockopt(ouvinte, IPPROTO_TCP, TCP_MAXSEG, &segmento, sizeof segmento);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    ::bind(ouvinte, reinterpret_cast<sockaddr*>(&endereco), tamanho);
    ::listen(ouvinte, 1);
    ::getsockname(ouvinte, reinterpret_cast<sockaddr*>(&endereco), &tamanho);
    cliente = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ::connect(cliente, reinterpret_cast<sockaddr*>(&endereco), tamanho);
    leitor = ::accept(ouvinte, nullptr, nullptr);
    ::close(ouvinte);
  }
  ~ConexaoParada() {
    if (cliente >= 0) ::close(cliente);
    if (leitor >= 0) ::close(leitor);
  }
  // Writes until the connection takes no more; how much went.
  qint64 enche() const {
    const QByteArray pedaco(4096, 'x');
    qint64 escrito = 0;
    for (;;) {
      const ssize_t n = ::send(cliente, pedaco.constData(), pedaco.size(), MSG_DONTWAIT);
      if (n <= 0) return escrito;
      escrito += n;
    }
  }
  int cliente = -1;
  int leitor = -1;
};

// Silence is what the peer does not do, on a real TCP connection, as the window sees it from the
// kernel's counts: a peer trickling a byte every 0.4 of the bound, or reading what we write at
// about 1 KB/s, is never silent; one that sends and takes nothing is given up at the bound,
// however often the conversation's own thread wakes meanwhile (as libcups's connect loop does);
// and one that stops reading is given up within a bound of its last take. A reader that slow opens
// the window its kernel announces a segment or more at a time, and ours sends again only when
// its probes find it open, a second or more later: its bound is 3 s here (8 s in the program).
TEST(SchedulerConversation, SilenceIsWhatThePeerDoesNotDo) {
  enum class Par { Pingos, Mudo, LeitorLento, LeitorQuePara };
  const struct {
    const char* caso;
    Par par;
    qint64 limite;
    bool acorda;    // the conversation's thread wakes every 20 ms
    bool terminou;  // the conversation ends by itself (not given up)
  } casos[] = {
      {"a peer trickling a byte every 0.4 of the bound", Par::Pingos, 1000, false, true},
      {"a silent peer", Par::Mudo, 1000, false, false},
      {"a silent peer, the conversation's thread waking", Par::Mudo, 1000, true, false},
      {"a reader taking about 1 KB/s", Par::LeitorLento, 3000, true, true},
      {"a reader that stops", Par::LeitorQuePara, 3000, true, false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    ConexaoParada conexao;
    // What the conversation writes fills the connection first; the reader then takes it slowly.
    if (caso.par == Par::LeitorLento || caso.par == Par::LeitorQuePara) {
      ASSERT_GT(conexao.enche(), 0);
    }
    auto watch = std::make_shared<scheduler::Watch>();
    std::atomic<bool> parar{false};
    std::atomic<qint64> parouEm{0};
    const Par par = caso.par;
    const qint64 limite = caso.limite;
    const int leitor = conexao.leitor;
    QElapsedTimer relogio;
    relogio.start();
    std::thread outroLado([leitor, par, limite, &relogio, &parar, &parouEm] {
      char pedaco[128];
      for (int i = 0; !parar; ++i) {
        switch (par) {
          case Par::Pingos:
            if (i >= 8) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(limite * 4 / 10));
            if (::send(leitor, "x", 1, MSG_NOSIGNAL) != 1) return;
            break;
          case Par::Mudo:
            return;
          case Par::LeitorLento:
          case Par::LeitorQuePara:
            // About 1 KB/s; the one that stops does so after a bound.
            if (par == Par::LeitorQuePara && relogio.elapsed() >= limite) {
              parouEm = relogio.elapsed();
              return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(125));
            [[maybe_unused]] const ssize_t n = ::recv(leitor, pedaco, sizeof pedaco, MSG_DONTWAIT);
            break;
        }
      }
    });
    const int cliente = conexao.cliente;
    const bool acorda = caso.acorda;
    const bool terminou = scheduler::runWatched(
        watch,
        [watch, cliente, par, limite, acorda] {
          watch->newQuestion(limite);
          watch->watchSocket(cliente);
          QElapsedTimer aqui;
          aqui.start();
          int recebidos = 0;
          // Until the peer trickled its bytes, or the slow reader was read from for three
          // bounds; or the window shut the connection down.
          while (!watch->abandoned) {
            if (par == Par::Pingos && recebidos >= 8) break;
            if (par == Par::LeitorLento && aqui.elapsed() >= 3 * limite) break;
            pollfd espera{cliente, par == Par::Pingos ? short(POLLIN) : short(0), 0};
            const int n = ::poll(&espera, 1, acorda ? 20 : -1);
            if (n < 0) break;
            char c = 0;
            if (n == 1 && (espera.revents & POLLIN) && ::recv(cliente, &c, 1, 0) == 1) ++recebidos;
          }
          watch->watchSocket(-1);
        },
        {QStringLiteral("..."), false}, std::chrono::seconds(60));
    const qint64 levou = relogio.elapsed();
    parar = true;
    outroLado.join();
    EXPECT_EQ(terminou, caso.terminou) << "after " << levou << " ms";
    if (!caso.terminou) {
      EXPECT_GE(levou, limite - 100);
      // A guard against a wait without end, not a measure.
      EXPECT_LT(levou, parouEm + 4 * limite);
    }
    EXPECT_TRUE(scheduler::waitForLeftConversations(std::chrono::seconds(30)));
  }
}

// A sign the conversation sets while the window looks is kept: the window's look, whose time was
// read before that sign came, never takes it back with that earlier time. The window's looks
// (on a thread of their own here, back to back, as a window whose looks a loaded machine holds up
// at any point) race a conversation that reads a print server sending without a pause, on a real
// TCP connection whose kernel counts the window reads, and notes a sign for each read. With a
// bound of a millisecond, a sign taken back shows as a silence said within the millisecond the
// sign was set in. A thousand of the conversation's milliseconds, or until one is said so.
TEST(SchedulerConversation, ASignSetDuringALookIsKept) {
  ConexaoParada conexao;
  scheduler::Watch watch;
  watch.newQuestion(1);
  watch.watchSocket(conexao.cliente);
  ASSERT_NE(watch.socket(), nullptr);
  ASSERT_TRUE(watch.socket()->counted());
  std::atomic<bool> parar{false};
  const int leitor = conexao.leitor;
  std::thread servidor([leitor, &parar] {
    while (!parar) {
      if (::send(leitor, "x", 1, MSG_NOSIGNAL | MSG_DONTWAIT) < 0 && errno != EAGAIN) return;
    }
  });
  std::thread janela([&watch, &parar] {
    while (!parar) watch.look();
  });
  const int cliente = conexao.cliente;
  char lido[4096];
  int milissegundos = 0;
  int perdidos = 0;
  qint64 perdidoEm = -1;
  while (milissegundos < 1000 && perdidos == 0) {
    const qint64 antes = watch.now();
    if (::recv(cliente, lido, sizeof lido, MSG_DONTWAIT) <= 0) continue;
    watch.peerSent();
    if (watch.now() != antes) continue;
    ++milissegundos;
    // Within the millisecond of the sign nothing is silence.
    for (;;) {
      const bool calado = watch.quiet();
      if (watch.now() != antes) break;
      if (calado) {
        ++perdidos;
        perdidoEm = antes;
        break;
      }
    }
  }
  parar = true;
  janela.join();
  servidor.join();
  watch.watchSocket(-1);
  EXPECT_EQ(perdidos, 0) << "a sign set at " << perdidoEm << " ms, after " << milissegundos
                         << " ms of signs";
  EXPECT_EQ(milissegundos, 1000);
}

// Where `sinal` is pending in this process, as the kernel lists it: the threads it is pending on,
// and "process" where it is pending on the process as a whole; empty when nowhere.
std::string pendentes(int sinal) {
  const quint64 bit = quint64{1} << (sinal - 1);
  QStringList onde;
  bool noProcesso = false;
  const QDir tarefas(QStringLiteral("/proc/self/task"));
  for (const QString& tarefa : tarefas.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile estado(tarefas.filePath(tarefa + QStringLiteral("/status")));
    if (!estado.open(QIODevice::ReadOnly)) continue;
    for (const QByteArray& linha : estado.readAll().split('\n')) {
      const bool daTarefa = linha.startsWith("SigPnd:");
      if (!daTarefa && !linha.startsWith("ShdPnd:")) continue;
      if ((linha.mid(7).trimmed().toULongLong(nullptr, 16) & bit) == 0) continue;
      if (daTarefa)
        onde << tarefa;
      else
        noProcesso = true;
    }
  }
  if (noProcesso) onde << QStringLiteral("process");
  return onde.join(u' ').toStdString();
}

// A signal that cuts a wait for the answer short (a profiler's, a debugger's) is no sign of the
// print server: a local scheduler that takes the request and never answers is said at the bound
// while every thread of the program is signalled every 20 ms from just before it on.
TEST(SchedulerConversation, ASignalIsNoSignOfThePeer) {
  constexpr qint64 kBound = 2000;
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  const QByteArray caminho = QFile::encodeName(pasta.filePath(QStringLiteral("mudo.sock")));
  // It listens and takes nothing: the kernel queues the connection and the request.
  const int mudo = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(mudo, 0);
  sockaddr_un endereco{};
  endereco.sun_family = AF_UNIX;
  std::strncpy(endereco.sun_path, caminho.constData(), sizeof endereco.sun_path - 1);
  ASSERT_EQ(::bind(mudo, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco), 0);
  ASSERT_EQ(::listen(mudo, 8), 0);
  // Caught, without SA_RESTART: a wait it comes in returns EINTR.
  struct sigaction nada {
  }, antes{};
  nada.sa_handler = [](int) {};
  ASSERT_EQ(::sigaction(SIGUSR2, &nada, &antes), 0);
  cupsSetServer(caminho.constData());
  scheduler::setAnswerTime(std::chrono::milliseconds(kBound));
  std::atomic<bool> parar{false};
  QElapsedTimer relogio;
  relogio.start();
  std::thread sinais([&parar] {
    std::this_thread::sleep_for(std::chrono::milliseconds(kBound * 9 / 10));
    while (!parar) {
      const QStringList tarefas = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs);
      for (const QString& tarefa : tarefas) {
        if (const int tid = tarefa.toInt(); tid > 0 && tid != ::gettid())
          ::syscall(SYS_tgkill, ::getpid(), tid, SIGUSR2);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  const PrinterList lista = scheduler::destinations();
  const qint64 levou = relogio.elapsed();
  // No signal of this test's may outlive it: one still pending on a thread that a loaded
  // machine has not run yet would be taken under the disposition put back, which ends the
  // process in whatever test runs then. The signalling thread is joined first, so that every
  // signal it sent is delivered or pending; ignoring the signal then discards those pending on
  // every thread.
  parar = true;
  sinais.join();
  struct sigaction ignora {};
  ignora.sa_handler = SIG_IGN;
  const bool ignorado = ::sigaction(SIGUSR2, &ignora, nullptr) == 0;
  EXPECT_TRUE(ignorado);
  cupsSetServer(nullptr);
  scheduler::setAnswerTime(std::chrono::milliseconds(8000));
  EXPECT_TRUE(scheduler::waitForLeftConversations(std::chrono::seconds(10)));
  // Put back only once nothing of it is left; else it stays caught or ignored, harmless.
  const std::string pendente = pendentes(SIGUSR2);
  EXPECT_EQ(pendente, "") << "SIGUSR2 still pending";
  if (ignorado && pendente.empty()) ::sigaction(SIGUSR2, &antes, nullptr);
  ::close(mudo);
  EXPECT_EQ(lista.unreachable, scheduler::kNoAnswer);
  // Within the bound and a second; a signal taken for the scheduler's bytes held it to the
  // round's ceiling, eight bounds.
  EXPECT_LT(levou, kBound + 1000);
}

// A print server whose name no name server ever answers for is said at the bound and a second,
// as any silence: the lookup is the question's first phase. The read runs in user, network and
// mount namespaces of its own (unshare, as the user), where the resolver file names three
// loopback name servers that never answer, asked again every second for a quarter of a minute:
// the resolver's own clock wakes the conversation's thread meanwhile, which is no sign of the
// server. The process ends without waiting for the lookup it left.
TEST(SchedulerConversation, ANameNobodyResolvesIsSilence) {
  QString semEspacos;
  const QStringList namespaces = testtools::privateNamespaces(&semEspacos);
  if (namespaces.isEmpty()) GTEST_SKIP() << semEspacos.toStdString();
  ASSERT_TRUE(QDir().mkpath(QStringLiteral(PASTA_RESOLVEDOR)));
  const QString resolvedor = QStringLiteral(PASTA_RESOLVEDOR "/resolv.conf");
  QFile arquivo(resolvedor);
  ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
  arquivo.write(
      "nameserver 127.0.0.1\nnameserver 127.0.0.2\nnameserver 127.0.0.3\n"
      "options timeout:1 attempts:5\n");
  arquivo.close();
  constexpr int kLimite = 3000;
  QProcess consulta;
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert(QStringLiteral("ASAN_OPTIONS"), ambiente.value(QStringLiteral("ASAN_OPTIONS")) +
                                                      QStringLiteral(":detect_leaks=0"));
  consulta.setProcessEnvironment(ambiente);
  consulta.start(namespaces.front(),
                 namespaces.mid(1) + QStringList{QStringLiteral(RESOLVEDOR_MUDO), resolvedor,
                                                 QStringLiteral(CONSULTA_IMPRESSORAS),
                                                 QStringLiteral("impressoras.test:631"),
                                                 QString::number(kLimite)});
  // A guard against a wait for the resolver (minutes), not a measure.
  ASSERT_TRUE(consulta.waitForFinished(60000)) << "the read waited for the resolver";
  const QString erros = QString::fromUtf8(consulta.readAllStandardError());
  if (consulta.exitCode() == 77)
    GTEST_SKIP() << "the namespace could not be set up: " << erros.toStdString();
  ASSERT_EQ(consulta.exitCode(), 0) << erros.toStdString();
  const QStringList linhas = QString::fromUtf8(consulta.readAllStandardOutput()).split(u'\n');
  ASSERT_GE(linhas.size(), 2);
  const qint64 ms = linhas[0].toLongLong();
  EXPECT_EQ(linhas[1], scheduler::kNoAnswer);
  EXPECT_GE(ms, kLimite - 100);
  EXPECT_LT(ms, kLimite + 1000);
}

// The whole document written into the connection: on a local socket the scheduler has it to
// read; on a network one only once nothing of it is left on this side. Stopped with its end
// still here, the connection is reset when closed, so the rest never gets across later.
TEST(SchedulerConversation, TheEndOfADocumentStillHereIsNotWhole) {
  {
    SCOPED_TRACE("local socket");
    int par[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, par), 0);
    scheduler::Socket socket(par[0]);
    socket.document = true;
    ASSERT_EQ(::write(par[0], "documento", 9), 9);
    socket.documentWritten = true;
    socket.look();
    EXPECT_TRUE(socket.mayHaveWhole());
    socket.release();
    ::close(par[0]);
    ::close(par[1]);
  }
  {
    SCOPED_TRACE("network, taken whole");
    const ConexaoParada conexao;
    scheduler::Socket socket(conexao.cliente);
    socket.document = true;
    const qint64 escrito = conexao.enche();
    ASSERT_GT(escrito, 0);
    socket.documentWritten = true;
    socket.look();
    EXPECT_FALSE(socket.mayHaveWhole());
    // The reader takes it all.
    QByteArray lido(1 << 16, Qt::Uninitialized);
    for (qint64 total = 0; total < escrito;) {
      const ssize_t n = ::read(conexao.leitor, lido.data(), lido.size());
      if (n <= 0) break;
      total += n;
    }
    for (int i = 0; i < 100 && socket.held() > 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(socket.mayHaveWhole());
  }
  for (const bool escrito : {true, false}) {
    SCOPED_TRACE(escrito ? "network, stopped with its end here" : "network, cut in the middle");
    ConexaoParada conexao;
    scheduler::Socket socket(conexao.cliente);
    socket.document = true;
    ASSERT_GT(conexao.enche(), 0);
    socket.documentWritten = escrito;
    socket.cut();
    EXPECT_FALSE(socket.mayHaveWhole());
    // libcups closes its descriptor, the window its own: the reader meets a reset, not the
    // rest of the document and its end.
    socket.release();
    ::close(conexao.cliente);
    conexao.cliente = -1;
    QByteArray lido(1 << 16, Qt::Uninitialized);
    ssize_t n = 0;
    do {
      n = ::read(conexao.leitor, lido.data(), lido.size());
    } while (n > 0);
    EXPECT_EQ(n, -1);
    EXPECT_EQ(errno, ECONNRESET);
  }
}

// A connection's state is its own: the one a conversation makes after a document's (a
// cancel's, or libcups's own again inside a request) starts with nothing written, queued or
// taken, and shutting it down resets nothing, so what it still sends (the cancel) gets across.
TEST(SchedulerConversation, ANewConnectionStartsWithNothing) {
  ConexaoParada documento;
  ConexaoParada cancelamento;
  scheduler::Watch watch;
  watch.watchSocket(documento.cliente);
  const auto primeira = watch.socket();
  ASSERT_NE(primeira, nullptr);
  primeira->document = true;
  primeira->documentInSocket = documento.enche();
  primeira->look();
  primeira->documentWritten = true;
  watch.watchSocket(cancelamento.cliente);
  const auto segunda = watch.socket();
  ASSERT_NE(segunda, primeira);
  EXPECT_FALSE(segunda->document);
  EXPECT_EQ(segunda->documentInSocket, 0);
  EXPECT_FALSE(segunda->look());
  EXPECT_FALSE(segunda->mayHaveWhole());
  // More of the cancel's connection than its reader took yet.
  const qint64 escrito = cancelamento.enche();
  ASSERT_GT(escrito, 0);
  segunda->cut();
  // libcups closes its descriptor, the window its own: the connection ends as closed, not reset,
  // and what was sent on it gets across whole.
  watch.watchSocket(-1);
  segunda->release();
  ::close(cancelamento.cliente);
  cancelamento.cliente = -1;
  QByteArray lido(1 << 16, Qt::Uninitialized);
  qint64 total = 0;
  ssize_t n = 0;
  while ((n = ::read(cancelamento.leitor, lido.data(), lido.size())) > 0) total += n;
  EXPECT_EQ(n, 0);
  EXPECT_EQ(total, escrito);
}

// Every wait has a deadline on the clock: a conversation that never ends and is never silent
// (a cancel whose answer trickles) is given up at it; time marked as not counted (a document
// flowing, a question to the operator) spends none of it; and the window's thread sleeps
// meanwhile rather than spinning a core.
TEST(SchedulerConversation, EveryWaitEndsByItsDeadline) {
  static constexpr auto kPrazo = std::chrono::milliseconds(1500);
  {
    SCOPED_TRACE("a conversation that goes on for ever");
    rusage antes{};
    ::getrusage(RUSAGE_SELF, &antes);
    // Started before the wait's own clock, which starts with the Watch: a thread held up
    // between the two would otherwise take that time off what the test sees of the deadline.
    QElapsedTimer relogio;
    relogio.start();
    auto watch = std::make_shared<scheduler::Watch>();
    const bool terminou = scheduler::runWatched(
        watch,
        [watch] {
          while (!watch->abandoned) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        },
        {QStringLiteral("..."), false}, kPrazo);
    const qint64 levou = relogio.elapsed();
    rusage depois{};
    ::getrusage(RUSAGE_SELF, &depois);
    EXPECT_FALSE(terminou);
    EXPECT_TRUE(watch->abandoned);
    EXPECT_GE(levou, kPrazo.count());
    // Well before a second deadline: a guard against a wait that does not end, not a measure.
    EXPECT_LT(levou, 4 * kPrazo.count());
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000 + t.tv_usec / 1000; };
    const qint64 cpu =
        ms(depois.ru_utime) + ms(depois.ru_stime) - ms(antes.ru_utime) - ms(antes.ru_stime);
    // A core spinning would take about the whole wait.
    EXPECT_LT(cpu, levou / 4);
  }
  {
    SCOPED_TRACE("twice the deadline not counted, then an end");
    auto watch = std::make_shared<scheduler::Watch>();
    const bool terminou = scheduler::runWatched(
        watch,
        [watch] {
          const scheduler::Watch::Uncounted fluindo(*watch);
          std::this_thread::sleep_for(2 * kPrazo);
        },
        {QStringLiteral("..."), false}, kPrazo);
    EXPECT_TRUE(terminou);
  }
  EXPECT_TRUE(scheduler::waitForLeftConversations(std::chrono::seconds(30)));
}

// What the peer took of ours before it answered is no sign after the answer's first bytes, however
// late the window looks: on a local socket the window sees the take only at its next look, which
// on a loaded machine may come once libcups waits for the rest of the answer, and a sign then
// would void that whole wait, the silence said a bound late. Here the request is written and
// seen unread, the peer reads it and answers at once, the conversation sees the answer come, and
// the window looks again only 100 ms later: the peer is silent a bound after its answer. What it
// takes of ours after its answer is a sign as ever.
TEST(SchedulerConversation, ATakeSeenLateIsNoSignAfterTheAnswer) {
  constexpr qint64 kBound = 500;
  int par[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, par), 0);
  scheduler::Watch watch;
  watch.newQuestion(kBound);
  watch.watchSocket(par[0]);
  const QByteArray pedido(512, 'p');
  ASSERT_EQ(::write(par[0], pedido.constData(), pedido.size()), pedido.size());
  watch.look();
  char lido[1024];
  ASSERT_EQ(::read(par[1], lido, sizeof lido), pedido.size());
  ASSERT_EQ(::write(par[1], "HTTP/1.1 200", 12), 12);
  watch.peerSent();
  const qint64 resposta = watch.now();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  watch.look();
  while (watch.now() < resposta + kBound) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(watch.quiet()) << "a bound after the answer, at " << watch.now() << " ms";
  // What it takes after is a sign all the same.
  ASSERT_EQ(::write(par[0], pedido.constData(), pedido.size()), pedido.size());
  watch.look();
  ASSERT_EQ(::read(par[1], lido, sizeof lido), pedido.size());
  watch.look();
  EXPECT_FALSE(watch.quiet());
  watch.watchSocket(-1);
  ::close(par[0]);
  ::close(par[1]);
}

// A question answered within a moment shows no window of its own. What is guarded is a wait
// whose conversation ended within the moment on the wait's own clock: a round that a loaded
// machine made longer (its thread started late, its sleep overslept) says nothing of it, and
// another is run in its place.
TEST(SchedulerConversation, AShortWaitShowsNoWindow) {
  struct Janelas : QObject {
    bool eventFilter(QObject* alvo, QEvent* e) override {
      if (e->type() == QEvent::Show && alvo->objectName() == u"EsperaDoServicoDeImpressao") ++vezes;
      return false;
    }
    int vezes = 0;
  } janelas;
  qApp->installEventFilter(&janelas);
  // The conversation's end, well before the moment (400 ms): the rest is for its thread to say
  // it finished.
  constexpr qint64 kAntesDoMomento = 300;
  int curtas = 0;
  for (int i = 0; i < 50 && curtas < 3; ++i) {
    janelas.vezes = 0;
    auto watch = std::make_shared<scheduler::Watch>();
    auto fim = std::make_shared<std::atomic<qint64>>(-1);
    EXPECT_TRUE(scheduler::runWatched(
        watch,
        [watch, fim] {
          std::this_thread::sleep_for(std::chrono::milliseconds(150));
          *fim = watch->now();
        },
        {QStringLiteral("..."), true}, std::chrono::seconds(30)));
    if (*fim >= kAntesDoMomento) continue;
    ++curtas;
    EXPECT_EQ(janelas.vezes, 0) << "a wait that ended at " << *fim << " ms";
  }
  qApp->removeEventFilter(&janelas);
  EXPECT_EQ(curtas, 3);
}

// What the operator is told of a hand-over cut short, by what became of its job: one none of
// whose document reached the scheduler printed nothing, whatever its cancel; one that may have
// had it whole was cancelled (the scheduler confirmed it), may have printed (it refused, in its
// words), or may still print (no answer); the operator's own Cancelar says first that it was
// asked, never that the scheduler did not answer.
TEST(SchedulerConversation, WhatBecameOfTheJobIsSaid) {
  using scheduler::CancelAnswer;
  const QString semResposta = scheduler::kNoAnswer;
  const struct {
    const char* caso;
    bool operador;
    bool podeImprimir;
    CancelAnswer cancelamento;
    QString motivo;
  } casos[] = {
      {"silence before the whole document, cancel confirmed",
       false,
       false,
       {CancelAnswer::Confirmed, {}},
       semResposta},
      {"silence before the whole document, no answer to the cancel", false, false, {}, semResposta},
      {"Cancelar before the whole document, no answer to the cancel",
       true,
       false,
       {},
       scheduler::kCancelled},
      {"silence after the whole document, cancel confirmed",
       false,
       true,
       {CancelAnswer::Confirmed, {}},
       "o serviço de impressão (CUPS) não respondeu; o trabalho 7 foi cancelado e nada foi "
       "impresso"},
      {"silence after the whole document, cancel refused",
       false,
       true,
       {CancelAnswer::Refused, "Job #7 is already completed - can't cancel."},
       "o serviço de impressão (CUPS) não respondeu; o cancelamento do trabalho 7 foi "
       "recusado, e ele pode ter sido impresso: Job #7 is already completed - can't cancel"},
      {"silence after the whole document, no answer to the cancel",
       false,
       true,
       {},
       "o serviço de impressão (CUPS) não respondeu; o trabalho 7 ainda pode ser impresso "
       "quando ele voltar a responder"},
      {"Cancelar after the whole document, cancel confirmed",
       true,
       true,
       {CancelAnswer::Confirmed, {}},
       "a impressão foi cancelada; o trabalho 7 foi cancelado no serviço de impressão (CUPS)"},
      {"Cancelar after the whole document, cancel refused",
       true,
       true,
       {CancelAnswer::Refused, "Job #7 is already completed - can't cancel."},
       "o cancelamento foi pedido, mas o serviço de impressão (CUPS) o recusou, e o trabalho 7 "
       "pode ter sido impresso: Job #7 is already completed - can't cancel"},
      {"Cancelar after the whole document, no answer to the cancel",
       true,
       true,
       {},
       "o cancelamento foi pedido, mas o serviço de impressão (CUPS) não o confirmou; o "
       "trabalho 7 ainda pode ser impresso quando ele voltar a responder"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    const QString antes = caso.operador && !caso.podeImprimir ? scheduler::kCancelled : semResposta;
    EXPECT_EQ(
        scheduler::cutShortReason(antes, caso.operador, caso.podeImprimir, 7, caso.cancelamento),
        caso.motivo);
  }
}

// The program's end: with every conversation over, main returns its code; with one that
// cannot be ended, the process ends with that code all the same, within the limit, and
// without destroying anything static under the conversation.
TEST(SchedulerConversationDeathTest, TheProgramEndsWithItsCode) {
  EXPECT_EQ(scheduler::endOfProgram(5), 5);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        struct Estatico {
          ~Estatico() { std::fputs("destruído sob a conversa\n", stderr); }
        };
        static Estatico estatico;
        auto watch = std::make_shared<scheduler::Watch>();
        // A conversation that pays no heed to being abandoned.
        scheduler::runWatched(
            watch, [] { std::this_thread::sleep_for(std::chrono::seconds(30)); },
            {QStringLiteral("..."), false}, std::chrono::milliseconds(100));
        std::exit(scheduler::endOfProgram(7));
      },
      testing::ExitedWithCode(7), testing::Not(testing::HasSubstr("destruído")));
}

}  // namespace
