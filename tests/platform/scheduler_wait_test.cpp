// The window's side of a wait on the print scheduler, with conversations of the test's own on
// real sockets: a failure nobody expected, a question asked over the wait, silence as libcups's
// count decides it, a connection libcups lets go of, the end of a document still on this side,
// and the program's end.

#include "platform/scheduler_wait.h"
#include "platform/print_scheduler.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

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

// Whether the scheduler has been silent for the bound (8 s here): a whole bound in which the
// conversation's thread, which talks to it alone, never ran (it reads every byte as it comes)
// and the peer took nothing of a document still going out to it. An answer's head followed by
// nothing is silence a bound after the head, not two; a trickle, or a document a slow reader
// is still taking, is none.
TEST(SchedulerConversation, SilenceIsSaidAtTheBound) {
  constexpr qint64 kBound = 8000;
  const struct {
    const char* caso;
    qint64 agora;
    qint64 rodou;  // when the conversation's thread last ran
    qint64 tomou;  // when the peer last took some of a document; -1: never
    bool silencio;
  } casos[] = {
      {"a head read at 6 ms, then nothing, at the bound after it", 8006, 6, -1, true},
      {"the same, a moment before", 7900, 6, -1, false},
      {"a head followed by more than the bound: one count", 17000, 6, -1, true},
      {"a trickle: a byte read 300 ms ago", 30000, 29700, -1, false},
      {"a document a slow reader took of 50 ms ago", 30000, 0, 29950, false},
      {"the drain ended within the bound", 30000, 22000, 22100, false},
      {"and a bound after the drain", 30100, 22000, 22100, true},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    EXPECT_EQ(scheduler::silentFor(caso.agora, caso.rodou, caso.tomou, kBound), caso.silencio);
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

// Silence as the window sees it on a real connection, the conversation waiting on it as libcups
// does (asleep in poll() until something comes): a peer trickling a byte every 0.4 of the bound
// for three bounds is no silence; one that sends nothing is given up at the bound, and so is one
// whose connection the conversation let go of and is connecting again (asleep too).
TEST(SchedulerConversation, SilenceIsAConversationAsleep) {
  constexpr qint64 kLimite = 600;
  const struct {
    const char* caso;
    int pingos;     // bytes the peer sends, 0.4 of the bound apart
    bool terminou;  // the conversation ends by itself (not given up)
  } casos[] = {
      {"a trickling peer", 8, true},
      {"a silent peer", 0, false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    int par[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, par), 0);
    auto watch = std::make_shared<scheduler::Watch>();
    const int pingos = caso.pingos;
    const int escrita = par[1];
    std::thread outroLado([escrita, pingos] {
      for (int i = 0; i < pingos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kLimite * 4 / 10));
        if (::send(escrita, "x", 1, MSG_NOSIGNAL) != 1) return;
      }
    });
    QElapsedTimer relogio;
    relogio.start();
    const int leitura = par[0];
    const bool terminou = scheduler::runWatched(
        watch,
        [watch, leitura, pingos] {
          watch->setBound(kLimite);
          watch->watchSocket(leitura);
          // As libcups reads: asleep until a byte comes (or the window shuts the connection).
          for (int lidos = 0; pingos == 0 || lidos < pingos;) {
            pollfd espera{leitura, POLLIN, 0};
            if (::poll(&espera, 1, -1) != 1) break;
            char c = 0;
            if (::recv(leitura, &c, 1, 0) != 1) break;
            ++lidos;
          }
          watch->watchSocket(-1);
        },
        {QStringLiteral("..."), false}, std::chrono::seconds(60));
    const qint64 levou = relogio.elapsed();
    outroLado.join();
    EXPECT_EQ(terminou, caso.terminou);
    if (!caso.terminou) {
      EXPECT_GE(levou, kLimite);
      // A guard against a wait without end, not a measure.
      EXPECT_LT(levou, 10 * kLimite);
    }
    EXPECT_TRUE(scheduler::waitForLeftConversations(std::chrono::seconds(30)));
    ::close(par[0]);
    ::close(par[1]);
  }
}

// A loopback TCP connection whose reader takes nothing more, its receive buffer small.
struct ConexaoParada {
  ConexaoParada() {
    const int ouvinte = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int pequeno = 4096;
    ::setsockopt(ouvinte, SOL_SOCKET, SO_RCVBUF, &pequeno, sizeof pequeno);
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
    socket.look(0);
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
    socket.look(0);
    EXPECT_FALSE(socket.mayHaveWhole());
    // The reader takes it all.
    QByteArray lido(1 << 16, Qt::Uninitialized);
    for (qint64 total = 0; total < escrito;) {
      const ssize_t n = ::read(conexao.leitor, lido.data(), lido.size());
      if (n <= 0) break;
      total += n;
    }
    for (int i = 0; i < 100 && socket.look(0) > 0; ++i)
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
  primeira->look(0);
  primeira->look(50);
  primeira->documentWritten = true;
  watch.watchSocket(cancelamento.cliente);
  const auto segunda = watch.socket();
  ASSERT_NE(segunda, primeira);
  EXPECT_FALSE(segunda->document);
  EXPECT_EQ(segunda->documentInSocket, 0);
  EXPECT_EQ(segunda->takenAt(), -1);
  segunda->look(100);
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

// What the peer takes of a request is no sign of life: only a document's bytes taken are.
TEST(SchedulerConversation, OnlyADocumentsBytesTakenCount) {
  for (const bool documento : {false, true}) {
    SCOPED_TRACE(documento ? "a document" : "a request");
    const ConexaoParada conexao;
    scheduler::Socket socket(conexao.cliente);
    socket.document = documento;
    ASSERT_GT(conexao.enche(), 0);
    socket.look(0);
    char lido[4096];
    ASSERT_GT(::read(conexao.leitor, lido, sizeof lido), 0);
    for (int i = 1; i < 100 && socket.takenAt() < 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      socket.look(i * 10);
      if (!documento && i >= 20) break;
    }
    EXPECT_EQ(socket.takenAt() >= 0, documento);
  }
}

// Every wait has a deadline on the clock: a conversation that never ends and is never silent
// (a cancel whose answer trickles) is given up at it; time marked as not counted (a document
// flowing, a question to the operator) spends none of it; and the window's thread sleeps
// meanwhile rather than spinning a core.
TEST(SchedulerConversation, EveryWaitEndsByItsDeadline) {
  static constexpr auto kPrazo = std::chrono::milliseconds(1500);
  {
    SCOPED_TRACE("a conversation that goes on for ever");
    auto watch = std::make_shared<scheduler::Watch>();
    rusage antes{};
    ::getrusage(RUSAGE_SELF, &antes);
    QElapsedTimer relogio;
    relogio.start();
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

// A question answered within a moment shows no window of its own.
TEST(SchedulerConversation, AShortWaitShowsNoWindow) {
  struct Janelas : QObject {
    bool eventFilter(QObject* alvo, QEvent* e) override {
      if (e->type() == QEvent::Show && alvo->objectName() == u"EsperaDoServicoDeImpressao") ++vezes;
      return false;
    }
    int vezes = 0;
  } janelas;
  qApp->installEventFilter(&janelas);
  for (int i = 0; i < 3; ++i) {
    auto watch = std::make_shared<scheduler::Watch>();
    EXPECT_TRUE(scheduler::runWatched(
        watch, [] { std::this_thread::sleep_for(std::chrono::milliseconds(150)); },
        {QStringLiteral("..."), true}, std::chrono::seconds(30)));
  }
  qApp->removeEventFilter(&janelas);
  EXPECT_EQ(janelas.vezes, 0);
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
