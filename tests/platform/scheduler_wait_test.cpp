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

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <functional>
#include <stdexcept>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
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
    EXPECT_EQ(scheduler::runWatched(watch, caso.conversa, {QStringLiteral("..."), false}),
              caso.correu);
    EXPECT_EQ(watch->threw, !caso.correu);
    EXPECT_TRUE(scheduler::waitForLeftConversations(std::chrono::seconds(30)));
  }
}

// A conversation the window gave up on that goes on alone, on a connection it made again (as
// libcups does inside a request), is stopped and joined at the program's end, within the
// limit: its new connection is shut down too.
TEST(SchedulerConversation, EndedAtTheProgramsEnd) {
  scheduler::newRound();
  scheduler::setRoundTime(std::chrono::milliseconds(300));
  auto watch = std::make_shared<scheduler::Watch>();
  auto leituras = std::make_shared<std::atomic<int>>(0);
  const bool terminou =
      scheduler::runWatched(watch,
                            [watch, leituras] {
                              for (int i = 0; i < 2; ++i) {
                                int par[2];
                                if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, par) != 0)
                                  return;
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
                            {QStringLiteral("..."), false});
  scheduler::setRoundTime(std::chrono::milliseconds(0));
  EXPECT_FALSE(terminou);
  EXPECT_TRUE(scheduler::endConversations(std::chrono::seconds(10)));
  EXPECT_EQ(leituras->load(), 2);
}

// What libcups's count of silence decides once a wait on the connection has had nothing for
// the bound (8 s here): the wait goes on only when the peer took some of a document still
// draining towards it within that bound. Whatever moved before the wait is none of its own, so
// a scheduler that answers a head and then nothing, or goes silent after a flow, is said at
// the bound and not at twice it.
TEST(SchedulerConversation, SilenceIsSaidAtTheBound) {
  constexpr qint64 kBound = 8000;
  const struct {
    const char* caso;
    qint64 desdeQueTomou;  // ms since the peer last took bytes; -1: never on this connection
    bool continua;
  } casos[] = {
      {"an answer's head, then nothing: nothing was ever to be taken", -1, false},
      {"a new connection: nothing of it taken yet", -1, false},
      {"a document draining to a slow reader, taken a moment ago", 50, true},
      {"the drain ended within the bound", kBound - 100, true},
      {"silence after a flow that ended as the wait began", kBound, false},
      {"silence after a flow that ended before the wait began", kBound + 9000, false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    EXPECT_EQ(scheduler::peerStillTaking(caso.desdeQueTomou, kBound), caso.continua);
  }
}

// A question the conversation asks once the wait's window shows (a password) comes up over
// the wait: the wait's window steps aside while it is open and comes back after, the operator
// types the answer a second later (past the round's ceiling, which does not count it) and
// presses Return, and the conversation gets what was typed.
TEST(SchedulerConversation, AQuestionIsAnsweredOverTheWait) {
  scheduler::newRound();
  scheduler::setRoundTime(std::chrono::milliseconds(1600));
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
      {QStringLiteral("..."), false});
  olho.stop();
  scheduler::setRoundTime(std::chrono::milliseconds(0));
  EXPECT_TRUE(terminou);
  EXPECT_TRUE(desde.isValid());
  EXPECT_FALSE(coberta);
  EXPECT_TRUE(esperaDepois);
  EXPECT_EQ(*resposta, QStringLiteral("senha"));
  EXPECT_TRUE(scheduler::waitForLeftConversations(std::chrono::seconds(30)));
}

// A connection libcups lets go of (closes, to make it again inside a request) with no new
// one known is silence once it has lasted the bound, though libcups's own count never runs
// out meanwhile: the window stops waiting then, long before the round's ceiling.
TEST(SchedulerConversation, AConnectionLetGoOfIsSilence) {
  scheduler::newRound();
  scheduler::setAnswerTime(std::chrono::milliseconds(500));
  scheduler::setRoundTime(std::chrono::seconds(60));
  auto watch = std::make_shared<scheduler::Watch>();
  const bool terminou =
      scheduler::runWatched(watch,
                            [watch] {
                              int par[2];
                              if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, par) != 0)
                                return;
                              watch->watchSocket(par[0]);
                              // libcups closes its descriptor and is busy connecting again, for
                              // longer than the bound.
                              ::close(par[0]);
                              ::close(par[1]);
                              for (int i = 0; i < 200 && !watch->abandoned; ++i)
                                std::this_thread::sleep_for(std::chrono::milliseconds(25));
                              watch->watchSocket(-1);
                            },
                            {QStringLiteral("..."), false});
  scheduler::setAnswerTime(std::chrono::milliseconds(8000));
  scheduler::setRoundTime(std::chrono::milliseconds(0));
  EXPECT_FALSE(terminou);
  EXPECT_TRUE(watch->abandoned);
  EXPECT_TRUE(scheduler::waitForLeftConversations(std::chrono::seconds(30)));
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
    scheduler::Watch watch;
    watch.watchSocket(par[0]);
    ASSERT_EQ(::write(par[0], "documento", 9), 9);
    watch.documentWritten = true;
    watch.sample();
    EXPECT_TRUE(watch.mayHaveWhole);
    watch.watchSocket(-1);
    ::close(par[0]);
    ::close(par[1]);
  }
  {
    SCOPED_TRACE("network, taken whole");
    const ConexaoParada conexao;
    scheduler::Watch watch;
    watch.watchSocket(conexao.cliente);
    const qint64 escrito = conexao.enche();
    ASSERT_GT(escrito, 0);
    watch.documentWritten = true;
    watch.sample();
    EXPECT_FALSE(watch.mayHaveWhole);
    // The reader takes it all.
    QByteArray lido(1 << 16, Qt::Uninitialized);
    for (qint64 total = 0; total < escrito;) {
      const ssize_t n = ::read(conexao.leitor, lido.data(), lido.size());
      if (n <= 0) break;
      total += n;
    }
    for (int i = 0; i < 100 && watch.sample() > 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(watch.mayHaveWhole);
    watch.watchSocket(-1);
  }
  {
    SCOPED_TRACE("network, stopped with its end here");
    ConexaoParada conexao;
    scheduler::Watch watch;
    watch.watchSocket(conexao.cliente);
    ASSERT_GT(conexao.enche(), 0);
    watch.documentWritten = true;
    watch.shutdownSocket();
    EXPECT_FALSE(watch.mayHaveWhole);
    // libcups closes its descriptor, the window its own: the reader meets a reset, not the
    // rest of the document and its end.
    watch.watchSocket(-1);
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

}  // namespace
