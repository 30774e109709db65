// Accessory labels, 40 x 20 mm, two across: every element of a row with its font and its
// offset from the label's origin, the description split at 52 mm (a long word included),
// the column protocol and a code the barcode drawer refuses.

#include "layout_fixture.h"

#include "labels/imprime_acessorio_40_20_2.h"
#include "labels/module1.h"
#include "labels/print_job_state.h"

#include "platform/error.h"
#include "platform/units.h"

#include <algorithm>

namespace {

const QString kCal = kCalibri;
const QString kFgm = kFranklinMedium;

// The arguments of one call, as the dispatcher passes them.
struct Acessorio {
  QString M_TIPO = "M";
  QString m_descricao = "BOLSA TIRACOLO FEMININA EM COURO LEGITIMO COM ALCA CARAMELO";
  QString m_referencia = "567";
  QString m_codigo = "AC0401567";
  QString m_codbar = "7891234567895";
  QString m_tamanho = "4";
  QString m_preco = "59,90";
  std::int16_t m_qte = 2;
  QString m_bandeira = " F2 ";
  QString m_semana = "S07 ";
  QString m_promocao = "PROMO";
};

class AccessoryLayoutTest : public LayoutTest {
 protected:
  void imprime(const Acessorio& a) {
    Imprime_Acessorio_40_20_2(janela, a.M_TIPO, a.m_descricao, a.m_referencia, a.m_codigo,
                              a.m_codbar, a.m_tamanho, a.m_preco, a.m_qte, a.m_bandeira, a.m_semana,
                              a.m_promocao);
  }
  void margens(const Margens& m) {
    trabalho.margem_oculta_col1 = m.col1;
    trabalho.margem_oculta_col2 = m.col2;
    trabalho.margem_oculta_topo = m.topo;
  }
  // Where the barcode picture falls among the texts: the number of texts before it.
  size_t textosAntesDoCodigo() {
    size_t n = 0;
    for (const PrintOp& op : impressora().ops()) {
      if (op.kind == PrintOp::Kind::Picture && op.image.width() < 1000) return n;
      if (op.kind == PrintOp::Kind::Text) ++n;
    }
    return n;
  }
};

const Margens kMargensAcessorio[] = {
    {3, 45, 3, "built-in values of Margem_oculta1, Margem_oculta11, Margem_oculta2"},
    {5, 50, 2.5f, "a calibrated set"},
};

TEST_F(AccessoryLayoutTest, PricedTwoLineRowOfTheMarbetaBanner) {
  // The description passes 52 mm at its 43rd character ("...LEGITIMO C"); the last blank
  // of that prefix ends line 1. Price "59,90": cents measured in Calibri 5 bold, reais in
  // Calibri 24 bold.
  const double wc = larguraMm(2, 5, true);
  const double wr = larguraMm(3, 24, true);
  const double ws = larguraMm(2, 7, true);
  const double wa = larguraMm(7, 6, false);
  const std::vector<TextoEsperado> etiqueta = {
      {"59,", kCal, 24, true, 44.4 - wc - wr - 0.3, -1.1},                   // price 3: reais
      {"90", kCal, 12, true, 43 - wc, 0.3},                                  // price 4: cents
      {"R$", kMalgunSemilight, 7, true, 44.4 - wc - wr - ws - 0.35, 3.9},    // price 5
      {"À VISTA", kFgm, 6, false, 44.4 - wc - wr - ws - wa - 1, 4.55},       // price 6
      {"BOLSA TIRACOLO FEMININA EM COURO LEGITIMO", kFgm, 5, true, 7, 7.1},  // 1: line 1
      {"COM ALCA CARAMELO", kFgm, 5, true, 7, 8.7},                          // 2: line 2, trimmed
      {"AC0401567", kFgm, 5, true, 7, 10.5},                                 // 4: code as passed
      {"F2", kFgm, 5, true, 18.7, 10.5},                                     // 5: price band
      {"S07", kFgm, 5, true, 23.2, 10.5},                                    // 6: week
      {"789123", kFgm, 5, true, 9.8, 16.7},                                  // 8
      {"4567895", kFgm, 5, true, 21.2, 16.7},                                // 9
      {"PROMO", kFgm, 14, true, 37.5, 9.1},                                  // promotion, priced
      {"567", kFgm, 8, true, 35.4, 14.5},                                    // short code, priced
  };
  const std::vector<FiguraEsperada> figuras_etiqueta = {
      {9, 0.5, 28, 6, {0, 0, 300 * kLogoPxPorMm, 100}},  // pctlogo2
      {4.6, 12.7, 35, 10, {}},                           // 7: EAN-13, two-line box
  };
  for (const Margens& m : kMargensAcessorio) {
    SCOPED_TRACE(m.origem);
    novo_trabalho();
    margens(m);
    imprime(Acessorio{});
    // The columns start 4.8 mm and 1.5 mm left of their margins.
    const OrigemEtiqueta esquerda{m.col1 - 4.8, m.topo}, direita{m.col2 - 1.5, m.topo};
    const auto t = textos();
    EXPECT_EQ(t.size(), 2 * etiqueta.size());
    confereTextos(t, confereTextos(t, 0, etiqueta, esquerda), etiqueta, direita);
    const auto p = figuras();
    EXPECT_EQ(p.size(), 4u);
    confereFiguras(p, confereFiguras(p, 0, figuras_etiqueta, esquerda), figuras_etiqueta, direita);
    EXPECT_EQ(p.at(0).image, janela.logo2.image());
    EXPECT_EQ(p.at(3).image, janela.picture1.picture().image());
    EXPECT_EQ(textosAntesDoCodigo(), 9u);  // painted after the week
    EXPECT_EQ(trabalho.coluna_atual, 1);
    EXPECT_EQ(paginaSeguinte(), 2);
    EXPECT_EQ(trabalho.fonte_etiqueta, kFranklinMedium);
  }
}

TEST_F(AccessoryLayoutTest, UnpricedOneLineRowOfTheTornelBanner) {
  const std::vector<TextoEsperado> etiqueta = {
      {"CINTO COURO PRETO", kFgm, 5, true, 7, 7.2},  // 1: one-line
      {"AC0401567", kFgm, 5, true, 7, 9.3},          // 4
      {"F2", kFgm, 5, true, 18.7, 9.4},              // 5
      {"S07", kFgm, 5, true, 23.2, 9.3},             // 6
      {"789123", kFgm, 5, true, 9.8, 16.7},          // 8
      {"4567895", kFgm, 5, true, 21.2, 16.7},        // 9
      {"PROMO", kFgm, 14, true, 37.5, 8.1},          // promotion, 1 mm higher
      {"567", kFgm, 12, true, 34, 13},               // short code, unpriced
  };
  const std::vector<FiguraEsperada> figuras_etiqueta = {
      {7.7, -0.4, 22, 5, {0, 0, 300 * kLogoPxPorMm, 100}},  // pctlogo1
      {4.6, 12, 35, 11, {}},                                // 7: EAN-13, one-line box
  };
  for (const Margens& m : kMargensAcessorio) {
    SCOPED_TRACE(m.origem);
    novo_trabalho();
    margens(m);
    Acessorio a;
    a.M_TIPO = "Z";
    a.m_preco = " 0,00";
    a.m_descricao = "CINTO COURO PRETO";
    imprime(a);
    const OrigemEtiqueta esquerda{m.col1 - 4.8, m.topo}, direita{m.col2 - 1.5, m.topo};
    const auto t = textos();
    EXPECT_EQ(t.size(), 2 * etiqueta.size());
    confereTextos(t, confereTextos(t, 0, etiqueta, esquerda), etiqueta, direita);
    const auto p = figuras();
    EXPECT_EQ(p.size(), 4u);
    confereFiguras(p, confereFiguras(p, 0, figuras_etiqueta, esquerda), figuras_etiqueta, direita);
    EXPECT_EQ(p.at(0).image, janela.logo1.image());
    EXPECT_EQ(textosAntesDoCodigo(), 1u);  // painted right after line 1
    EXPECT_EQ(paginaSeguinte(), 2);
  }
}

TEST_F(AccessoryLayoutTest, BuiltInMarginsPutTheLeftOriginLeftOfThePageEdge) {
  trabalho.margem_oculta_col1 = 3;
  trabalho.margem_oculta_col2 = 45;
  trabalho.margem_oculta_topo = 3;
  Acessorio a;
  a.m_preco = "0,00";
  imprime(a);
  const auto t = textos();
  EXPECT_NEAR(t.at(0).xMm, -1.8 + 7, 1e-4);  // origin -1.8 mm
  EXPECT_NEAR(t.at(9).xMm, 43.5 + 7, 1e-4);  // origin 43.5 mm
}

TEST_F(AccessoryLayoutTest, DescriptionSplitsAtTheLastBreakBefore52Millimetres) {
  // 1 mm a character in "Franklin Gothic Medium" 7 pt, the measuring font.
  const QString x50(50, 'X'), y9(9, 'Y');
  struct Caso {
    const char* origem;
    QString descricao;
    std::vector<std::pair<QString, double>> linhas;  // text and dy at x0 + 7
  } casos[] = {
      {"exactly 52 mm: one line", QString(52, 'X'), {{QString(52, 'X'), 7.2}}},
      {"passes 52 mm after a blank: line 1 ends before it",
       x50 + " " + y9,
       {{x50, 7.1}, {y9, 8.7}}},
      {"a hyphen ends line 1", x50 + "-" + y9, {{x50 + "-", 7.1}, {y9, 8.7}}},
      {"the earlier of two breaks is not taken",
       QString(20, 'X') + "/" + QString(40, 'Y'),
       {{QString(20, 'X') + "/", 7.1}, {QString(40, 'Y'), 8.7}}},
      {"only a trailing blank passes 52 mm: one-line",
       QString(52, 'X') + " ",
       {{QString(52, 'X'), 7.2}}},
      {"one long word: line 1 takes what fits, line 2 the rest",
       QString(60, 'X'),
       {{QString(52, 'X'), 7.1}, {QString(8, 'X'), 8.7}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.origem);
    novo_trabalho();
    impressora().setWidthMetric([](const FontState& f, const QString& s) {
      if (f.name == kFranklinMedium && f.sizePt == 7) return units::mmToTwips(s.size());
      return RecordingPrinter::defaultWidthTwips(f, s);
    });
    Acessorio a;
    a.m_preco = "0,00";  // no price block: the description comes first
    a.m_descricao = c.descricao;
    a.m_qte = 1;
    imprime(a);
    const auto t = textos();
    ASSERT_GE(t.size(), c.linhas.size());
    for (size_t i = 0; i < c.linhas.size(); ++i) {
      EXPECT_EQ(t[i].text, c.linhas[i].first);
      EXPECT_NEAR(t[i].yMm, trabalho.margem_oculta_topo + c.linhas[i].second, 1e-4);
    }
    EXPECT_EQ(t[c.linhas.size()].text, "AC0401567");
  }
}

TEST_F(AccessoryLayoutTest, ColumnCounterCarriesTheRowAcrossCalls) {
  trabalho.margem_oculta_col1 = 3;
  trabalho.margem_oculta_col2 = 45;
  Acessorio a;
  a.m_qte = 3;  // left, right, new page, left
  imprime(a);
  EXPECT_EQ(trabalho.coluna_atual, 2);
  a.m_qte = 1;  // begun in the right column: that label ends the page
  imprime(a);
  EXPECT_EQ(trabalho.coluna_atual, 1);
  std::vector<std::pair<int, long>> logos;  // page and x (tenths of mm) of each logo
  for (const PrintOp& p : figuras()) {
    if (p.image.width() == 1000) logos.emplace_back(p.page, std::lround(p.xMm * 10));
  }
  // pctlogo2 at x0 + 9: origins -1.8 and 43.5 mm
  const std::vector<std::pair<int, long>> esperadas = {{1, 72}, {1, 525}, {2, 72}, {2, 525}};
  EXPECT_EQ(logos, esperadas);
  EXPECT_EQ(paginaSeguinte(), 3);
}

TEST_F(AccessoryLayoutTest, NoLabelsStillKeepsTheCodeAndStoresTheFont) {
  Acessorio a;
  a.m_qte = 0;
  imprime(a);
  EXPECT_TRUE(impressora().ops().empty());
  EXPECT_EQ(janela.barra, "7891234567895");
  EXPECT_EQ(trabalho.fonte_etiqueta, kFranklinMedium);
  EXPECT_EQ(trabalho.coluna_atual, 1);
}

TEST_F(AccessoryLayoutTest, TwelveDigitCodePrintsItsTwelveDigits) {
  Acessorio a;
  a.m_codbar = "789123456789";
  a.m_qte = 1;
  imprime(a);
  const auto t = textos();
  const auto digitos =
      std::find_if(t.begin(), t.end(), [](const PrintOp& o) { return o.text == "789123"; });
  ASSERT_NE(digitos, t.end());
  EXPECT_EQ((digitos + 1)->text, "456789");
  EXPECT_EQ(figuras().size(), 2u);
}

TEST_F(AccessoryLayoutTest, RefusedCodeStopsAfterTheLogoPriceAndDescription) {
  // The drawing order puts the logo, the price and the description before the barcode.
  Acessorio a;
  a.m_codbar = "78912345678X9";
  try {
    imprime(a);
    FAIL() << "the drawer accepted the code";
  } catch (const AppError& e) {
    EXPECT_EQ(e.source(), "EAN-13");
    EXPECT_EQ(e.description(), "An Invalid Character Found in Bar Text");
  }
  std::vector<QString> impressos;
  for (const PrintOp& t : textos()) impressos.push_back(t.text);
  EXPECT_EQ(impressos, (std::vector<QString>{"59,", "90", "R$", "À VISTA",
                                             "BOLSA TIRACOLO FEMININA EM COURO LEGITIMO",
                                             "COM ALCA CARAMELO"}));
  EXPECT_EQ(figuras().size(), 1u);  // the logo
  EXPECT_EQ(trabalho.coluna_atual, 2);
}

}  // namespace
