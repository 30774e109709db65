// The first box-front layout: both banner forms of a row with every text and picture from
// the column origin, the cash price, the description size and split, the size by length
// and banner, the column protocol and a code the barcode drawer refuses before anything of
// its label is drawn.

#include "earlier_labels_fixture.h"

#include "superseded/v1_imprime_40_45_2.h"

#include "labels/module1.h"
#include "labels/print_job_state.h"
#include "platform/error.h"
#include "platform/units.h"

namespace {

// This layout's cases start from the "M" banner.
struct Frente : FrenteAntiga {
  Frente() : FrenteAntiga{"M"} {}
};

using V1BoxFrontTest = FrenteAntigaTest<v1Imprime_40_45_2>;

// Default quantity prints one full row: the left label at column origin (2, 1) mm and the right at
// (46, 1) mm, each with the same 14 texts, a barcode and a logo.
TEST_F(V1BoxFrontTest, RowOfBothBanners) {
  // 9 pt: 1.59 mm a character; the description reaches 35 mm inside "LEGITIMO" and goes back
  // to the blank before it.
  const double w = larguraMm(4, 14, true);  // "129," at 14 pt bold
  // Per-banner expectations: the reference's y, the size's x, each side's logo frame and which
  // window logo is drawn.
  struct Forma {
    const char* origem;
    QString M_TIPO;
    double yReferencia, xTamanho;
    FiguraEsperada logoEsquerda, logoDireita;
    bool logo2;
  } formas[] = {
      {"banner M",
       "M",
       0.4,
       2.5,
       {1.9, 0, 20, 10, QRectF(0, 0, 60, 100)},
       {1.1, 0, 20, 10, QRectF(0, 0, 60, 100)},
       true},
      {"other banner",
       "Z",
       1,
       2.8,
       {2, 2.5, 21, 6, QRectF(0, 0, 110, 100)},
       {2, 2.5, 21, 6, QRectF(0, 0, 110, 100)},
       false},
  };
  for (const Forma& f : formas) {
    SCOPED_TRACE(f.origem);
    novo_trabalho();
    Frente fr;
    fr.M_TIPO = f.M_TIPO;
    imprime(fr);
    // Positions are from the column origin; confereTextos adds each label's margin.
    const std::vector<TextoEsperado> etiqueta = {
        {"045", kEdessa, 30, true, 23.5, f.yReferencia},
        {"À VISTA", kEdessa, 6, false, 6.5, 12.6},
        {"129,", kEdessa, 14, true, 16.5, 10.5},
        {"90", kEdessa, 8, true, 16.5 + w + 0.4, 10.5},
        {"1234567045", kEdessa, 9, false, 2.3, 16},
        {"TENIS CASUAL COURO", kEdessa, 9, false, 2.3, 19},
        {"LEGITIMO", kEdessa, 9, false, 2.3, 22},
        {"PRETO", kEdessa, 9, false, 2.3, 25},
        {"38", kEdessa, 24, true, f.xTamanho, 31.5},
        {"23/B", kEdessa, 9, true, 20, 27.4},
        {"PROMO", kEdessa, 12, true, 35, 26.9},
        {"7", kEdessa, 8, false, 12.5, 37},
        {"891234", kEdessa, 8, false, 16, 37.2},
        {"567895", kEdessa, 8, false, 27.7, 37.2},
    };
    const auto t = textos();
    ASSERT_EQ(t.size(), 2 * etiqueta.size());
    // The inner call returns the index just past the left label's texts, so the outer call checks
    // the right label from there.
    confereTextos(t, confereTextos(t, 0, etiqueta, {2, 1}), etiqueta, {46, 1});
    const auto p = figuras();
    // Two pictures a label, barcode first, then the logo.
    ASSERT_EQ(p.size(), 4u);
    const FiguraEsperada barras{10, 24.6, 35, 14, {}};
    confereFiguras(p, 0, {barras, f.logoEsquerda}, {2, 1});
    confereFiguras(p, 2, {barras, f.logoDireita}, {46, 1});
    // p[1] is the left label's logo: banner "M" draws logo2, any other banner logo1.
    EXPECT_EQ(p[1].image, (f.logo2 ? janela.logo2 : janela.logo1).image());
    // A completed row puts the counter back at 1 and leaves the next label for page 2.
    EXPECT_EQ(trabalho.coluna_atual, 1);
    EXPECT_EQ(paginaSeguinte(), 2);
  }
}

// One label per case; with the default texts the description occupies indexes 5 and on, after
// reference, price parts and product code.
TEST_F(V1BoxFrontTest, DescriptionSizeAndLines) {
  struct Caso {
    const char* origem;
    QString descricao;
    double tamanho;
    std::vector<QString> linhas;
  } casos[] = {
      {"fits 35 mm at 9 pt: one line", "TENIS CASUAL", 9, {"TENIS CASUAL"}},
      {"over 45 mm at 9 pt: 7 pt, split at 7 pt",
       "SAPATO SOCIAL MASCULINO COURO LEGITIMO",
       7,
       {"SAPATO SOCIAL MASCULINO", "COURO LEGITIMO"}},
      {"no blank: cut after the crossing character", QString(25, 'A'), 9, {QString(23, 'A'), "AA"}},
      {"crossing on a blank: split right after it",
       "TENIS CASUAL COURO LEG TIMO",
       9,
       {"TENIS CASUAL COURO LEG", "TIMO"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.origem);
    novo_trabalho();
    Frente f;
    f.m_descricao = c.descricao;
    f.m_qte = 1;
    imprime(f);
    const auto t = textos();
    const bool duas = c.linhas.size() == 2;
    // Twelve texts besides the description lines.
    ASSERT_EQ(t.size(), 12 + c.linhas.size());
    // A one-line description pushes the code and description 3 mm lower (19 and 22 instead of 16
    // and 19), plus the 1 mm column origin.
    EXPECT_NEAR(t[4].yMm, 1 + (duas ? 16 : 19), 1e-4);
    for (size_t i = 0; i < c.linhas.size(); ++i) EXPECT_EQ(t[5 + i].text, c.linhas[i]);
    EXPECT_NEAR(t[5].yMm, 1 + (duas ? 19 : 22), 1e-4);
    EXPECT_EQ(t[5 + c.linhas.size()].text, "PRETO");
    // The colour line inherits the description's size, so a shrunk description also shrinks the
    // colour to 7 pt.
    EXPECT_EQ(t[5 + c.linhas.size()].font.sizePt, t[5].font.sizePt);
  }
}

TEST_F(V1BoxFrontTest, SevenPointsStillOnOneLineWhenItFits35Millimetres) {
  // 2 mm a character at 9 pt, 1 mm at 7 pt: 30 characters are 60 mm, then 30 mm.
  impressora().setWidthMetric([](const FontState& f, const QString& s) {
    // Any other size measures half a millimetre a character, so only the 9 pt and 7 pt
    // measurements steer the description.
    return units::mmToTwips(s.size() * (f.sizePt == 9 ? 2 : f.sizePt == 7 ? 1 : 0.5));
  });
  Frente f;
  f.m_descricao = QString(30, 'A');
  f.m_qte = 1;
  imprime(f);
  const auto t = textos();
  ASSERT_EQ(t.size(), 13u);
  // Index 4 is the product code; with one description line it sits at 19 mm and the colour follows
  // at 7 pt.
  confereTextos(t, 4,
                {{"1234567045", kEdessa, 9, false, 2.3, 19},
                 {QString(30, 'A'), kEdessa, 7, false, 2.3, 22},
                 {"PRETO", kEdessa, 7, false, 2.3, 25}},
                {2, 1});
}

TEST_F(V1BoxFrontTest, PriceAndSize) {
  struct Caso {
    const char* origem;
    QString preco, tamanho, M_TIPO;
    std::vector<QString> preco_impresso;
    bool tamanho_impresso;
  } casos[] = {
      {"no price", " 0,00 ", "7", "M", {}, true},
      {"empty price: À VISTA alone", "", "7", "M", {"À VISTA", "", ""}, true},
      {"no comma: cents only", "50", "7", "M", {"À VISTA", "", "50"}, true},
      {"four-character size", "129,90", "1234", "M", {"À VISTA", "129,", "90"}, false},
      {"blank size", "129,90", "   ", "Z", {"À VISTA", "129,", "90"}, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.origem);
    novo_trabalho();
    Frente f;
    f.m_preco = c.preco;
    f.m_tamanho = c.tamanho;
    f.M_TIPO = c.M_TIPO;
    f.m_qte = 1;
    imprime(f);
    // Element 0 is the reference; the price texts come right after it.
    const auto t = impressos(textos());
    EXPECT_EQ(std::vector<QString>(t.begin() + 1, t.begin() + 1 + c.preco_impresso.size()),
              c.preco_impresso);
    // The size is printed only when it is not blank and shorter than four characters.
    const auto it = std::find(t.begin(), t.end(), c.tamanho);
    EXPECT_EQ(it != t.end(), c.tamanho_impresso);
  }
  // Size points follow length, blanks included: one or two characters 24 pt, three 20 pt, so " 38"
  // takes 20. The x depends on the banner, and lowercase "m" counts as another banner.
  struct Tamanho {
    QString tamanho, M_TIPO;
    double pontos, x, y;
  } tamanhos[] = {{"7", "M", 24, 3.7, 31.5},
                  {"7", "Z", 24, 3.8, 31.5},
                  {"XGG", "M", 20, 2.3, 32},
                  {"XGG", "m", 20, 2.5, 32},
                  {" 38", "Z", 20, 2.5, 32}};
  for (const Tamanho& c : tamanhos) {
    SCOPED_TRACE((c.M_TIPO + " '" + c.tamanho + "'").toStdString());
    novo_trabalho();
    Frente f;
    f.m_tamanho = c.tamanho;
    f.M_TIPO = c.M_TIPO;
    f.m_qte = 1;
    imprime(f);
    // With the default two-line description, index 8 is the size.
    confereTextos(textos(), 8, {{c.tamanho, kEdessa, c.pontos, true, c.x, c.y}}, {2, 1});
  }
}

// Counter 1 places a label left; 0, 2 or 3 place it right, after which the counter returns to 1
// and the page ends.
TEST_F(V1BoxFrontTest, ColumnsFollowTheCounter) {
  struct Caso {
    const char* origem;
    std::int16_t coluna, qte;
    std::vector<std::pair<int, int>> etiquetas;
    std::int16_t colunaDepois;
    int paginaSeguinte;
  } casos[] = {
      {"three labels", 1, 3, {{1, 2}, {1, 46}, {2, 2}}, 2, 2},
      {"counter 0", 0, 1, {{1, 46}}, 1, 2},
      {"counter 3", 3, 1, {{1, 46}}, 1, 2},
      {"no label", 1, 0, {}, 1, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.origem);
    novo_trabalho();
    trabalho.coluna_atual = c.coluna;
    Frente f;
    f.m_qte = c.qte;
    imprime(f);
    std::vector<std::pair<int, int>> etiquetas;
    for (const PrintOp& t : textos())
      if (t.text == "045") etiquetas.emplace_back(t.page, int(std::lround(t.xMm - 23.5)));
    EXPECT_EQ(etiquetas, c.etiquetas);
    EXPECT_EQ(trabalho.coluna_atual, c.colunaDepois);
    EXPECT_EQ(paginaSeguinte(), c.paginaSeguinte);
  }
}

// An 11-digit code is refused by the barcode drawer with an AppError before anything of the label
// is drawn.
TEST_F(V1BoxFrontTest, RefusedCodeDrawsNothingOfItsLabel) {
  Frente f;
  f.m_codbar = "78912345678";
  try {
    imprime(f);
    FAIL() << "the drawer accepted the code";
  } catch (const AppError& e) {
    EXPECT_EQ(e.description(), "Should be 12 Digit Numbers");
  }
  EXPECT_TRUE(impressora().ops().empty());
  // The counter has already moved to the right-hand column, and the printer is left in
  // millimetres.
  EXPECT_EQ(trabalho.coluna_atual, 2);
  EXPECT_EQ(impressora().scaleMode(), ScaleMode::Millimeters);
}

}  // namespace
