// The price tag: every text, box and logo of a row from the tag's own margins, the two
// banner forms, the second price in white on its black box, the right-hand prices 0.1 mm
// lower, the bold carried into the reference of the "M" form and the column protocol.

#include "earlier_labels_fixture.h"

#include "superseded/imprime_preco_40_20_2.h"

#include "labels/module1.h"
#include "labels/print_job_state.h"

namespace {

// Defaults give two labels of the non-"M" banner with logo and both prices; each test changes only
// the fields it is about.
struct Preco {
  QString M_TIPO = "Z";
  bool m_logo = true;
  QString m_referencia = "045";
  QString m_codigo = "1234567";
  std::int16_t m_qte = 2;
  QString m_preco1 = "199,90";
  QString m_preco2 = "149,90";
};

// Corners in mm from the tag's origin: confereCaixas compares the first corner to the box's
// position and the differences to its size, so {17.7, 9.9, 39.9, 14.8} at origin {2, 1} expects x
// 19.7, y 10.9, 22.2 wide and 4.9 high.
struct CaixaEsperada {
  double x1, y1, x2, y2;
};

class PriceTagTest : public LayoutTest {
 protected:
  // These margins are the origins the tests pass: {2, 1} for the left column and {44, 1} for the
  // right.
  void novo_trabalho() override {
    LayoutTest::novo_trabalho();
    margem_preco_col1 = 2;
    margem_preco_col2 = 44;
    margem_preco_topo = 1;
  }
  void imprime(const Preco& p) {
    Imprime_Preco_40_20_2(janela, p.M_TIPO, p.m_logo, p.m_referencia, p.m_codigo, p.m_qte,
                          p.m_preco1, p.m_preco2);
  }
  std::vector<PrintOp> caixas() { return impressora().ops(PrintOp::Kind::Box); }
  // Checks only the `esperadas.size()` boxes from index `inicio`, to 1e-4 mm; the ASSERT_GE ends
  // this helper, not the test, when too few boxes were drawn.
  static void confereCaixas(const std::vector<PrintOp>& caixas, size_t inicio,
                            const std::vector<CaixaEsperada>& esperadas, const OrigemEtiqueta& o) {
    ASSERT_GE(caixas.size(), inicio + esperadas.size());
    for (size_t i = 0; i < esperadas.size(); ++i) {
      SCOPED_TRACE("caixa " + std::to_string(i));
      const CaixaEsperada& e = esperadas[i];
      const PrintOp& c = caixas[inicio + i];
      EXPECT_NEAR(c.xMm, o.x + e.x1, 1e-4);
      EXPECT_NEAR(c.yMm, o.y + e.y1, 1e-4);
      EXPECT_NEAR(c.wMm, e.x2 - e.x1, 1e-4);
      EXPECT_NEAR(c.hMm, e.y2 - e.y1, 1e-4);
    }
  }
};

TEST_F(PriceTagTest, RowOfTheOtherBannerWithLogo) {
  // One label's five texts; only the price line's y is a parameter, since the right-hand label has
  // it 0.1 mm lower (10.7 against 10.6).
  auto etiqueta = [](double yPrecos) {
    return std::vector<TextoEsperado>{
        {"Ref.", kEdessa, 10, true, 24, 4.3},
        {"045", kEdessa, 16, true, 31, 2.8},
        {"De: 199,90", kEdessa, 11, false, 0, yPrecos},
        {"Por: 149,90", kEdessa, 11, false, 20.4, yPrecos},
        {"COD: 1234567", kEdessa, 8, false, 0, 15.6},
    };
  };
  imprime(Preco{});
  const auto t = textos();
  ASSERT_EQ(t.size(), 10u);
  // The inner call checks the left label from index 0, and its result is the index the right
  // label's texts start at.
  confereTextos(t, confereTextos(t, 0, etiqueta(10.6), {2, 1}), etiqueta(10.7), {44, 1});
  for (size_t i = 0; i < t.size(); ++i) {
    SCOPED_TRACE(t[i].text.toStdString());
    // With five texts a label, i % 5 == 3 picks "Por: 149,90" in each, indices 3 and 8: the only
    // white texts.
    EXPECT_EQ(t[i].font.color, i % 5 == 3 ? QColor(Qt::white) : QColor(Qt::black));
  }
  const auto c = caixas();
  ASSERT_EQ(c.size(), 2u);
  confereCaixas(c, 0, {{17.7, 9.9, 39.9, 14.8}}, {2, 1});
  confereCaixas(c, 1, {{17.7, 9.9, 39.9, 14.8}}, {44, 1});
  // The box is drawn before the white price, so the price shows on it.
  const auto& ops = impressora().ops();
  // The first box drawn is the left label's price box, so the op right after it must be that
  // label's white price.
  const auto caixa = std::find_if(ops.begin(), ops.end(),
                                  [](const PrintOp& o) { return o.kind == PrintOp::Kind::Box; });
  ASSERT_NE(caixa, ops.end());
  EXPECT_EQ((caixa + 1)->text, "Por: 149,90");
  const std::vector<FiguraEsperada> logo = {{0, 2.3, 24.3, 5, {}}};
  const auto p = figuras();
  ASSERT_EQ(p.size(), 2u);
  confereFiguras(p, confereFiguras(p, 0, logo, {2, 1}), logo, {44, 1});
  EXPECT_EQ(p[0].image, janela.logo1.image());
  EXPECT_EQ(ops.back().kind, PrintOp::Kind::Picture);  // the logo comes after the texts
  // Two labels fill the row: the counter is back at 1 and the next label goes on page 2.
  EXPECT_EQ(trabalho.coluna_atual, 1);
  EXPECT_EQ(paginaSeguinte(), 2);
  EXPECT_EQ(impressora().font().sizePt, 8);
  EXPECT_EQ(impressora().font().color, QColor(Qt::black));
}

TEST_F(PriceTagTest, BannerMHasTheRuledCornerAndItsOwnLogo) {
  // Bold set before the call: the left label's reference comes out bold, the right one's regular.
  impressora().setFontBold(true);  // the caller's weight reaches the first reference only
  Preco p;
  p.M_TIPO = "M";
  imprime(p);
  const auto t = textos();
  ASSERT_EQ(t.size(), 8u);
  confereTextos(t, 0, {{"045", kEdessa, 16, true, 31, 2.8}}, {2, 1});
  confereTextos(t, 4, {{"045", kEdessa, 16, false, 31, 2.8}}, {44, 1});
  const auto c = caixas();
  ASSERT_EQ(c.size(), 6u);
  // The "M" form draws three boxes a label: a 0.5 mm wide rule and a 0.5 mm high rule make the
  // corner, then the same price box as the other banner.
  confereCaixas(c, 0, {{28, 1.8, 28.5, 7.3}, {28, 7.3, 39, 7.8}, {17.7, 9.9, 39.9, 14.8}}, {2, 1});
  confereFiguras(figuras(), 0, {{1, 2, 24.5, 5, {}}}, {2, 1});
  EXPECT_EQ(figuras().at(0).image, janela.logo2.image());
}

TEST_F(PriceTagTest, OtherBannerCodesAndNoLogo) {
  // A lowercase "m" is not the "M" form; it and the empty code give the same label as "Z".
  // novo_trabalho clears the job between cases.
  for (const QString& tipo : {QString("m"), QString(""), QString("Z")}) {
    SCOPED_TRACE(tipo.toStdString());
    novo_trabalho();
    Preco p;
    p.M_TIPO = tipo;
    p.m_logo = false;
    p.m_preco1 = "";
    p.m_preco2 = "";
    p.m_qte = 1;
    imprime(p);
    // Empty prices leave only their prefixes, and with no logo no picture is drawn.
    EXPECT_EQ(impressos(textos()),
              (std::vector<QString>{"Ref.", "045", "De: ", "Por: ", "COD: 1234567"}));
    EXPECT_TRUE(figuras().empty());
    EXPECT_EQ(caixas().size(), 1u);  // the price box only
  }
}

TEST_F(PriceTagTest, ColumnsFollowTheCounter) {
  struct Caso {
    const char* origem;
    std::int16_t coluna, qte;
    std::vector<std::pair<int, int>> etiquetas;  // page and margin
    std::int16_t colunaDepois;
    int paginaSeguinte;
  } casos[] = {
      {"no label", 1, 0, {}, 1, 1},
      {"one label: left, row open", 1, 1, {{1, 2}}, 2, 1},
      {"four labels", 1, 4, {{1, 2}, {1, 44}, {2, 2}, {2, 44}}, 1, 3},
      {"three labels", 1, 3, {{1, 2}, {1, 44}, {2, 2}}, 2, 2},
      {"counter 0", 0, 1, {{1, 44}}, 1, 2},
      {"counter 3", 3, 1, {{1, 44}}, 1, 2},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.origem);
    novo_trabalho();
    trabalho.coluna_atual = c.coluna;
    Preco p;
    p.m_qte = c.qte;
    imprime(p);
    std::vector<std::pair<int, int>> etiquetas;
    for (const PrintOp& t : textos())
      if (t.text == "045") etiquetas.emplace_back(t.page, int(std::lround(t.xMm - 31)));
    EXPECT_EQ(etiquetas, c.etiquetas);
    EXPECT_EQ(trabalho.coluna_atual, c.colunaDepois);
    EXPECT_EQ(paginaSeguinte(), c.paginaSeguinte);
  }
}

}  // namespace
