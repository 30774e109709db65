// A handler that throws, reached by the operator's input on a shown window through each of
// the ways the windows attach handlers: the window keeps running, the failure is written to
// standard error and the operator sees it once.

#include "platform/controls.h"
#include "platform/error.h"
#include "platform/forms.h"
#include "platform/messages.h"
#include "platform/print_scheduler.h"
#include "platform/scheduler_wait.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>

#include <sys/socket.h>
#include <unistd.h>

namespace {

QStringList avisos;

void guarda_avisos(QtMsgType tipo, const QMessageLogContext&, const QString& texto) {
  if (tipo == QtWarningMsg) avisos.append(texto);
}

void processa() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// What each row throws.
void lanca_runtime() { throw std::runtime_error("disco cheio"); }
void lanca_app_error() { throw AppError(53, "Teste", "Arquivo não encontrado."); }
void lanca_desconhecido() { throw 42; }

struct Janela {
  QWidget janela;
  QLineEdit* caixa = new QLineEdit(&janela);
  QLineEdit* outra = new QLineEdit(&janela);
  QLabel* rotulo = new QLabel(QStringLiteral("rótulo"), &janela);
  QComboBox* lista = nullptr;

  explicit Janela(const std::function<void()>& aoAbrir) {
    lista = controls::list(&janela, QStringLiteral("lista"), QRect(0, 60, 120, 24), aoAbrir);
    lista->addItems({"A", "B"});
    caixa->setGeometry(0, 0, 120, 24);
    outra->setGeometry(0, 30, 120, 24);
    rotulo->setGeometry(130, 0, 120, 24);
  }
  void mostra() {
    // The window opens with the focus where no row's handler watches.
    outra->setFocus();
    janela.show();
    janela.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&janela));
    outra->setFocus(Qt::MouseFocusReason);
    processa();
  }
};

TEST(Handlers, AFailureNobodyExpectedReachesTheOperatorOnceAndTheWindowGoesOn) {
  struct Caso {
    const char* via;
    void (*lanca)();
    // Attaches the throwing handler (or, for the list, nothing: its opening routine throws).
    std::function<void(Janela&, void (*)())> liga;
    // The operator's input that runs it.
    std::function<void(Janela&)> aciona;
    const char* mensagem;
    const char* linha;
  } casos[] = {
      {"an event handler (a double click on a caption)", lanca_runtime,
       [](Janela& j, void (*f)()) {
         onEvent(j.rotulo, QEvent::MouseButtonDblClick, [f](QEvent*) {
           f();
           return true;
         });
       },
       [](Janela& j) { QTest::mouseDClick(j.rotulo, Qt::LeftButton); },
       "Ocorreu um erro inesperado: disco cheio. A operação não foi concluída.",
       "Falha não tratada: disco cheio"},
      {"a got-focus handler", lanca_app_error,
       [](Janela& j, void (*f)()) { FocusEvents::watch(j.caixa, f, {}); },
       [](Janela& j) { QTest::mouseClick(j.caixa, Qt::LeftButton); },
       "Ocorreu um erro inesperado: Arquivo não encontrado. A operação não foi concluída.",
       "Falha não tratada: 53 - Teste - Arquivo não encontrado."},
      {"the key preview", lanca_desconhecido,
       [](Janela& j, void (*f)()) { new KeyPreview(&j.janela, [f](QKeyEvent*) { f(); }); },
       [](Janela& j) { QTest::keyClick(j.outra, Qt::Key_A); },
       "Ocorreu um erro inesperado: falha de tipo desconhecido. A operação não foi concluída.",
       "Falha não tratada de tipo desconhecido"},
      {"a list's opening", lanca_runtime, [](Janela&, void (*)()) {},
       [](Janela& j) { QTest::mouseClick(j.lista, Qt::LeftButton); },
       "Ocorreu um erro inesperado: disco cheio. A operação não foi concluída.",
       "Falha não tratada: disco cheio"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.via);
    const bool lista = std::string(caso.via) == "a list's opening";
    RecordingMessageService mensagens;
    setMessageService(&mensagens);
    const QtMessageHandler antes = qInstallMessageHandler(guarda_avisos);
    Janela j(lista ? std::function<void()>(caso.lanca) : std::function<void()>());
    caso.liga(j, caso.lanca);
    j.mostra();
    ASSERT_TRUE(mensagens.messages().empty()) << mensagens.texts().join('|').toStdString();
    avisos.clear();
    caso.aciona(j);
    processa();
    qInstallMessageHandler(antes);
    setMessageService(nullptr);

    ASSERT_EQ(mensagens.messages().size(), 1u) << mensagens.texts().join('|').toStdString();
    EXPECT_EQ(mensagens.messages().front().text, QString::fromUtf8(caso.mensagem));
    EXPECT_EQ(mensagens.messages().front().icon, MsgIcon::Critical);
    EXPECT_TRUE(avisos.contains(QString::fromUtf8(caso.linha))) << avisos.join('|').toStdString();
    EXPECT_TRUE(j.janela.isVisible());
    // The list still drops down after its routine failed.
    if (lista) {
      EXPECT_TRUE(j.lista->view()->isVisible());
      j.lista->hidePopup();
    }
  }
}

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

}  // namespace
