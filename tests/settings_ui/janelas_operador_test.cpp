// The printer-parameter, calibration and folder windows as an operator meets them: the first
// box ready to be typed over when a window opens, captions shown whole in the windows' font,
// Enter on a button, and Qt's own texts in Portuguese.

#include "settings_ui/janelas_configuracao.h"

#include "janela_fixture.h"

#include "platform/folder_picker.h"
#include "platform/forms.h"
#include "tests/support/captions.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QString kJanelas[] = {kJanelaParametroImpressora, kJanelaMargensCxZPL45,
                            kJanelaMargensOcultaZPL2, kJanelaMargensPackZPL, kJanelaCalibraTag};
const QString kCalibragens[] = {kJanelaMargensCxZPL45, kJanelaMargensOcultaZPL2,
                                kJanelaMargensPackZPL, kJanelaCalibraTag};

using JanelasOperadorTest = JanelaTest;

TEST_F(JanelasOperadorTest, AJanelaDeCalibragemAbreComAPrimeiraCaixaProntaParaDigitar) {
  escreve_ini(fixture("tag_editado.ini"));
  for (const QString& nome : kCalibragens) {
    SCOPED_TRACE(nome.toStdString());
    QWidget* janela = abre_janela(nome);
    auto* caixa = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(caixa, nullptr) << "no box has the focus";
    EXPECT_EQ(caixa->window(), janela);
    ASSERT_FALSE(caixa->text().isEmpty());
    EXPECT_EQ(caixa->selectionStart(), 0);
    EXPECT_EQ(caixa->selectedText(), caixa->text().trimmed());
    QTest::keyClick(caixa, '7');
    EXPECT_EQ(caixa->text(), "7");
    windows::close(nome);
    processa_exclusoes();
  }
}

// A dead key or compose sequence commits its text through the input method: the margin box's
// rules see it as typed ("." becomes ",", a letter is refused).
TEST_F(JanelasOperadorTest, TextoDoMetodoDeEntradaNaCaixaDeMargemSegueASuaRegra) {
  QWidget* janela = abre_janela(kJanelaMargensCxZPL45);
  auto* caixa = controle<QLineEdit>(janela, "txtmargemsuperior");
  caixa->setFocus(Qt::TabFocusReason);
  caixa->clear();
  for (const QString& texto :
       {QStringLiteral("2"), QStringLiteral("."), QStringLiteral("é"), QStringLiteral("5")}) {
    QInputMethodEvent composto(QStringLiteral("\u00b4"), {});
    QApplication::sendEvent(caixa, &composto);
    QInputMethodEvent confirmado;
    confirmado.setCommitString(texto);
    QApplication::sendEvent(caixa, &confirmado);
  }
  EXPECT_EQ(caixa->text(), "2,5");
}

TEST_F(JanelasOperadorTest, EnterNumBotaoComFocoOPressiona) {
  QWidget* janela = abre_janela(kJanelaMargensCxZPL45);
  auto* sair = controle<QPushButton>(janela, "cmd_exit");
  sair->setFocus(Qt::TabFocusReason);
  QTest::keyClick(sair, Qt::Key_Return);
  processa_exclusoes();
  EXPECT_FALSE(windows::isOpen(kJanelaMargensCxZPL45));
}

TEST_F(JanelasOperadorTest, TodasAsLegendasCabemInteirasNaFonteDasJanelas) {
  for (const QString& nome : kJanelas) {
    SCOPED_TRACE(nome.toStdString());
    QWidget* janela = abre_janela(nome);
    EXPECT_EQ(janela->font().family(), "Liberation Sans");
    EXPECT_EQ(QFontInfo(janela->font()).family(), "Liberation Sans") << "the font is not installed";
    const QStringList cortadas = testtools::cutCaptions(janela);
    EXPECT_TRUE(cortadas.isEmpty()) << cortadas.join('\n').toStdString();
  }
}

// Qt's own folder dialog, as the parameter window shows it: its instruction inside, its
// texts in Portuguese. The test looks at the open dialog and cancels it.
TEST_F(JanelasOperadorTest, SeletorDePastasEmPortuguesComAInstrucaoDentro) {
  setFolderPicker(nullptr);
  QStringList textos;
  QString instrucao;
  QStringList cortadas;
  QTimer::singleShot(0, [&] {
    QWidget* dialogo = QApplication::activeModalWidget();
    if (!dialogo) return;
    if (auto* l = dialogo->findChild<QLabel*>("instrucao")) instrucao = l->text();
    for (const QPushButton* b : dialogo->findChildren<QPushButton*>())
      if (b->isVisible()) textos << b->text();
    for (const QLabel* l : dialogo->findChildren<QLabel*>())
      if (l->isVisible()) textos << l->text();
    cortadas = testtools::cutCaptions(dialogo);
    if (auto* d = qobject_cast<QDialog*>(dialogo)) d->reject();
  });
  const QString escolhida =
      folderPicker().pick(nullptr, QStringLiteral("Selecione o Local do Arquivo Java.exe"));
  EXPECT_EQ(escolhida, QString());
  EXPECT_EQ(instrucao, "Selecione o Local do Arquivo Java.exe");
  textos.replaceInStrings(QStringLiteral("&"), QString());
  for (const char* portugues : {"Escolher", "Cancelar", "Procurar em:"})
    EXPECT_TRUE(textos.contains(portugues))
        << portugues << " in " << textos.join('|').toStdString();
  for (const char* ingles : {"Choose", "Cancel", "Look in:"})
    EXPECT_FALSE(textos.contains(ingles)) << ingles;
  EXPECT_TRUE(cortadas.isEmpty()) << cortadas.join('\n').toStdString();
}

}  // namespace
