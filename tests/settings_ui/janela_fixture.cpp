/*
 * Sets up and tears down the shared window-test fixture. Each test starts with the recording
 * message service installed, the window registry emptied and the configuration windows registered
 * again. Teardown resets the registry, runs deferred deletions and removes the message service.
 * The helpers open windows through the registry, click buttons by name, type key by key and load
 * data files with the program folder filled in.
 */
#include "janela_fixture.h"

#include "settings_ui/janelas_configuracao.h"

#include "platform/forms.h"

#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>

void processa_exclusoes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

void JanelaTest::SetUp() {
  setMessageService(&mensagens);
  windows::reset();
  registra_janelas_configuracao();
}

void JanelaTest::TearDown() {
  windows::reset();
  processa_exclusoes();
  setMessageService(nullptr);
}

QWidget* JanelaTest::abre_janela(const QString& nome) {
  QWidget* janela = windows::show(nome);
  EXPECT_NE(janela, nullptr) << "window " << nome.toStdString() << " did not open";
  // The platform activates the window as it opens; the focus lands where the window puts it.
  if (janela) {
    EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
  }
  return janela;
}

void JanelaTest::clica(QWidget* janela, const QString& botao) {
  if (auto* b = controle<QPushButton>(janela, botao)) b->click();
  // Runs after the click so a window that closed itself with deferred deletion is gone before the
  // test checks the registry.
  processa_exclusoes();
}

void JanelaTest::digita(QLineEdit* caixa, const QString& teclas) {
  caixa->selectAll();
  QTest::keyClick(caixa, Qt::Key_Delete);
  for (QChar c : teclas) QTest::keyClick(caixa, c.toLatin1());
}

QByteArray JanelaTest::fixture(const QString& nome) const {
  QFile f(QStringLiteral(TEST_DATA_DIR "/settings_ui/") + nome);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << "missing fixture " << nome.toStdString();
  QByteArray bytes = f.readAll();
  bytes.replace("@PASTA@", pasta.path().toLocal8Bit());
  return bytes;
}
