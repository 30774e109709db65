#pragma once
// What the window tests share: a temporary program folder, recorded messages, the five
// windows registered under their names, and the ways an operator works them.

#include "platform/messages.h"

#include "tests/support/program_folder.h"

#include <QByteArray>
#include <QLineEdit>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

class JanelaTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens (or brings forward) a window through the registry, as the main window does, and
  // waits until the platform has activated it. No control is given the focus by hand.
  template <class T>
  T* abre(const QString& nome) {
    return dynamic_cast<T*>(abre_janela(nome));
  }
  QWidget* abre_janela(const QString& nome);

  // A control of a window by its name; fails the test when there is none.
  template <class T>
  T* controle(QWidget* janela, const QString& nome) {
    T* c = janela ? janela->findChild<T*>(nome) : nullptr;
    EXPECT_NE(c, nullptr) << "no control " << nome.toStdString();
    return c;
  }

  // Clicks a button of the window by its name, and lets a closed window go.
  void clica(QWidget* janela, const QString& botao);

  // Replaces a box's text by typing, key by key, with the box's own key rules.
  static void digita(QLineEdit* caixa, const QString& teclas);

  // The settings file as it stands ("" when there is none).
  QByteArray ini() const { return pasta.readBytes(QStringLiteral("Bravona.ini")); }
  void escreve_ini(const QByteArray& bytes) const {
    pasta.writeBytes(QStringLiteral("Bravona.ini"), bytes);
  }
  // A fixture of tests/data/settings_ui with "@PASTA@" replaced by the program folder.
  QByteArray fixture(const QString& nome) const;

  ProgramFolder pasta;
  RecordingMessageService mensagens;
};

// Lets windows closed with deferred deletion go.
void processa_exclusoes();
