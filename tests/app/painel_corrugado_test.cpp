// The carton panel: fields by layout, the volume lists and the grid boxes' lock.

#include "janela_teste.h"

#include "platform/forms.h"

#include <QTest>

namespace {

// Every carton case writes the six pictures, and volumes lists a combo's items in order so two
// lists can be compared.
class Corrugado : public JanelaTeste {
 protected:
  void SetUp() override {
    JanelaTeste::SetUp();
    escreve_figuras();
  }
  QStringList volumes(QComboBox* lista) const {
    QStringList v;
    for (int i = 0; i < lista->count(); ++i) v << lista->itemText(i);
    return v;
  }
};

TEST_F(Corrugado, ListasDeVolumes) {
  // Each volume is read as start/end: "3/10" and "03/10" both give 3 and 10, and lblmax shows the
  // end. A value without a slash, a blank, or a start past its end (5/3) leaves both lists on
  // empty text.
  struct Caso {
    QString volume;
    QString inicial, final_;
  } casos[] = {
      {"3/10", "3", "10"}, {"03/10", "3", "10"}, {"10", "", ""}, {" ", "", ""}, {"5/3", "", ""},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.volume.toStdString());
    // Each case starts from an emptied folder and a fresh window, so no order file, settings or
    // window state carries over from the case before.
    limpa_pasta();
    escreve_figuras();
    escreve_pedido("1 CORRUGADO.txt",
                   {"LOJA", "x", "12;1;111;FORN;AZUL;BOTA;7890;P;G1;G2;12;23;DEST;" + caso.volume});
    abre();
    carrega("1", "Corrugado");
    EXPECT_EQ(c().cmb_vol1->currentText(), caso.inicial);
    EXPECT_EQ(c().cmb_vol2->currentText(), caso.final_);
    EXPECT_EQ(c().lblmax->text(), caso.final_);
    if (!caso.inicial.isEmpty()) {
      // With an end of 10, both lists hold the same eight items.
      EXPECT_EQ(volumes(c().cmb_vol1).size(), 8);
      EXPECT_EQ(volumes(c().cmb_vol1), volumes(c().cmb_vol2));
    }
  }
}

// The field count picks the layout. At 13 there is no EAN and the seventh field is the prepack; at
// 14 the EAN is shown; at 15 the fourteenth field joins the week after a slash; 16 adds campaign
// and department. At 17 these fill only when the file's second line names DEPARTAMENTO, which also
// brings the promotion start.
TEST_F(Corrugado, CamposPorLayout) {
  struct Caso {
    const char* nome;
    bool departamento;
    QString linha;
    bool ean_visivel;
    QString ean, prepack, grade1, grade2, total, semana, destino, volume, campanha, depto, inicio;
  } casos[] = {
      {"13 fields", false, "1;x;MM;FO;AZUL;BOTA;PK;G1;G2;T;23;DE;1/1", false, "", "PK", "G1", "G2",
       "T", "23", "DE", "1/1", "", "", ""},
      {"14 fields", false, "1;x;MM;FO;AZUL;BOTA;EAN;PK;G1;G2;T;23;DE;1/1", true, "EAN", "PK", "G1",
       "G2", "T", "23", "DE", "1/1", "", "", ""},
      {"15 fields, suffix blank", false, "1;x;MM;FO;AZUL;BOTA;EAN;G1;G2;T;23;DE;1/1; ;y", true,
       "EAN", "EAN", "G1", "G2", "T", "23/ ", "DE", "1/1", "", "", ""},
      {"16 fields", false, "1;x;MM;FO;AZUL;BOTA;EAN;G1;G2;T;23;DE;1/1;4;CA;DP", true, "EAN", "EAN",
       "G1", "G2", "T", "23/4", "DE", "1/1", "CA", "DP", ""},
      {"17 fields without the mark", false, "1;x;MM;FO;AZUL;BOTA;EAN;y;G1;G2;T;23;DE;1/1;4;y;y",
       true, "EAN", "EAN", "G1", "G2", "T", "23/4", "DE", "1/1", "", "", ""},
      {"17 fields with the mark", true, "1;x;MM;FO;AZUL;BOTA;EAN;G1;G2;T;23;DE;1/1;;CA;DP;IN", true,
       "EAN", "EAN", "G1", "G2", "T", "23/", "DE", "1/1", "CA", "DP", "IN"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    limpa_pasta();
    escreve_figuras();
    escreve_pedido("2 CORRUGADO.txt",
                   {"LOJA", caso.departamento ? "QTDE;DEPARTAMENTO" : "QTDE", caso.linha});
    abre();
    carrega("2", "Corrugado");
    // These five fields sit at the same place in every layout, so each case checks them the same
    // way.
    EXPECT_EQ(c().txtqte1->text(), "1");
    EXPECT_EQ(c().txtcodigo1->text(), "MM");
    EXPECT_EQ(c().txtfornecedor1->text(), "FO");
    EXPECT_EQ(c().txtcor1->text(), "AZUL");
    EXPECT_EQ(c().txtdescricao1->text(), "BOTA");
    EXPECT_EQ(isShown(c().txtean), caso.ean_visivel);
    EXPECT_EQ(isShown(c().lblean), caso.ean_visivel);
    EXPECT_EQ(c().txtean->text(), caso.ean);
    EXPECT_EQ(c().txtprepack->text(), caso.prepack);
    EXPECT_EQ(c().txtgrade1->text(), caso.grade1);
    EXPECT_EQ(c().txtgrade2->text(), caso.grade2);
    EXPECT_EQ(c().txttotgrade->text(), caso.total);
    EXPECT_EQ(c().txtsemana1->text(), caso.semana);
    EXPECT_EQ(c().txtdestino1->text(), caso.destino);
    EXPECT_EQ(c().txtvolume->text(), caso.volume);
    EXPECT_EQ(c().txtcampanha->text(), caso.campanha);
    EXPECT_EQ(c().txtdepartamento->text(), caso.depto);
    EXPECT_EQ(c().txtiniciopromocao->text(), caso.inicio);
  }
}

// Lines are grouped into products by their key, and the list shows prepack, description and
// colour. Product M3 has two volume lines (1/3 and 2/3), so its maximum is 3. The fourth product's
// only line has 18 fields and fills nothing.
TEST_F(Corrugado, ProdutosPelaChaveEDezoitoCamposIgnorados) {
  escreve_pedido("3 CORRUGADO.txt", {"LOJA", "QTDE", "1;x;M1;FO;AZUL;BOTA;P1;G1;G2;T;23;DE;1/2",
                                     "1;x;M2;FO;VERDE;BOTA;P2;G1;G2;T;23;DE;1/1",
                                     "1;x;M3;FO;AZUL;SAPATO;P3;G1;G2;T;24;DE;1/3",
                                     "1;x;M3;FO;AZUL;SAPATO;P3;G1;G2;T;24;DE;2/3",
                                     "1;x;M4;FO;AZUL;BOTA;P4;G1;G2;T;23;DE;1/1;a;b;c;d;e"});
  abre();
  carrega("3", "Corrugado");
  EXPECT_EQ(c().cmb_referencia1->itemText(2), "P3 | SAPATO | AZUL");
  escolhe(c().cmb_referencia1, 2);
  EXPECT_EQ(c().txtcodigo1->text(), "M3");
  EXPECT_EQ(c().txtsemana1->text(), "24");
  EXPECT_EQ(c().lblmax->text(), "3");
  escolhe(c().cmb_referencia1, 3);  // its only line has 18 fields
  EXPECT_EQ(c().txtcodigo1->text(), "");
  // With its only line passed over, the volume lists stay empty.
  EXPECT_EQ(c().cmb_vol1->count(), 0);
  EXPECT_FALSE(isShown(c().txtean));
}

// The three grid boxes start read-only. A double-click on any one of them unlocks or locks all
// three together, and loading the order again locks them even after an unlock.
TEST_F(Corrugado, DuploCliqueDestravaETravaAGrade) {
  escreve_pedido("4 CORRUGADO.txt", {"LOJA", "QTDE", "1;x;M1;FO;AZUL;BOTA;E;P1;G1;G2;T;23;DE;1/2"});
  abre();
  carrega("4", "Corrugado");
  for (QLineEdit* t : {c().txtgrade1, c().txtgrade2, c().txttotgrade}) EXPECT_TRUE(t->isReadOnly());
  QTest::mouseDClick(c().txttotgrade, Qt::LeftButton);
  for (QLineEdit* t : {c().txtgrade1, c().txtgrade2, c().txttotgrade})
    EXPECT_FALSE(t->isReadOnly());
  QTest::mouseDClick(c().txtgrade1, Qt::LeftButton);
  for (QLineEdit* t : {c().txtgrade1, c().txtgrade2, c().txttotgrade}) EXPECT_TRUE(t->isReadOnly());
  // This unlocks the boxes again, so it is the reload below that has to lock them.
  QTest::mouseDClick(c().txtgrade2, Qt::LeftButton);
  carrega("4", "Corrugado");
  for (QLineEdit* t : {c().txtgrade1, c().txtgrade2, c().txttotgrade}) EXPECT_TRUE(t->isReadOnly());
}

}  // namespace
