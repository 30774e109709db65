// The accessory layout before the current one: every element of a row with its font and its
// offset from the shifted column origin, the price block, the 52 mm split on one or two
// lines, the column protocol, the shared margins left as they were from call to call, and a
// code the barcode drawer refuses.

#include "earlier_labels_fixture.h"

#include "superseded/v_ate_2606_imprime_acessorio_40_20_2.h"

#include "labels/module1.h"
#include "labels/print_job_state.h"
#include "platform/error.h"
#include "platform/units.h"

namespace {

// Short names for the fixture's font constants, so the expected elements below stay on one line.
const QString kCal = kCalibri;
const QString kFgm = kFranklinMedium;
const QString kMalgun = kMalgunSemilight;

// The arguments of one accessory call; each case changes only the fields it tests. The default
// quantity of 2 fills exactly one row.
struct Acessorio {
  QString M_TIPO = "M";
  QString m_descricao = "CINTO COURO";
  QString m_referencia = "REF";
  QString m_codigo = "1234567045";
  QString m_codbar = "7891234567895";
  QString m_tamanho = "U";
  QString m_preco = "49,90";
  std::int16_t m_qte = 2;
  // Passed with blanks around it and expected on the label as "F3"; the week below likewise comes
  // out as "23/B".
  QString m_bandeira = " F3 ";
  QString m_semana = " 23/B ";
  QString m_promocao = "PROMO";
};

class VAte2606AccessoryTest : public LayoutTest {
 protected:
  // Every expected origin in this file is computed from these three values, so changing one moves
  // every expected x or y.
  void novo_trabalho() override {
    LayoutTest::novo_trabalho();
    trabalho.margem_oculta_col1 = 10;
    trabalho.margem_oculta_col2 = 52;
    trabalho.margem_oculta_topo = 1;
  }
  // Passes the fields in the layout's argument order. A code the barcode drawer refuses surfaces
  // here as AppError.
  void imprime(const Acessorio& a) {
    V_ate_2606_Imprime_Acessorio_40_20_2(janela, a.M_TIPO, a.m_descricao, a.m_referencia,
                                         a.m_codigo, a.m_codbar, a.m_tamanho, a.m_preco, a.m_qte,
                                         a.m_bandeira, a.m_semana, a.m_promocao);
  }
  // 4.8 mm and 1.5 mm left of the margins.
  const OrigemEtiqueta esquerda{5.2, 1}, direita{50.5, 1};
};

// The expected price block for one label. Each element is placed to the left of the one after it
// by its own width: the reais end at 44.4 mm less the cents' width, "R$" sits 0.35 mm further left
// of the reais, and "À VISTA" sits 1 mm left of "R$". The cents alone are anchored at 43 mm.
std::vector<TextoEsperado> bloco(const QString& reais, const QString& centavos) {
  const double lc = larguraMm(centavos.size(), 5, true);  // measured at 5 pt, printed at 12
  const double lr = larguraMm(reais.size(), 24, true);
  const double ls = larguraMm(2, 7, true);
  const double lv = larguraMm(7, 6, false);
  return {{reais, kCal, 24, true, 44.4 - lc - lr - 0.3, -1.1},
          {centavos, kCal, 12, true, 43 - lc, 0.3},
          {"R$", kMalgun, 7, true, 44.4 - lc - lr - ls - 0.35, 3.9},
          {"À VISTA", kFgm, 6, false, 44.4 - lc - lr - ls - lv - 1, 4.55}};
}

TEST_F(VAte2606AccessoryTest, RowOfTwoLabelsWithPriceOnOneLine) {
  std::vector<TextoEsperado> etiqueta = bloco("49,", "90");
  for (const TextoEsperado& t : std::vector<TextoEsperado>{
           {"CINTO COURO", kFgm, 5, true, 7, 7.2},  // line 1
           {"1234567045", kFgm, 5, true, 7, 9.3},   // code, one-line layout
           {"F3", kFgm, 5, true, 18.7, 9.4},        // faixa, 0.1 mm lower
           {"23/B", kFgm, 5, true, 23.2, 9.3},      // week
           {"789123", kFgm, 5, true, 9.5, 15.6},    // digits 1 to 6
           {"4567895", kFgm, 5, true, 21.2, 15.8},  // digits 7 to 13, 0.2 mm lower
           {"PROMO", kFgm, 14, true, 37.5, 9.1},    // promotion beside a price
           {"045", kFgm, 8, true, 35.4, 14.5}})     // the code's last three
    etiqueta.push_back(t);
  // The logo, cropped to the left 600 pixels of its picture, then the barcode. Each label draws
  // both, hence four figures for the row.
  const std::vector<FiguraEsperada> figuras_ = {{9, 0.5, 28, 6, QRectF(0, 0, 600, 100)},
                                                {4.6, 12, 35, 8, {}}};
  Acessorio a;
  imprime(a);
  const auto t = textos();
  ASSERT_EQ(t.size(), 2 * etiqueta.size());
  // The inner call returns the index just past the left label's elements, so the outer call checks
  // the right label from there.
  confereTextos(t, confereTextos(t, 0, etiqueta, esquerda), etiqueta, direita);
  const auto p = figuras();
  ASSERT_EQ(p.size(), 4u);
  confereFiguras(p, confereFiguras(p, 0, figuras_, esquerda), figuras_, direita);
  // Banner "M" takes logo2; any other banner takes logo1, as the next test shows.
  EXPECT_EQ(p[0].image, janela.logo2.image());
  EXPECT_EQ(trabalho.coluna_atual, 1);
  EXPECT_EQ(paginaSeguinte(), 2);
  EXPECT_EQ(trabalho.fonte_etiqueta, kFgm);
  EXPECT_EQ(janela.barra, a.m_codbar);
}

// Two calls of two labels each: each call fills a whole row, so the tails sit at the left and
// right origins of 5.2 and 50.5 mm twice, on two pages.
TEST_F(VAte2606AccessoryTest, SharedMarginsStayPutFromCallToCall) {
  Acessorio a;
  a.m_qte = 2;
  imprime(a);
  imprime(a);
  EXPECT_EQ(trabalho.margem_oculta_col1, 10.0f);
  EXPECT_EQ(trabalho.margem_oculta_col2, 52.0f);
  std::vector<long> x;  // the tails' origins, tenths of mm
  for (const PrintOp& t : textos())
    if (t.text == "045") x.push_back(std::lround((t.xMm - 35.4) * 10));
  EXPECT_EQ(x, (std::vector<long>{52, 505, 52, 505}));
  a.m_qte = 0;  // no label: the margins are not touched either
  imprime(a);
  EXPECT_EQ(trabalho.margem_oculta_col1, 10.0f);
  EXPECT_EQ(trabalho.fonte_etiqueta, kFgm);
}

// A zero price, with or without blanks around it, drops the price block. The promotion then rises
// 1 mm, the tail grows to 12 pt at (34, 13) and the logo shrinks to 22 by 5 mm.
TEST_F(VAte2606AccessoryTest, WithoutAPriceAndBanners) {
  struct Caso {
    const char* origem;
    QString preco, M_TIPO, codigo;
    std::vector<TextoEsperado> fim;
    FiguraEsperada logo;
    bool logo2;
  } casos[] = {
      {"no price: promotion higher, tail at 12 pt",
       " 0,00 ",
       "Z",
       "1234567045",
       {{"PROMO", kFgm, 14, true, 37.5, 8.1}, {"045", kFgm, 12, true, 34, 13}},
       {7.7, -0.4, 22, 5, QRectF(0, 0, 600, 100)},
       false},
      {"lower-case m, a short code",
       "0,00",
       "m",
       "45",
       {{"PROMO", kFgm, 14, true, 37.5, 8.1}, {"45", kFgm, 12, true, 34, 13}},
       {7.7, -0.4, 22, 5, QRectF(0, 0, 600, 100)},
       false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.origem);
    novo_trabalho();
    Acessorio a;
    a.m_preco = c.preco;
    a.M_TIPO = c.M_TIPO;
    a.m_codigo = c.codigo;
    a.m_qte = 1;
    imprime(a);
    const auto t = textos();
    ASSERT_EQ(t.size(), 8u);
    EXPECT_EQ(t[0].text, "CINTO COURO");
    confereTextos(t, 6, c.fim, esquerda);
    confereFiguras(figuras(), 0, {c.logo}, esquerda);
    EXPECT_EQ(figuras().at(0).image, (c.logo2 ? janela.logo2 : janela.logo1).image());
  }
}

// An empty or commaless price is not treated as zero: the four block elements are still drawn,
// with reais and cents as the fixture splits them.
TEST_F(VAte2606AccessoryTest, EmptyOrCommalessPriceStillDrawsTheBlock) {
  for (const QString& preco : {QString(), QString("50")}) {
    SCOPED_TRACE(preco.toStdString());
    novo_trabalho();
    Acessorio a;
    a.m_preco = preco;
    a.m_qte = 1;
    imprime(a);
    confereTextos(textos(), 0, bloco(reais_do_preco(preco), centavos_do_preco(preco)), esquerda);
  }
}

TEST_F(VAte2606AccessoryTest, DescriptionSplitsAtTheLastBreakOfThePrefixPast52Millimetres) {
  // One millimetre a character in the 7 pt measuring font: a prefix passes 52 mm at 53.
  const QString a50(50, 'A');
  struct Caso {
    const char* origem;
    QString descricao;
    std::vector<QString> linhas;
  } casos[] = {
      {"exactly 52 mm: one line", QString(52, 'A'), {QString(52, 'A')}},
      {"at the blank, trimmed away", a50 + "B CD", {a50 + "B", "CD"}},
      {"a hyphen ends line 1", a50 + "B-CD", {a50 + "B-", "CD"}},
      {"the last break of the prefix",
       "AB " + QString(47, 'A') + "B.CD",
       {"AB " + QString(47, 'A') + "B.", "CD"}},
      {"a line 2 of blanks: one line", a50 + "B   ", {a50 + "B"}},
      {"no break: what fits on line 1, the rest on line 2",
       QString(60, 'A'),
       {QString(52, 'A'), QString(8, 'A')}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.origem);
    novo_trabalho();
    // Only the measuring font is replaced, so every other element keeps the printer's default
    // widths.
    impressora().setWidthMetric([](const FontState& f, const QString& s) {
      if (f.name == kFgm && f.sizePt == 7) return units::mmToTwips(s.size());
      return RecordingPrinter::defaultWidthTwips(f, s);
    });
    Acessorio a;
    a.m_descricao = c.descricao;
    // A zero price removes the block, so the description starts the texts at index 0.
    a.m_preco = "0,00";
    a.m_qte = 1;
    imprime(a);
    const auto t = textos();
    const bool duas = c.linhas.size() == 2;
    // Seven texts follow the lines: code, faixa, week, two digit groups, promotion and tail.
    ASSERT_EQ(t.size(), 7 + c.linhas.size());
    for (size_t i = 0; i < c.linhas.size(); ++i) {
      EXPECT_EQ(t[i].text, c.linhas[i]);
      // The added 1 mm is the top margin set in novo_trabalho.
      EXPECT_NEAR(t[i].yMm, 1 + (i == 0 ? 7.2 : 9), 1e-4);
    }
    const size_t codigo = c.linhas.size();
    // A second line pushes the code and faixa down to a shared 10.8 mm, the digit groups to a
    // shared 16.1 mm and the barcode to 12.9 mm.
    EXPECT_NEAR(t[codigo].yMm, 1 + (duas ? 10.8 : 9.3), 1e-4);
    EXPECT_NEAR(t[codigo + 1].yMm, 1 + (duas ? 10.8 : 9.4), 1e-4);
    // The week, at index codigo + 2, is not checked here.
    EXPECT_NEAR(t[codigo + 3].yMm, 1 + (duas ? 16.1 : 15.6), 1e-4);
    EXPECT_NEAR(t[codigo + 4].yMm, 1 + (duas ? 16.1 : 15.8), 1e-4);
    EXPECT_NEAR(figuras().at(1).yMm, 1 + (duas ? 12.9 : 12), 1e-4);
  }
}

// Counter 1 starts on the left origin, and a page ends after each right-hand label. Counter 0
// prints on the right margin without ending the page, and a negative quantity prints nothing.
TEST_F(VAte2606AccessoryTest, ColumnsFollowTheCounter) {
  struct Caso {
    const char* origem;
    std::int16_t coluna, qte;
    std::vector<std::pair<int, long>> etiquetas;  // page and origin x in tenths of mm
    std::int16_t colunaDepois;
    int paginaSeguinte;
  } casos[] = {
      {"three labels", 1, 3, {{1, 52}, {1, 505}, {2, 52}}, 2, 2},
      {"counter 2", 2, 1, {{1, 505}}, 1, 2},
      {"counter 0: right margin, no new page", 0, 1, {{1, 505}}, 1, 1},
      {"no label", 1, -2, {}, 1, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.origem);
    novo_trabalho();
    trabalho.coluna_atual = c.coluna;
    Acessorio a;
    a.m_qte = c.qte;
    imprime(a);
    std::vector<std::pair<int, long>> etiquetas;
    for (const PrintOp& t : textos())
      if (t.text == "045") etiquetas.emplace_back(t.page, std::lround((t.xMm - 35.4) * 10));
    EXPECT_EQ(etiquetas, c.etiquetas);
    EXPECT_EQ(trabalho.coluna_atual, c.colunaDepois);
    EXPECT_EQ(paginaSeguinte(), c.paginaSeguinte);
  }
}

TEST_F(VAte2606AccessoryTest, RefusedCodeEndsTheCallAndLeavesMillimetres) {
  Acessorio a;
  a.m_codbar = "789123456789";  // 12 characters: the drawer gets only 12 and takes them
  a.m_qte = 1;
  imprime(a);
  // Clears the recording of the successful 12-character call, so only the refused call's output is
  // checked.
  novo_trabalho();
  a.m_codbar = "78912345";
  a.m_qte = 2;
  EXPECT_THROW(imprime(a), AppError);
  EXPECT_EQ(impressos(textos()),
            (std::vector<QString>{"49,", "90", "R$", "À VISTA", "CINTO COURO"}));
  EXPECT_EQ(figuras().size(), 1u);  // the logo
  EXPECT_EQ(trabalho.coluna_atual, 2);
  EXPECT_EQ(impressora().scaleMode(), ScaleMode::Millimeters);
  EXPECT_EQ(trabalho.margem_oculta_col1, 10.0f);
  EXPECT_EQ(paginaSeguinte(), 1);
}

}  // namespace
