// The older ZPL II hidden label: the header and code formats byte for byte at the port, the
// repeat count, and quantities that would print a broken header or "^PQ0" refused.

#include "superseded/imprime_oculta_nova.h"

#include "saida_bruta_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Fixture with a product whose texts carry spaces, to show which of them the label trims.
class ImprimeOcultaNovaTest : public SaidaBrutaTest {
 protected:
  void SetUp() override {
    SaidaBrutaTest::SetUp();
    principal.cliente = QStringLiteral(" CALÇADOS SUL ");
    principal.arquivo = QStringLiteral(" 4512 ");
    principal.cor = QStringLiteral(" PRETO ");
    principal.codigo = QStringLiteral(" 5016267 ");
    // numero[2] is the pair count, printed doubled as "Qte: 24"; numero[3] is the label count,
    // printed trimmed as "7".
    principal.numero[2] = QStringLiteral("12");
    principal.numero[3] = QStringLiteral(" 7 ");
  }

  // A header label with factory, order, colour, pairs and count, then a code label repeated pq
  // times with the code twice, at x 135 and 535; the factory keeps its spaces while order, colour
  // and code are trimmed.
  static QStringList esperado(const QString& qte, const QString& imp, const QString& pq) {
    return {"^XA",
            "^MNY",
            "^LT0",
            "^LH0,0",
            "^FO20, 5^GB800,0,4,^FS",
            "^FO20, 15^A0N,20,15^FDFabrica:  CALÇADOS SUL ^FS",
            "^FO20, 40^A0N,25,25^FDPedido: 4512^FS",
            "^FO300, 40^A0N,25,25^FDCor: PRETO^FS",
            "^FO540, 40^A0N,25,25^FDQte: " + qte + " | Imp. " + imp + "^FS",
            "^FO20, 65^GB800,0,4,^FS",
            "^XZ",
            "^XA",
            "^MNY",
            "^LT0",
            "^PQ" + pq + ",,1,Y",
            "^LH0,0",
            "^FO135, 20^A0N,55,45^FD5016267^FS",
            "^FO535, 20^A0N,55,45^FD5016267^FS",
            "^XZ"};
  }
};

TEST_F(ImprimeOcultaNovaTest, HeaderAndCodeLabelReachThePort) {
  liga_porta();
  principal.porta = QStringLiteral("USB");
  principal.portaParalela = QStringLiteral("LPT1 ");
  ASSERT_TRUE(Imprime_OcultaNova(principal));
  // 12 pairs print as 24, and 7 labels, two per row, need 4 rows.
  EXPECT_EQ(spool(), bytes(esperado("24", "7", "4")));
  // The batch file maps LPT1 to the local share and copies epltemp.prn to it.
  EXPECT_EQ(lote(),
            "net use LPT1: /delete\r\nnet use LPT1: \\\\127.0.0.1\\Zebra /yes\r\n"
            "type epltemp.prn > LPT1 \n\r\n");
  EXPECT_TRUE(mensagens.messages().empty());
}

TEST_F(ImprimeOcultaNovaTest, RowsRepeatForHalfTheLabelsRoundedUp) {
  liga_porta();
  struct Caso {
    QString etiquetas;
    QString repeticoes;
  } casos[] = {{"7", "4"}, {"6", "3"}, {"1", "1"}, {"2", "1"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.etiquetas.toStdString());
    principal.numero[3] = c.etiquetas;
    ASSERT_TRUE(Imprime_OcultaNova(principal));
    EXPECT_EQ(recebido(), bytes(esperado("24", c.etiquetas, c.repeticoes)));
  }
}

TEST_F(ImprimeOcultaNovaTest, CountsThatWouldBreakTheLabelAreRefusedBeforeAnythingIsWritten) {
  const QString pares =
      "A quantidade de pares da terceira célula da grade deve ser um número inteiro. Nada foi "
      "impresso.";
  const QString etiquetas =
      "O número de etiquetas a imprimir, na quarta célula da grade, deve ser um número inteiro "
      "maior que zero. Nada foi impresso.";
  struct Caso {
    const char* situacao;
    QString qte;
    QString imprimir;
    QString mensagem;
    int celula;
  } casos[] = {
      {"blank pairs would print \"Qte: \" alone", " ", "7", pares, 2},
      {"pairs that are not a number", "12a", "7", pares, 2},
      {"pairs with a decimal part", "2,5", "7", pares, 2},
      {"pairs whose double does not fit", "16384", "7", pares, 2},
      {"blank labels would print ^PQ0", "12", "", etiquetas, 3},
      {"no labels", "12", "0", etiquetas, 3},
      {"labels that are not a number", "12", "sete", etiquetas, 3},
      {"fewer than no labels", "12", "-3", etiquetas, 3},
      {"labels with a decimal part", "12", "1,5", etiquetas, 3},
  };
  // In the "16384" case the pairs doubled are 32768, one past 32767.
  const QString porta = liga_porta();
  // A known spool file, so its unchanged bytes prove nothing was written.
  pasta.writeBytes("epltemp.prn", "^XA\r\n^XZ\r\n");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.situacao);
    mensagens.clear();
    // Reset to -1 so each case shows which cell got focus: 2 for pairs, 3 for labels.
    principal.focada = -1;
    principal.numero[2] = c.qte;
    principal.numero[3] = c.imprimir;
    EXPECT_FALSE(Imprime_OcultaNova(principal));
    EXPECT_EQ(mensagens.texts(), QStringList{c.mensagem});
    EXPECT_EQ(principal.focada, c.celula);
    EXPECT_EQ(spool(), "^XA\r\n^XZ\r\n") << "nothing written";
    // A refusal also creates no batch file and writes nothing to the port.
    EXPECT_FALSE(QFile::exists(pasta.file("IMPRIMIR.BAT")));
    EXPECT_FALSE(QFile::exists(porta));
  }
}

}  // namespace
