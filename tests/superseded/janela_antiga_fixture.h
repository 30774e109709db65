#pragma once
// The real main window, started in a temporary program folder with recorded messages and one
// recording printer, bound to its older routines as they reach it.

#include "app/frm_padrao.h"
#include "superseded/janela_antiga.h"

#include "platform/messages.h"
#include "tests/support/program_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class JanelaAntigaTeste : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Messages shown since the window started.
  QStringList mensagens() const { return mensagens_.texts(); }
  const std::vector<RecordedMessage>& registros() const { return mensagens_.messages(); }
  void esquece_mensagens() { mensagens_.clear(); }

  // The order list as a loader leaves it, and the product chosen.
  void lista(const QStringList& linhas, int escolhido = 0);

  ProgramFolder pasta_;
  RecordingMessageService mensagens_;
  std::unique_ptr<FrmPadrao> janela_;
  JanelaAntiga j_;
};
