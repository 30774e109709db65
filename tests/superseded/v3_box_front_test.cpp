// The third box-front layout: every element of a row in the label font with its offset from
// the column margin, the price block right-aligned to 35 mm, the description at 9 or 7 pt on
// one or two lines, the size by its length, the Marbeta logo for every banner, the column
// protocol and a code the barcode drawer refuses.

#include "earlier_labels_fixture.h"

#include "superseded/v3_imprime_40_45_2.h"

#include "labels/module1.h"
#include "labels/print_job_state.h"
#include "platform/error.h"
#include "platform/units.h"

namespace {

// This layout's cases start from the "Z" banner.
struct Frente : FrenteAntiga {
  Frente() : FrenteAntiga{"Z"} {}
};

using V3BoxFrontTest = FrenteAntigaTest<V3Imprime_40_45_2>;

// The price block of "129,90": cents at 9 pt bold, reais at 22 pt bold, "R$" at 8 pt and
// "À VISTA" at 7 pt, measured on the recording printer.
std::vector<TextoEsperado> bloco(const QString& reais, const QString& centavos) {
  const double wc = larguraMm(centavos.size(), 9, true);
  const double wr = larguraMm(reais.size(), 22, true);
  const double ws = larguraMm(2, 8, false);
  const double wv = larguraMm(7, 7, false);
  return {{reais, kEdessa, 22, true, 35 - wc - wr + 0.1, 9.2},
          {centavos, kEdessa, 9, true, 35 - wc - 0.1, 9},
          {"R$", kEdessa, 8, false, 35 - wc - wr - ws - 0.35, 12.7},
          {"À VISTA", kEdessa, 7, false, 35 - wc - wr - ws - wv - 1, 12.7}};
}

TEST_F(V3BoxFrontTest, RowOfTwoLabelsWithPriceAndTwoDescriptionLines) {
  // 9 pt measures 1.59 mm a character: the 27 characters stay under 45 mm, reach 35 mm at
  // the "I" of "LEGITIMO" and go back to the blank before it.
  std::vector<TextoEsperado> etiqueta = {
      {"23/B", kEdessa, 9, true, 16, 30.2},    // week, trimmed
      {"PROMO", kEdessa, 12, true, 32, 29.5},  // promotion, trimmed
      {"045", kEdessa, 34, true, 21.5, -0.6},  // reference
  };
  for (const TextoEsperado& t : bloco("129,", "90")) etiqueta.push_back(t);
  for (const TextoEsperado& t : std::vector<TextoEsperado>{
           {"1234567045", kEdessa, 8, false, 2.3, 16},  // code, two-line layout
           {"TENIS CASUAL COURO", kEdessa, 9, false, 2.3, 19.2},
           {"LEGITIMO", kEdessa, 9, false, 2.3, 22.4},
           {"PRETO", kEdessa, 9, false, 2.3, 25.6},
           {"38", kEdessa, 30, true, 1.8, 33.4},         // size of 2 characters
           {"789123", kEdessa, 7, false, 15.8, 39.8},    // digits 1 to 6
           {"4567895", kEdessa, 7, false, 27.2, 39.8}})  // digits 7 to 13
    etiqueta.push_back(t);
  Frente f;
  imprime(f);
  const auto t = textos();
  ASSERT_EQ(t.size(), 2 * etiqueta.size());
  confereTextos(t, confereTextos(t, 0, etiqueta, {2, 1}), etiqueta, {46, 1});
  // The barcode, then the Marbeta logo from the left 30 mm (60 pixels) of its picture.
  const std::vector<FiguraEsperada> figuras_ = {{10.6, 33, 35, 14, {}},
                                                {1.9, 0, 20, 10, QRectF(0, 0, 60, 100)}};
  const auto p = figuras();
  ASSERT_EQ(p.size(), 4u);
  confereFiguras(p, confereFiguras(p, 0, figuras_, {2, 1}), figuras_, {46, 1});
  EXPECT_EQ(p[1].image, janela.logo2.image());  // Marbeta, though the banner was "Z"
  EXPECT_EQ(f.M_TIPO, "M");
  EXPECT_EQ(trabalho.coluna_atual, 1);
  EXPECT_EQ(paginaSeguinte(), 2);
  EXPECT_EQ(impressora().font().sizePt, 7);
  EXPECT_EQ(impressora().scaleMode(), ScaleMode::Millimeters);
}

TEST_F(V3BoxFrontTest, PriceBlockByThePriceText) {
  struct Caso {
    const char* origem;
    QString preco;
    std::vector<TextoEsperado> bloco;  // empty: no price elements
  } casos[] = {
      {"no price", "0,00", {}},
      {"no price with blanks around it", " 0,00 ", {}},
      {"129,90", "129,90", bloco("129,", "90")},
      {"no comma: the whole as cents", "50", bloco("", "50")},
      {"blank price: only R$ and À VISTA", "", bloco("", "")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.origem);
    novo_trabalho();
    Frente f;
    f.m_preco = c.preco;
    f.m_qte = 1;
    imprime(f);
    const auto t = textos();
    ASSERT_EQ(t.size(), 10 + c.bloco.size());
    confereTextos(t, 3, c.bloco, {2, 1});
    EXPECT_EQ(t[3 + c.bloco.size()].text, "1234567045");
  }
}

TEST_F(V3BoxFrontTest, DescriptionSizeAndLines) {
  // The recording printer: 1.59 mm a character at 9 pt, 1.23 mm at 7 pt.
  struct Caso {
    const char* origem;
    QString descricao;
    double tamanho;
    std::vector<QString> linhas;  // as printed between code and colour
    double yCodigo;
  } casos[] = {
      {"fits 35 mm at 9 pt: one line", "TENIS CASUAL", 9, {"TENIS CASUAL"}, 19},
      {"over 45 mm at 9 pt: 7 pt, split measured at 7 pt",
       "SAPATO SOCIAL MASCULINO COURO LEGITIMO",
       7,
       {"SAPATO SOCIAL MASCULINO", "COURO LEGITIMO"},
       16},
      {"no blank: cut where it reaches 35 mm", QString(25, 'A'), 9, {QString(23, 'A'), "AA"}, 16},
      {"only blanks after the break: one line",
       "TENIS CASUAL COURO      ",
       9,
       {"TENIS CASUAL COURO"},
       19},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.origem);
    novo_trabalho();
    Frente f;
    f.m_descricao = c.descricao;
    f.m_qte = 1;
    imprime(f);
    const auto t = textos();
    ASSERT_EQ(t.size(), 12 + c.linhas.size());
    EXPECT_NEAR(t[7].yMm, 1 + c.yCodigo, 1e-4);
    for (size_t i = 0; i < c.linhas.size(); ++i) {
      EXPECT_EQ(t[8 + i].text, c.linhas[i]);
      EXPECT_EQ(t[8 + i].font.sizePt, c.tamanho);
    }
    const PrintOp& cor = t[8 + c.linhas.size()];
    EXPECT_EQ(cor.text, "PRETO");
    EXPECT_NEAR(cor.yMm, 1 + (c.linhas.size() == 2 ? 25.6 : 25.4), 1e-4);
    EXPECT_NEAR(t[8].yMm, 1 + (c.linhas.size() == 2 ? 19.2 : 22.2), 1e-4);
  }
}

TEST_F(V3BoxFrontTest, SizeIsPlacedByItsLength) {
  struct Caso {
    QString tamanho;
    double pontos, dx;  // 0 points: not printed
  } casos[] = {{"7", 30, 4.5}, {"38", 30, 1.8}, {" 38", 22, 0.4}, {"1234", 0, 0}, {" ", 0, 0}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tamanho.toStdString());
    novo_trabalho();
    Frente f;
    f.m_tamanho = c.tamanho;
    f.m_qte = 1;
    imprime(f);
    const auto t = textos();
    ASSERT_EQ(t.size(), c.pontos > 0 ? 14u : 13u);
    if (c.pontos > 0)
      confereTextos(t, 11, {{c.tamanho, kEdessa, c.pontos, true, c.dx, 33.4}}, {2, 1});
  }
}

TEST_F(V3BoxFrontTest, ColumnsCarryAcrossCalls) {
  Frente f;
  f.m_qte = 3;
  imprime(f);
  EXPECT_EQ(trabalho.coluna_atual, 2);
  f.m_qte = 0;
  imprime(f);
  EXPECT_EQ(trabalho.coluna_atual, 2);
  f.m_qte = 1;
  imprime(f);
  EXPECT_EQ(trabalho.coluna_atual, 1);
  std::vector<std::pair<int, long>> referencias;
  for (const PrintOp& t : textos())
    if (t.text == "045") referencias.emplace_back(t.page, std::lround(t.xMm - 21.5));
  const std::vector<std::pair<int, long>> esperadas = {{1, 2}, {1, 46}, {2, 2}, {2, 46}};
  EXPECT_EQ(referencias, esperadas);
  EXPECT_EQ(paginaSeguinte(), 3);
}

TEST_F(V3BoxFrontTest, WrongCheckDigitIsPrintedAsPassed) {
  Frente f;
  f.m_codbar = "7891234567891";
  f.m_qte = 1;
  imprime(f);
  ASSERT_FALSE(textos().empty());
  EXPECT_EQ(textos().back().text, "4567891");
  Frente certo;
  certo.m_qte = 1;
  QImage errado = janela.picture1.picture().image();
  novo_trabalho();
  imprime(certo);
  EXPECT_EQ(janela.picture1.picture().image(), errado);  // the bars carry the computed digit
}

TEST_F(V3BoxFrontTest, RefusedCodeEndsTheCallAfterWeekAndPromotion) {
  Frente f;
  f.m_codbar = "78912";
  try {
    imprime(f);
    FAIL() << "the drawer accepted the code";
  } catch (const AppError& e) {
    EXPECT_EQ(e.description(), "Should be 12 Digit Numbers");
  }
  EXPECT_EQ(impressos(textos()), (std::vector<QString>{"23/B", "PROMO"}));
  EXPECT_EQ(trabalho.coluna_atual, 2);
  EXPECT_EQ(impressora().scaleMode(), ScaleMode::Millimeters);
}

}  // namespace
