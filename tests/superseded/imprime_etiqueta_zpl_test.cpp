// The older two-across ZPL II product label: its formats byte for byte at the port, one label
// per packet, and packet counts that are blank or not whole numbers refused.

#include "superseded/imprime_etiqueta_zpl.h"
#include "superseded/saida_bruta.h"

#include "saida_bruta_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Gives principal texts longer than their fields, with stray blanks, so the expected label lines
// show how each text is cut, padded and trimmed. liga_porta, spool, recebido and lote come from
// SaidaBrutaTest.
class ImprimeEtiquetaZplTest : public SaidaBrutaTest {
 protected:
  void SetUp() override {
    SaidaBrutaTest::SetUp();
    principal.cor = QStringLiteral("AZUL MARINHO CLARO");
    // The trailing blank shows wherever the code prints untrimmed, as in "67 " and in the barcode
    // data.
    principal.codigo = QStringLiteral("5016267 ");
    principal.descricao = QStringLiteral("SANDALIA SALTO FINO COURO LEGITIMO COM FIVELA DOURADA");
    principal.semana = QStringLiteral(" 23/A ");
  }

  // The eight field lines of one label, the left one at x 70 or the right one at x 500.
  static QStringList etiqueta(bool esquerda) {
    // The right label is the left one moved 430 dots. Each label holds the colour in two
    // 8-character pieces with the rest dropped, the code's last three characters, and the
    // description in 30-character pieces. Then comes the code, left-padded with zeros to 13
    // characters for ^BE, followed by the trimmed code and the trimmed week.
    const QString x = esquerda ? "70" : "500";
    const QString xSemana = esquerda ? "250" : "680";
    return {"^FO" + x + ", 40^A0N,60,50^FDAZUL MAR^FS",
            "^FO" + x + ", 100^A0N,60,50^FDINHO CLA^FS",
            "^FO" + x + ", 160^A0N,70,60^FD67 ^FS",
            "^FO" + x + ", 223^A0N,30,20^FDSANDALIA SALTO FINO COURO LEGI^FS",
            "^FO" + x + ", 247^A0N,30,20^FDTIMO COM FIVELA DOURADA^FS",
            "^FO" + x + ", 275^BY3,,60^BEN,60,N,N,N^FD0000005016267 ^FS",
            "^FO" + x + ", 350^A0N,35,25^FD5016267^FS",
            "^FO" + xSemana + ", 350^A0N,35,25^FD23/A^FS"};
  }
  static QStringList abre() { return {"^XA", "^MNY", "^LT0", "^LH0,0"}; }
};

// Three packets make two formats: two labels, then the left one alone. "0" sends nothing yet still
// returns true, and " 2 " is read after trimming.
TEST_F(ImprimeEtiquetaZplTest, OneLabelPerPacketTwoAcross) {
  liga_porta();
  struct Caso {
    QString pacotes;
    QStringList linhas;
  } casos[] = {
      {"1", abre() + etiqueta(true) + QStringList{"^XZ"}},
      {" 2 ", abre() + etiqueta(true) + etiqueta(false) + QStringList{"^XZ"}},
      {"3", abre() + etiqueta(true) + etiqueta(false) + QStringList{"^XZ"} + abre() +
                etiqueta(true) + QStringList{"^XZ"}},
      {"0", {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.pacotes.toStdString());
    principal.numero[1] = c.pacotes;
    ASSERT_TRUE(imprime_etiqueta_zpl(principal));
    EXPECT_EQ(spool(), bytes(c.linhas));
    // What reaches the port matches the spool file byte for byte.
    EXPECT_EQ(recebido(), spool());
  }
  // The batch sends epltemp.prn to LPT1 with type.
  EXPECT_EQ(lote(), "type epltemp.prn > LPT1\r\n");
  EXPECT_TRUE(mensagens.messages().empty());
}

TEST_F(ImprimeEtiquetaZplTest, FullStopsPrintAsDoubleQuotesAndShortTextsLeaveFieldsEmpty) {
  liga_porta();
  principal.cor = QStringLiteral("OFF.WH");
  principal.codigo = QStringLiteral("5.");
  principal.descricao = QStringLiteral("SAND. COURO");
  principal.semana = QStringLiteral("23.A");
  principal.numero[1] = QStringLiteral("1");
  ASSERT_TRUE(imprime_etiqueta_zpl(principal));
  // Each full stop prints as a double quote. A six-character colour leaves the second colour line
  // empty, and "5." is padded with eleven zeros to 13 characters.
  EXPECT_EQ(
      recebido(),
      bytes(abre() +
            QStringList{
                "^FO70, 40^A0N,60,50^FDOFF\"WH^FS", "^FO70, 100^A0N,60,50^FD^FS",
                "^FO70, 160^A0N,70,60^FD5\"^FS", "^FO70, 223^A0N,30,20^FDSAND\" COURO^FS",
                "^FO70, 247^A0N,30,20^FD^FS", "^FO70, 275^BY3,,60^BEN,60,N,N,N^FD000000000005\"^FS",
                "^FO70, 350^A0N,35,25^FD5\"^FS", "^FO250, 350^A0N,35,25^FD23\"A^FS", "^XZ"}));
}

// Only the net use lines trim the parallel port. The type line keeps " LPT1 " as given, which is
// why two blanks follow >.
TEST_F(ImprimeEtiquetaZplTest, APortWithBlanksIsTrimmedInTheMappingLinesOnly) {
  principal.porta = QStringLiteral("USB");
  principal.portaParalela = QStringLiteral(" LPT1 ");
  principal.numero[1] = QStringLiteral("1");
  // No scheduler is asked: the mapping to a queue is checked by the raw-queue test.
  EXPECT_EQ(conteudo_lote(principal, kLoteEtiquetaZpl),
            "net use LPT1: /delete\r\nnet use LPT1: \\\\127.0.0.1\\Zebra /yes\r\n"
            "type epltemp.prn >  LPT1 \r\n");
}

TEST_F(ImprimeEtiquetaZplTest, BlankOrBrokenCountsWriteNothing) {
  const QString inteiro = "O Número de Pacotes deve ser um número inteiro. Nada foi impresso.";
  struct Caso {
    QString pacotes;
    QString mensagem;
  } casos[] = {
      {"  ", "Informe o Número de Pacotes"},
      {"dois", inteiro},
      {"2,5", inteiro},
      {"40000", inteiro},
  };
  const QString porta = liga_porta();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.pacotes.toStdString());
    // An old spool file is written before each case so the test can show that a refused count
    // deletes it.
    pasta.writeBytes("epltemp.prn", "^XA\r\n^XZ\r\n");
    mensagens.clear();
    // Starting at -1 shows that the refusal itself moves the focus to index 1, the packet-count
    // field numero[1].
    principal.focada = -1;
    principal.numero[1] = c.pacotes;
    EXPECT_FALSE(imprime_etiqueta_zpl(principal));
    EXPECT_EQ(mensagens.texts(), QStringList{c.mensagem});
    EXPECT_EQ(principal.focada, 1);
    EXPECT_FALSE(QFile::exists(pasta.file("epltemp.prn"))) << "the old spool file is gone";
    EXPECT_FALSE(QFile::exists(pasta.file("IMPRIMIR.BAT")));
    EXPECT_FALSE(QFile::exists(porta));
  }
  // The refusal is shown with the exclamation icon.
  ASSERT_FALSE(mensagens.messages().empty());
  EXPECT_EQ(mensagens.messages().front().icon, MsgIcon::Exclamation);
}

}  // namespace
