// The operator's input rules on the real window: capitals, digit-only boxes, focus colours
// and selection, and Enter and the arrows moving between fields.

#include "janela_teste.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace {

class Entrada : public JanelaTeste {
 protected:
  void SetUp() override {
    JanelaTeste::SetUp();
    escreve_figuras();
  }
};

TEST_F(Entrada, TeclasAceitasPorCaixa) {
  abre();
  QApplication::clipboard()->setText("99");
  struct Caso {
    const char* nome;
    QLineEdit* Controles::*caixa;
    QString antes;
    QString digitado;
    QString depois;
  } casos[] = {
      {"company: capitals", &Controles::txtcliente, "", "aç1", "AÇ1"},
      {"order number: capitals", &Controles::txtarquivo, "", "abc12", "ABC12"},
      {"quantity: digits only", &Controles::TXTOCULTAS, "", "a,- 12.", "12"},
      {"amount: digits only", &Controles::txtlote, "", "x3", "3"},
      {"quantity: up to 32767", &Controles::TXTOCULTAS, "3276", "7", "32767"},
      {"quantity: no digit past 32767", &Controles::TXTOCULTAS, "3276", "8", "3276"},
  };
  c().Frame2->show();
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    QLineEdit* caixa = c().*caso.caixa;
    foca(caixa);
    caixa->setText(caso.antes);
    caixa->end(false);
    digita(caixa, caso.digitado);
    EXPECT_EQ(caixa->text(), caso.depois);
  }
  // Backspace deletes, Ctrl+A passes, the clipboard keys do nothing in a quantity box.
  QLineEdit* ocultas = c().TXTOCULTAS;
  foca(ocultas);
  ocultas->setText("123");
  ocultas->end(false);
  tecla(ocultas, Qt::Key_Backspace);
  EXPECT_EQ(ocultas->text(), "12");
  tecla(ocultas, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(ocultas->selectedText(), "12");
  tecla(ocultas, Qt::Key_X, Qt::ControlModifier);
  ocultas->end(false);
  tecla(ocultas, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(ocultas->text(), "12");
}

TEST_F(Entrada, CorDeFocoESelecao) {
  abre();
  c().Frame2->show();
  c().txtcliente->setText("  ab");
  foca(c().txtcliente);
  EXPECT_EQ(c().txtcliente->palette().color(QPalette::Base), kAmareloFoco);
  EXPECT_EQ(c().txtcliente->selectionStart(), 0);
  EXPECT_EQ(c().txtcliente->selectedText(), "  ");
  foca(c().txtlote);
  EXPECT_EQ(c().txtcliente->palette().color(QPalette::Base), kBranco);
}

TEST_F(Entrada, EnterESetasMovemEntreCampos) {
  escreve_pedido("5 FRENTE.txt", {"LOJA", "1;AZUL;37;1;BOTA;789;1111111000;23;A;N;;0",
                                  "2;AZUL;38;1;SAPATO;789;2222222000;23;A;N;;0"});
  abre();
  c().Frame2->show();
  foca(c().txtcliente);
  tecla(c().txtcliente, Qt::Key_Return);
  EXPECT_TRUE(c().txtlote->hasFocus());
  tecla(c().txtlote, Qt::Key_Up);
  EXPECT_TRUE(c().txtcliente->hasFocus());
  tecla(c().txtcliente, Qt::Key_Down);
  EXPECT_TRUE(c().txtlote->hasFocus());

  carrega("5");
  // In the product list the arrows choose; the panel follows when the list is left.
  foca(c().cmb_referencia);
  tecla(c().cmb_referencia, Qt::Key_Down);
  EXPECT_TRUE(c().cmb_referencia->hasFocus());
  EXPECT_EQ(c().cmb_referencia->currentIndex(), 1);
  EXPECT_EQ(c().txtcodigo->text(), "1111111");
  tecla(c().cmb_referencia, Qt::Key_Return);
  EXPECT_FALSE(c().cmb_referencia->hasFocus());
  EXPECT_EQ(c().txtcodigo->text(), "2222222");

  // In the printer list an arrow both moves on and changes the printer.
  foca(c().CMBPRINTER);
  c().CMBPRINTER->setCurrentIndex(0);
  tecla(c().CMBPRINTER, Qt::Key_Down);
  EXPECT_EQ(c().CMBPRINTER->currentIndex(), 1);
  EXPECT_FALSE(c().CMBPRINTER->hasFocus());
}

}  // namespace
