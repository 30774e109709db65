#pragma once
// What the test-print tests share: the calibration windows with their test prints installed
// over a stand-in main window, and two recording printers: "Padrao", the default, and
// "Etiquetadora", the one chosen in the main window.

#include "janela_fixture.h"
#include "principal_falsa.h"

#include "platform/recording_printer.h"

#include <QTemporaryDir>

class ImpressaoTesteTest : public JanelaTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  static RecordingPrinter& impressora(const QString& nome);
  RecordingPrinter& etiquetadora() { return impressora(QStringLiteral("Etiquetadora")); }
  // Nothing reached either printer.
  static bool nada_impresso();
  static QString impressora_atual();

  // Opens a window and gives the focus to it.
  QWidget* abre_ativa(const QString& nome);

  // A "java" that does what the QR program does (one picture per code of the request, all
  // alike), and a Qr.jar for it to find.
  void prepara_java();

  PrincipalFalsa principal;
  QTemporaryDir pastaJava;
};
