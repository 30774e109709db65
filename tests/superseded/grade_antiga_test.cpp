// The older product-panel fills on the real main window: box-front lines set by hand (no
// loader keeps them), accessory lines through the older loader, and the EAN completion.

#include "janela_antiga_fixture.h"

#include "superseded/grade_antiga.h"
#include "superseded/pedido_antigo.h"

namespace {

// Runs the older panel fills against the fixture's main window. lista feeds product lines and a
// chosen index, a fill copies the chosen line into the panel fields and the size-grid cells, and
// mensagens returns what the operator was shown. painel_anterior marks every field "antes" and
// each cell i with i + 10, so painel and grade can tell a field left alone from one written or
// cleared. The window lives through every case of a test, so each case marks the panel again
// before it fills. painel reads the fields in the order given in CasoGrade's comment.
class GradeAntiga : public JanelaAntigaTeste {
 protected:
  // Fills every field the fills may leave alone, to see what they keep.
  void painel_anterior() {
    for (QLineEdit* t : {j_.txtcodigo, j_.txtcor, j_.txtdescricao, j_.txtsemana, j_.txtbandeira,
                         j_.txtpreco, j_.txtsubsegmento})
      t->setText(QStringLiteral("antes"));
    for (int i = 0; i < kCelulasGradeAntiga; ++i) j_.txtnumero[i]->setText(QString::number(i + 10));
  }
  QStringList painel() const {
    return {j_.txtcodigo->text(),     j_.txtcor->text(),      j_.txtdescricao->text(),
            j_.txtsemana->text(),     j_.txtbandeira->text(), j_.txtpreco->text(),
            j_.txtsubsegmento->text()};
  }
  QStringList grade(int ate) const {
    QStringList q;
    for (int i = 0; i <= ate; ++i) q.append(j_.txtnumero[i]->text());
    return q;
  }
};

struct CasoGrade {
  const char* linha;
  QStringList painel;  // code, colour, description, week, banner, price, subsegment
  const char* origem;
};

TEST_F(GradeAntiga, CarregaGradePorBandeira) {
  const CasoGrade casos[] = {
      {"PRETO;1;2;3;S12;SAPATO;ABC123;7;129,90",
       {"ABC123", "PRETO", "SAPATO", "S12", "M", "129,90", ""},
       "9 fields: banner M and its price"},
      {"PRETO;1;2;3;S12;SAPATO;ABC123;7;129,90;9; M ",
       {"ABC123", "PRETO", "SAPATO", "S12", " M ", "129,90", ""},
       "field 10 M with blanks: priced, shown as it is"},
      {"PRETO;1;2;3;S12;SAPATO;ABC123;7;129,90;9;Z;extra",
       {"ABC123", "PRETO", "SAPATO", "S12", "Z", "", ""},
       "another banner: no price, not the previous product's"},
  };
  for (const CasoGrade& c : casos) {
    SCOPED_TRACE(c.origem);
    painel_anterior();
    lista({QString::fromLatin1(c.linha)});
    carrega_grade(j_);
    EXPECT_EQ(painel(), c.painel);
    // For all three lines, cell 0 is cleared and cell 1 takes field 1, while cells 2 and 3 keep
    // their marks 12 and 13.
    EXPECT_EQ(grade(3), (QStringList{"", "1", "12", "13"}));
    EXPECT_TRUE(mensagens().isEmpty());
  }
}

TEST_F(GradeAntiga, OldCarregaGradeDeixaFaixaPrecoESubsegmento) {
  painel_anterior();
  // Index 1 picks the second line, so the short first line is never read. The older loader leaves
  // banner, price and subsegment at their marks.
  lista({QStringLiteral("outro;x"), QStringLiteral("AZUL;1;2;3;S07;BOTA;XYZ9")}, 1);
  oldcarrega_grade(j_);
  EXPECT_EQ(painel(), (QStringList{"XYZ9", "AZUL", "BOTA", "S07", "antes", "antes", "antes"}));
  // Unlike carrega_grade, this fill leaves cell 1 blank even though field 1 is "1"; cell 2 keeps
  // its mark.
  EXPECT_EQ(grade(2), (QStringList{"", "", "12"}));
}

TEST_F(GradeAntiga, LinhaCurtaOuNenhumProdutoNaoMudaNada) {
  struct Caso {
    QStringList linhas;
    int escolhido;
    void (*fill)(JanelaAntiga&);
    const char* mensagem;
  };
  // carrega_grade refuses a 10-field line, although the 9-, 11- and 12-field lines in
  // CarregaGradePorBandeira are filled.
  const Caso casos[] = {
      {{"a;1;2;3;4;5;6;7;8;9"},
       0,
       carrega_grade,
       "A linha do produto produto 0 não tem os campos esperados."},
      {{"a;1;2;3;4;5"},
       0,
       oldcarrega_grade,
       "A linha do produto produto 0 não tem os campos esperados."},
      {{"1;a;2;3;4;5;6"},
       0,
       carrega_gradeAcessorio,
       "A linha do produto produto 0 não tem os campos esperados."},
      {{}, -1, carrega_grade, "Nenhum produto escolhido."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.mensagem);
    painel_anterior();
    // Clears earlier messages so each case is checked against its own single message.
    esquece_mensagens();
    lista(c.linhas, c.escolhido);
    c.fill(j_);
    // A refused line or an empty choice writes nothing: all seven fields and the marked cells stay
    // as painel_anterior left them.
    EXPECT_EQ(painel(), QStringList(7, QStringLiteral("antes")));
    EXPECT_EQ(grade(1), (QStringList{"10", "11"}));
    EXPECT_EQ(mensagens(), QStringList{QString::fromUtf8(c.mensagem)});
  }
}

TEST_F(GradeAntiga, AcessorioPeloCarregadorAntigo) {
  // Fields: 0 qty, 1 colour, 2, 3 description, 4 week, 5 band, 6 EAN, 7 code, 8 price.
  pasta_.writeLines(QStringLiteral("31_AC.txt"),
                    {QStringLiteral("PEDIDO 31"),
                     QStringLiteral("5;CAFÉ;x;BOLSA MÉDIA À MÃO;SÉ1;Á;789123456789;BÇ12345"),
                     QStringLiteral("2;AZUL;x;CINTO;12;B;7891234567895;CIN0001;39,90;x"),
                     QStringLiteral("1;VERDE;x;CARTEIRA;12;C;;CAR0001"),
                     QStringLiteral("3;ROXO;x;BONÉ;12;C; 12345678901;BON0001")});
  // The order number and the accessory type are set before verifica_arquivo and
  // carrega_pedido_acessorio run.
  j_.txtarquivo->setText(QStringLiteral("31"));
  j_.cmbtipo->setCurrentText(QStringLiteral("Acessório"));
  verifica_arquivo(j_);
  carrega_pedido_acessorio(j_);
  // Only the four data lines after the header line become references.
  ASSERT_EQ(j_.cmb_referencia->count(), 4);

  struct Esperado {
    QStringList painel;
    const char* ean;
    const char* origem;
  };
  // Accents are stripped from colour and description only, while code, week and banner keep
  // theirs. A line without field 8 leaves the price blank.
  const Esperado esperados[] = {
      {{"BÇ12345", "CAFE", "BOLSA MEDIA A MAO", "SÉ1", "Á", "", ""},
       "7891234567895",
       "8 fields: no price; accents out of colour and description only; 12 digits completed"},
      {{"CIN0001", "AZUL", "CINTO", "12", "B", "39,90", ""}, "7891234567895", "13 digits stay"},
      {{"CAR0001", "VERDE", "CARTEIRA", "12", "C", "", ""}, "", "a blank EAN stays blank"},
      {{"BON0001", "ROXO", "BONE", "12", "C", "", ""},
       " 123456789012",
       "12 characters with a leading blank still get a digit"},
  };
  const char* quantidades[] = {"5", "2", "1", "3"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(esperados[i].origem);
    painel_anterior();
    j_.cmb_referencia->setCurrentIndex(i);
    carrega_gradeAcessorio(j_);
    EXPECT_EQ(painel(), esperados[i].painel);
    EXPECT_EQ(j_.txtean13, QString::fromLatin1(esperados[i].ean));
    // Field 0, the quantity, goes to cell 3. Cells 0 and 1 are cleared, and cells 2 and 4 keep
    // their marks.
    EXPECT_EQ(grade(4), (QStringList{"", "", "12", QString::fromLatin1(quantidades[i]), "14"}));
  }
  EXPECT_TRUE(mensagens().isEmpty());
}

// A 12-character value gains the EAN-13 check digit. For 123456789012 the odd places give
// 1+3+5+7+9+1 = 26 and the even places (2+4+6+8+0+2)×3 = 66, a total of 92, so the digit is 10 − 2
// = 8. The 11- and 13-character values and twelve blanks stay as they are.
TEST_F(GradeAntiga, AjustaEan) {
  const struct {
    const char* antes;
    const char* depois;
  } casos[] = {
      {"123456789012", "1234567890128"},
      {"1234567890128", "1234567890128"},
      {"12345678901", "12345678901"},
      {"            ", "            "},
      {"", ""},
      {"2000000000015", "2000000000015"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.antes);
    // txtean13 is a plain string member, so the test sets it and reads it back directly.
    j_.txtean13 = QString::fromLatin1(c.antes);
    AJUSTA_EAN(j_);
    EXPECT_EQ(j_.txtean13, QString::fromLatin1(c.depois));
  }
}

}  // namespace
