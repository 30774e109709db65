// A handler that throws, reached by the operator's input on a shown window through each of
// the ways the windows attach handlers: the window keeps running, the failure is written to
// standard error and the operator sees it once.

#include "platform/controls.h"
#include "platform/error.h"
#include "platform/forms.h"
#include "platform/messages.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// Warnings gathered by guarda_avisos while it is installed; each row clears them just before its
// input, so only what the failure writes is searched for the expected line.
QStringList avisos;

// Keeps only warning-level output, so the failure line each row expects must be written as a Qt
// warning to be found.
void guarda_avisos(QtMsgType tipo, const QMessageLogContext&, const QString& texto) {
  if (tipo == QtWarningMsg) avisos.append(texto);
}

// Several rounds of the event loop, so that events posted while others are handled (focus changes,
// the list's popup, the message to the operator) are delivered before the checks.
void processa() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// What each row throws.
void lanca_runtime() { throw std::runtime_error("disco cheio"); }
// The row expects the number, source and description joined by " - " on standard error, and only
// the description in the operator's message.
void lanca_app_error() { throw AppError(53, "Teste", "Arquivo não encontrado."); }
// An int, not derived from std::exception, so this row follows the path for failures of unknown
// type.
void lanca_desconhecido() { throw 42; }

// Every control has janela as its parent, so the QWidget owns and frees them; janela is declared
// first so it exists when the member initialisers create the children.
struct Janela {
  QWidget janela;
  QLineEdit* caixa = new QLineEdit(&janela);
  QLineEdit* outra = new QLineEdit(&janela);
  QLabel* rotulo = new QLabel(QStringLiteral("rótulo"), &janela);
  QComboBox* lista = nullptr;

  // Only the list row passes a throwing routine here; the other rows pass an empty function.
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
    // Input sent before the window is active could miss its target, so the test waits for
    // activation.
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
    // The list row is found by its text; it is the only row whose handler goes to the Janela
    // constructor instead of through liga.
    const bool lista = std::string(caso.via) == "a list's opening";
    RecordingMessageService mensagens;
    setMessageService(&mensagens);
    const QtMessageHandler antes = qInstallMessageHandler(guarda_avisos);
    Janela j(lista ? std::function<void()>(caso.lanca) : std::function<void()>());
    caso.liga(j, caso.lanca);
    j.mostra();
    // Showing and focusing the window must raise no message, so the single message counted after
    // the input comes from the input alone.
    ASSERT_TRUE(mensagens.messages().empty()) << mensagens.texts().join('|').toStdString();
    avisos.clear();
    caso.aciona(j);
    processa();
    // The hooks are put back before any ASSERT below can leave the loop body early.
    qInstallMessageHandler(antes);
    setMessageService(nullptr);

    // Exactly one message: the failure reaches the operator once, not once per layer that sees it.
    ASSERT_EQ(mensagens.messages().size(), 1u) << mensagens.texts().join('|').toStdString();
    EXPECT_EQ(mensagens.messages().front().text, QString::fromUtf8(caso.mensagem));
    EXPECT_EQ(mensagens.messages().front().icon, MsgIcon::Critical);
    EXPECT_TRUE(avisos.contains(QString::fromUtf8(caso.linha))) << avisos.join('|').toStdString();
    EXPECT_TRUE(j.janela.isVisible());
    // The list still drops down after its routine failed.
    if (lista) {
      EXPECT_TRUE(j.lista->view()->isVisible());
      // Closes the drop-down opened by the click before the window is destroyed at the end of the
      // iteration.
      j.lista->hidePopup();
    }
  }
}

}  // namespace
