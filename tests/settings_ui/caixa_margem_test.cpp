// The margin boxes: what typing leaves in them, what their focus selects, and how the test
// print reads them.

#include "settings_ui/caixa_margem.h"

#include "janela_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

TEST(LeMargem, NumbersWithADecimalCommaAndNothingElse) {
  struct Caso {
    const char* texto;
    std::optional<float> margem;
  } casos[] = {
      {"2,5", 2.5f},           // two and a half with the decimal comma
      {"-1", -1.0f},           // a minus sign is a key the boxes take
      {"40", 40.0f},           // a whole number
      {" 3 ", 3.0f},           // blanks around a number do not count
      {"2,", 2.0f},            // a trailing comma converts
      {",5", 0.5f},            // so does a leading one
      {"", std::nullopt},      // blank: the test print's own message
      {"   ", std::nullopt},   // blanks only: the same
      {"-", std::nullopt},     // a lone minus sign does not convert: treated like blank
      {"2,,5", std::nullopt},  // two commas neither
      {",", std::nullopt},     // nor a lone comma
      {"--1", std::nullopt},   // nor two signs
      {"1-", std::nullopt},    // nor a sign after the digits
      {"1.5", std::nullopt},   // the boxes never hold a point; a hand-edited file might
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    const auto lida = le_margem(QString::fromLatin1(c.texto));
    ASSERT_EQ(lida.has_value(), c.margem.has_value());
    if (lida) {
      EXPECT_FLOAT_EQ(*lida, *c.margem);
    }
  }
}

TEST(LeMargem, FirstUnreadableBoxInTheOrderGiven) {
  QLineEdit a, b, c;
  a.setText("1,5");
  b.setText("-");
  c.setText("");
  EXPECT_EQ(primeira_sem_margem({&a, &b, &c}), &b);
  EXPECT_EQ(primeira_sem_margem({&a, &c, &b}), &c);
  b.setText("0");
  c.setText("3");
  EXPECT_EQ(primeira_sem_margem({&a, &b, &c}), nullptr);
}

class CaixaMargemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&janela);
    layout->addWidget(&outra);
    layout->addWidget(&caixa);
    aplica_regras_margem(&caixa);
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
  }

  QWidget janela;
  QLineEdit outra;
  QLineEdit caixa;
};

TEST_F(CaixaMargemTest, TypedKeysGoThroughTheDecimalRule) {
  struct Caso {
    const char* teclas;
    const char* texto;
  } casos[] = {
      {"2.5", "2,5"},                    // a point becomes a comma
      {"12,75", "12,75"}, {"a1b", "1"},  // letters change nothing
      {"-,-,", "-,-,"},                  // "-" and "," are taken anywhere, as often as typed
      {"1 2", "12"},                     // nor do blanks
      {"+3", "3"},        {"3x.", "3,"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.teclas);
    caixa.clear();
    for (const char* t = c.teclas; *t; ++t) QTest::keyClick(&caixa, *t);
    EXPECT_EQ(caixa.text(), QString::fromLatin1(c.texto));
  }
}

TEST_F(CaixaMargemTest, BackspaceDeletesAndEditingKeysStillWork) {
  caixa.setText("123");
  caixa.setCursorPosition(3);
  QTest::keyClick(&caixa, Qt::Key_Backspace);
  EXPECT_EQ(caixa.text(), "12");
  QTest::keyClick(&caixa, Qt::Key_Left);
  QTest::keyClick(&caixa, Qt::Key_Delete);
  EXPECT_EQ(caixa.text(), "1");
  QTest::keyClick(&caixa, Qt::Key_Home);
  QTest::keyClick(&caixa, '.');
  EXPECT_EQ(caixa.text(), ",1");
}

TEST_F(CaixaMargemTest, EnterAndControlCombinationsAreDiscarded) {
  caixa.setText("5");
  caixa.selectAll();
  QApplication::clipboard()->setText("99");
  QTest::keyClick(&caixa, Qt::Key_V, Qt::ControlModifier);  // paste
  QTest::keyClick(&caixa, Qt::Key_X, Qt::ControlModifier);  // cut
  QTest::keyClick(&caixa, Qt::Key_Return);
  EXPECT_EQ(caixa.text(), "5");
}

TEST_F(CaixaMargemTest, FocusSelectsFromTheStartForTheTrimmedLength) {
  caixa.setText("  ab");  // two blanks, then two characters: only the blanks get selected
  outra.setFocus(Qt::OtherFocusReason);
  caixa.setFocus(Qt::TabFocusReason);
  EXPECT_EQ(caixa.selectionStart(), 0);
  EXPECT_EQ(caixa.selectedText(), "  ");

  caixa.setText("2,2");
  outra.setFocus(Qt::OtherFocusReason);
  caixa.setFocus(Qt::OtherFocusReason);
  EXPECT_EQ(caixa.selectedText(), "2,2");
}

}  // namespace
