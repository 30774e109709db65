// The header label: "Pedido: " and the order number in both columns, at 6 mm from the
// page's top edge, followed by a new page; the column counter and the label font untouched.

#include "layout_fixture.h"

#include "labels/imprime_cabecalho.h"
#include "labels/module1.h"
#include "labels/print_job_state.h"

namespace {

class HeaderLabelTest : public LayoutTest {
 protected:
  void novo_trabalho() override {
    LayoutTest::novo_trabalho();
    janela.arquivo = "458812";
  }
};

TEST_F(HeaderLabelTest, EachKindPrintsItsRowAndEndsThePage) {
  const QString kFgm = kFranklinMedium;
  // "Pedido: " in Franklin Gothic Medium 12 bold is 8 x 6 pt x 1.1 = 18.63 mm wide, so the
  // box-front number follows it at 3 + 18.63 mm instead of printing over it at 6 mm.
  const double depoisDoPedido = 3 + larguraMm(8, 12, true);
  struct Caso {
    const char* origem;
    QString tipo;
    Margens fc, oculta;
    std::vector<std::pair<OrigemEtiqueta, TextoEsperado>> textos;  // column origin, text
  } casos[] = {
      {"box front, built-in margins",
       "FC",
       {0, 40, 3, ""},
       {3, 45, 3, ""},
       {{{0, 0}, {"Pedido: ", kFgm, 12, true, 3, 6}},
        {{0, 0}, {"458812", kFgm, 12, true, depoisDoPedido, 6}},
        {{40, 0}, {"Pedido: ", kFgm, 12, true, 3, 6}},
        {{40, 0}, {"458812", kFgm, 12, true, depoisDoPedido, 6}}}},
      {"box front in lower case, other margins; the top margin does not enter",
       "fc",
       {1.5f, 42, 9, ""},
       {3, 45, 3, ""},
       {{{1.5, 0}, {"Pedido: ", kFgm, 12, true, 3, 6}},
        {{1.5, 0}, {"458812", kFgm, 12, true, depoisDoPedido, 6}},
        {{42, 0}, {"Pedido: ", kFgm, 12, true, 3, 6}},
        {{42, 0}, {"458812", kFgm, 12, true, depoisDoPedido, 6}}}},
      {"hidden, built-in margins",
       "OCULTA",
       {0, 40, 3, ""},
       {3, 45, 3, ""},
       {{{3, 0}, {"Pedido: 458812", kFgm, 10, true, 3, 6}},
        {{45, 0}, {"Pedido: 458812", kFgm, 10, true, 6, 6}}}},
      {"hidden in mixed case, other margins",
       "Oculta",
       {0, 40, 3, ""},
       {2.5f, 44, 8, ""},
       {{{2.5, 0}, {"Pedido: 458812", kFgm, 10, true, 3, 6}},
        {{44, 0}, {"Pedido: 458812", kFgm, 10, true, 6, 6}}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.origem);
    novo_trabalho();
    trabalho.margem_fc_col1 = c.fc.col1;
    trabalho.margem_fc_col2 = c.fc.col2;
    trabalho.margem_fc_topo = c.fc.topo;
    trabalho.margem_oculta_col1 = c.oculta.col1;
    trabalho.margem_oculta_col2 = c.oculta.col2;
    trabalho.margem_oculta_topo = c.oculta.topo;
    trabalho.coluna_atual = 2;
    Imprime_CabecAlho(janela, c.tipo);
    const auto t = textos();
    ASSERT_EQ(t.size(), c.textos.size());
    for (size_t i = 0; i < t.size(); ++i)
      confereTextos(t, i, {c.textos[i].second}, c.textos[i].first);
    EXPECT_EQ(paginaSeguinte(), 2);
    EXPECT_EQ(trabalho.coluna_atual, 2);
    EXPECT_EQ(trabalho.fonte_etiqueta, "Estrangelo Edessa");
  }
}

TEST_F(HeaderLabelTest, BoxFrontNumberNeverOverlapsTheWord) {
  janela.arquivo = "";
  trabalho.margem_fc_col1 = 0;
  trabalho.margem_fc_col2 = 40;
  Imprime_CabecAlho(janela, "FC");
  const auto t = textos();
  ASSERT_EQ(t.size(), 4u);
  EXPECT_GE(t[1].xMm, t[0].xMm + t[0].wMm);
  EXPECT_GE(t[3].xMm, t[2].xMm + t[2].wMm);
  EXPECT_EQ(t[1].text, QString());  // an empty order field prints an empty number
}

TEST_F(HeaderLabelTest, OtherKindsPrintNothingAndStartNoPage) {
  for (const char* tipo : {"", "TAG", "Frente de Caixa"}) {
    SCOPED_TRACE(tipo);
    novo_trabalho();
    Imprime_CabecAlho(janela, tipo);
    EXPECT_TRUE(impressora().ops().empty());
    EXPECT_EQ(paginaSeguinte(), 1);
  }
}

TEST_F(HeaderLabelTest, EmptyOrderFieldLeavesPedidoAloneOnTheHiddenHeader) {
  janela.arquivo = "";
  Imprime_CabecAlho(janela, "OCULTA");
  const auto t = textos();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].text, "Pedido: ");
  EXPECT_EQ(t[1].text, "Pedido: ");
  EXPECT_EQ(paginaSeguinte(), 2);
}

}  // namespace

namespace {

// A number too long for the row: the row's font goes down in 0.05-pt steps until "Pedido: "
// and the number end on each column's label (the column's margin + 40 mm), never below 1 pt.
// On the recording printer a character is half the size wide, a tenth more in bold.
TEST_F(HeaderLabelTest, LongNumberShrinksTheRowUntilItStaysOnTheLabel) {
  struct Caso {
    const char* origem;
    QString tipo;
    QString numero;
    double tamanho;  // the first size in 0.05-pt steps at which the row fits
  } casos[] = {
      // 3 + (8 + 20) x 0.55 s pt <= 40 mm: s <= 6.81 pt.
      {"box front, 20 digits", "FC", QString(20, u'9'), 6.80},
      // 6 + (8 + 20) x 0.55 s pt <= 40 mm (the right-hand column starts 6 mm in): s <= 6.25.
      {"hidden, 20 digits", "OCULTA", QString(20, u'9'), 6.25},
      // The same for 10 digits: s <= 10.59 and s <= 9.73.
      {"box front, 10 digits", "FC", QString(10, u'9'), 10.55},
      {"hidden, 10 digits", "OCULTA", QString(10, u'9'), 9.70},
      {"box front, 6 digits fit at 12 pt", "FC", "458812", 12},
      {"hidden, 6 digits fit at 10 pt", "OCULTA", "458812", 10},
      {"box front, no size fits: 1 pt", "FC", QString(400, u'9'), 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.origem);
    novo_trabalho();
    janela.arquivo = c.numero;
    trabalho.margem_fc_col1 = trabalho.margem_oculta_col1 = 0;
    trabalho.margem_fc_col2 = trabalho.margem_oculta_col2 = 40;
    Imprime_CabecAlho(janela, c.tipo);
    const auto t = textos();
    ASSERT_FALSE(t.empty());
    for (const PrintOp& op : t) {
      EXPECT_NEAR(op.font.sizePt, c.tamanho, 1e-4);
      const double coluna = op.xMm >= 40 ? 40 : 0;
      if (c.tamanho > 1) {
        EXPECT_LE(op.xMm + op.wMm, coluna + 40 + 1e-6) << op.text.toStdString();
      }
    }
  }
}

}  // namespace
