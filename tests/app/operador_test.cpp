// The main window as an operator meets it on a real keyboard: the focus at start, text that
// an input method commits, pasting, Enter on a button, captions, and printing with no printer.

#include "janela_teste.h"

#include "settings_ui/janelas_configuracao.h"

#include "labels/module1.h"
#include "platform/error.h"
#include "platform/forms.h"

#include "tests/support/captions.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QTest>

#include <functional>
#include <stdexcept>

namespace {

class Operador : public JanelaTeste {
 protected:
  void SetUp() override {
    JanelaTeste::SetUp();
    escreve_figuras();
  }

  // Text committed by the input method, as a dead key or compose sequence delivers it.
  static void compoe(QWidget* caixa, const QString& texto) {
    for (const QChar ch : texto) {
      QInputMethodEvent composto(QStringLiteral("\u00b4"), {});
      QApplication::sendEvent(caixa, &composto);
      QInputMethodEvent confirmado;
      confirmado.setCommitString(QString(ch));
      QApplication::sendEvent(caixa, &confirmado);
    }
    processa();
  }
};

TEST_F(Operador, NoInicioOPedidoSalvoVemSelecionadoEODigitadoOSubstitui) {
  pasta_.writeLines(kArquivoIni, {"[Config]", "arquivo=1400050831"});
  escreve_pedido("1400050832 FRENTE.txt", {"LOJA", "1;AZUL;37;1;BOTA;789;1111111000;23;A;N;;0"});
  abre();
  QLineEdit* pedido = c().txtarquivo;
  ASSERT_TRUE(pedido->hasFocus());
  EXPECT_EQ(pedido->palette().color(QPalette::Base), kAmareloFoco);
  EXPECT_EQ(pedido->selectedText(), "1400050831");
  digita(pedido, "1400050832");
  tecla(pedido, Qt::Key_Return);
  EXPECT_EQ(pedido->text(), "1400050832");
  EXPECT_TRUE(mensagens_.messages().empty()) << mensagens_.texts().join('|').toStdString();
  EXPECT_EQ(c().cmb_referencia->count(), 1);
}

TEST_F(Operador, AtivarDeNovoAJanelaNaoERecebimentoDeFoco) {
  abre();
  QLineEdit* pedido = c().txtarquivo;
  pedido->setText("123");
  pedido->deselect();
  // Another window takes the activation and gives it back: no got-focus, no lost-focus.
  QWidget outra;
  outra.show();
  outra.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&outra));
  EXPECT_EQ(pedido->palette().color(QPalette::Base), kAmareloFoco);
  outra.hide();
  janela().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&janela()));
  processa();
  EXPECT_TRUE(pedido->hasFocus());
  EXPECT_EQ(pedido->selectedText(), "");
}

TEST_F(Operador, TextoDoMetodoDeEntradaSegueAsRegrasDasTeclas) {
  abre();
  c().Frame2->show();
  struct Caso {
    const char* nome;
    QLineEdit* Controles::*caixa;
    QString composto;
    QString depois;
  } casos[] = {
      {"capitals", &Controles::txtcliente, "éãç", "ÉÃÇ"},
      {"capitals: no capital outside Windows-1252", &Controles::txtcliente, "µÿ", "µŸ"},
      {"quantity: no letters", &Controles::TXTOCULTAS, "éãç", ""},
      {"quantity: digits pass", &Controles::TXTOCULTAS, "12", "12"},
      {"amount: no letters", &Controles::txtlote, "é1", "1"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    QLineEdit* caixa = c().*caso.caixa;
    foca(caixa);
    caixa->clear();
    compoe(caixa, caso.composto);
    EXPECT_EQ(caixa->text(), caso.depois);
  }
}

TEST_F(Operador, CaixaDeQuantidadeNaoAceitaColar) {
  abre();
  QApplication::clipboard()->setText("99abc");
  QLineEdit* ocultas = c().TXTOCULTAS;
  foca(ocultas);
  ocultas->setText("12");
  ocultas->end(false);
  tecla(ocultas, Qt::Key_Insert, Qt::ShiftModifier);
  tecla(ocultas, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(ocultas->text(), "12");
  EXPECT_EQ(ocultas->contextMenuPolicy(), Qt::NoContextMenu);
  EXPECT_FALSE(ocultas->acceptDrops());
  // A capitals box still pastes, as the rules leave it.
  foca(c().txtcliente);
  c().txtcliente->clear();
  tecla(c().txtcliente, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(c().txtcliente->text(), "99abc");
}

// Needs a window system with a selection to paste (X11): the test command runs it again
// under Xvfb; offscreen it is skipped.
TEST_F(Operador, CaixaDeQuantidadeNaoAceitaOBotaoDoMeio) {
  QClipboard* area = QApplication::clipboard();
  if (!area->supportsSelection()) GTEST_SKIP() << "no selection to paste on this platform";
  abre();
  area->setText("99abc", QClipboard::Selection);
  QLineEdit* ocultas = c().TXTOCULTAS;
  foca(ocultas);
  ocultas->setText("12");
  QTest::mouseClick(ocultas, Qt::MiddleButton, Qt::NoModifier, ocultas->rect().center());
  processa();
  EXPECT_EQ(ocultas->text(), "12");
  // The capitals box takes the selection, so the paste did reach the window.
  c().Frame2->show();
  c().txtcliente->clear();
  QTest::mouseClick(c().txtcliente, Qt::MiddleButton, Qt::NoModifier,
                    c().txtcliente->rect().center());
  processa();
  EXPECT_EQ(c().txtcliente->text(), "99abc");
}

TEST_F(Operador, SemImpressoraInstaladaImprimirAvisaUmaVez) {
  define_impressoras({}, std::nullopt);
  abre();
  mensagens_.clear();
  c().cmd_printacessorio->setFocus(Qt::TabFocusReason);
  tecla(c().cmd_printacessorio, Qt::Key_Return);
  ASSERT_EQ(mensagens_.messages().size(), 1u) << mensagens_.texts().join('|').toStdString();
  const RecordedMessage& m = mensagens_.messages().front();
  EXPECT_EQ(m.text,
            "Nenhuma impressora instalada. Instale a impressora de etiquetas e tente novamente.");
  EXPECT_EQ(m.icon, MsgIcon::Exclamation);
  EXPECT_EQ(m.title, "ATENÇÃO!!!");
  EXPECT_EQ(m.buttons, MsgButtons::Ok);
}

// Whatever a button's handler throws leaves the window running, is written to standard error,
// where a report from the field can show it, and is said to the operator once.
QStringList avisos;

TEST_F(Operador, UmaFalhaDoBotaoVaiParaOErroPadraoEParaOOperadorEAJanelaSegue) {
  const struct {
    const char* porque;
    std::function<void()> lanca;
    QString aviso;
    QString mensagem;
  } casos[] = {
      {"an error of the program",
       [] { throw AppError(1012, "Bar 39", "An Invalid Character Found in Bar Text"); },
       "Falha não tratada: 1012 - Bar 39 - An Invalid Character Found in Bar Text",
       "Ocorreu um erro inesperado: An Invalid Character Found in Bar Text. A operação não foi "
       "concluída."},
      {"a library's error", [] { throw std::runtime_error("disco cheio"); },
       "Falha não tratada: disco cheio",
       "Ocorreu um erro inesperado: disco cheio. A operação não foi concluída."},
      {"anything else", [] { throw 7; }, "Falha não tratada de tipo desconhecido",
       "Ocorreu um erro inesperado: falha de tipo desconhecido. A operação não foi concluída."},
  };
  abre();
  const QtMessageHandler anterior =
      qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext&, const QString& texto) {
        if (tipo == QtWarningMsg && texto.startsWith(u"Falha")) avisos << texto;
      });
  for (const auto& c : casos) {
    SCOPED_TRACE(c.porque);
    avisos.clear();
    mensagens_.clear();
    janela().defineImpressao(c.lanca);
    foca(this->c().cmd_printacessorio);
    tecla(this->c().cmd_printacessorio, Qt::Key_Return);
    EXPECT_EQ(avisos, QStringList{c.aviso});
    // Said once, as a failure.
    ASSERT_EQ(mensagens_.messages().size(), 1u) << mensagens_.texts().join('|').toStdString();
    EXPECT_EQ(mensagens_.messages().front().text, c.mensagem);
    EXPECT_EQ(mensagens_.messages().front().icon, MsgIcon::Critical);
    EXPECT_TRUE(janela().isVisible());
  }
  qInstallMessageHandler(anterior);
}

TEST_F(Operador, EnterNumBotaoComFocoOPressiona) {
  abre();
  bool sair = false;
  QObject::connect(c().cmd_parametro, &QPushButton::clicked, [&sair] { sair = true; });
  foca(c().cmd_parametro);
  tecla(c().cmd_parametro, Qt::Key_Return);
  EXPECT_TRUE(sair);
  EXPECT_TRUE(windows::isOpen(kJanelaParametroImpressora));
}

TEST_F(Operador, TodasAsLegendasCabemInteiras) {
  abre();
  const QStringList cortadas = testtools::cutCaptions(&janela(), testtools::ButtonText::Wraps);
  EXPECT_TRUE(cortadas.isEmpty()) << cortadas.join('\n').toStdString();
}

}  // namespace
