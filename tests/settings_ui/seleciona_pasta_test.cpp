// The folder picker answers with what the dialog gave, or empty when anything went wrong.

#include "settings_ui/seleciona_pasta.h"

#include "platform/folder_picker.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Stores the parent and title before any throw, so a failing call can still be checked.
class PickerDeTeste : public FolderPicker {
 public:
  QString pick(QWidget* parent, const QString& title) override {
    dono = parent;
    titulo = title;
    if (falha) throw std::runtime_error("the dialog could not be shown");
    return resposta;
  }
  QString resposta;
  bool falha = false;
  QWidget* dono = nullptr;
  QString titulo;
};

class SelecionaPastaTest : public ::testing::Test {
 protected:
  void SetUp() override { setFolderPicker(&picker); }
  void TearDown() override { setFolderPicker(nullptr); }
  PickerDeTeste picker;
};

// An accented path with spaces, the root and an empty answer all come back exactly as the dialog
// gave them.
TEST_F(SelecionaPastaTest, ReturnsTheChosenPathWhole) {
  QWidget janela;
  for (const QString& pasta :
       {QString("/home/loja/Pedidos da Semana/ação"), QString("/"), QString()}) {
    SCOPED_TRACE(pasta.toStdString());
    picker.resposta = pasta;
    EXPECT_EQ(seleciona_pasta(&janela, "Selecione o Local do Arquivo Java.exe"), pasta);
    EXPECT_EQ(picker.dono, &janela);
    EXPECT_EQ(picker.titulo, "Selecione o Local do Arquivo Java.exe");
  }
}

TEST_F(SelecionaPastaTest, AFailureGivesAnEmptyPath) {
  // A non-empty answer is set so that an empty result can only come from the failure handling.
  picker.resposta = "/tmp";
  picker.falha = true;
  EXPECT_EQ(seleciona_pasta(nullptr, "x"), QString());
}

// With no picker installed, folderPicker() answers with Qt's own dialog.
TEST(SelecionaPastaPadrao, WithoutATestPickerItIsQtsOwnDialog) {
  setFolderPicker(nullptr);
  EXPECT_NE(dynamic_cast<QtFolderPicker*>(&folderPicker()), nullptr);
}

}  // namespace
