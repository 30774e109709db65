// The two box-front layouts before the current one: every element of a row with its font
// and offset from the column margin, the price block ending at 39.2 mm, the 32 mm cut of the
// description, the size by its length and the font it leaves to the digits, the caller's
// texts they change, and the later version's newborn mark and fitted subsegment line.

#include "earlier_labels_fixture.h"

#include "superseded/frente_caixa_preco_antigas.h"

#include "labels/module1.h"
#include "labels/print_job_state.h"
#include "platform/error.h"
#include "platform/units.h"

namespace {

// Short aliases for the three faces the expected texts use: the price digits, size and week in
// kCal, the labels' other texts in kFgm, and "R$" in kMalgun.
const QString kCal = kCalibri;
const QString kFgm = kFranklinMedium;
const QString kMalgun = kMalgunSemilight;

// These layouts' cases: the "M" banner, a promotion without blanks, and the banner's text.
struct Frente : FrenteAntiga {
  Frente() : FrenteAntiga{"M"} { m_promocao = "PROMO"; }
  // The banner's text is the thirteenth argument both versions take beyond FrenteAntiga's fields;
  // it prints as the price band, 35 mm across and 18.7 mm down from the label's origin.
  QString m_bandeira = "FAIXA 3";
};

class BoxFrontPriceVersionsTest : public MargensFrenteAntigaTest {
 protected:
  // The layout writes back into f's fields, so each test can check what the call left in the
  // caller's variables, such as the emptied promotion or the description without line breaks.
  void antes_1402(Frente& f) {
    Vantes_1402_Imprime_40_45_2(janela, f.M_TIPO, f.m_descricao, f.m_cor, f.m_referencia,
                                f.m_codigo, f.m_codbar, f.m_tamanho, f.m_preco, f.m_qte,
                                f.m_promocao, f.m_semana, f.m_bandeira);
  }
  // Same arguments in the same order as the earlier version; the two differ only by the newborn
  // mark and by the subsegment line printed where no price is.
  void v18_09(Frente& f) {
    V18_09_Imprime_40_45_2(janela, f.M_TIPO, f.m_descricao, f.m_cor, f.m_referencia, f.m_codigo,
                           f.m_codbar, f.m_tamanho, f.m_preco, f.m_qte, f.m_promocao, f.m_semana,
                           f.m_bandeira);
  }
};

// Expected price block, its x offsets taken from the widths of its own texts: the cents end at
// 39.3 - cw - 0.1 + cw = 39.2 mm, the reais sit just left of the cents, and "R$" and "À VISTA" are
// placed leftwards from 38.5 mm.
std::vector<TextoEsperado> bloco(const QString& reais, const QString& centavos) {
  const double cw = larguraMm(centavos.size(), 9, true);
  const double rw = larguraMm(reais.size(), 30, true);
  const double sw = larguraMm(2, 7, true);
  // Seven characters at 6 pt, not bold: the length of "À VISTA".
  const double vw = larguraMm(7, 6, false);
  return {{reais, kCal, 30, true, 39.3 - cw - rw + 0.1, 6.7},
          {centavos, kCal, 9, true, 39.3 - cw - 0.1, 9},
          {"R$", kMalgun, 7, true, 38.5 - cw - rw - sw - 0.35, 13.4},
          {"À VISTA", kFgm, 6, false, 38.5 - cw - rw - sw - vw - 1, 14.4}};
}

TEST_F(BoxFrontPriceVersionsTest, RowOfTwoLabelsOfBothVersions) {
  // 7 pt measures 1.23 mm a character: the description passes 32 mm at its 26th character
  // and is cut there, inside the word.
  std::vector<TextoEsperado> etiqueta = {
      {"23/B", kCal, 8, false, 17, 29.4},  // week
      {"", kCal, 16, true, 30, 27},        // promotion, always emptied first
      {"045", kFgm, 12, true, 30, -0.3},   // reference beside a price
  };
  // "129,90" splits into "129," and "90": the reais keep the comma, and the block follows the
  // reference.
  for (const TextoEsperado& t : bloco("129,", "90")) etiqueta.push_back(t);
  for (const TextoEsperado& t : std::vector<TextoEsperado>{
           {"FAIXA 3", kFgm, 7, false, 35, 18.7},                    // price band
           {"1234567045", kFgm, 7, true, 2.3, 18},                   // code, two lines
           {"TENIS CASUAL COURO LEGITIM", kFgm, 7, false, 2.3, 21},  // line 1
           {"O", kFgm, 7, false, 2.3, 24},                           // line 2
           {"PRETO", kFgm, 7, false, 2.3, 27},                       // colour
           {"38", kCal, 32, true, 1.6, 31},                          // size
           {"789123", kCal, 7, false, 16.4, 39.5},                   // digits in the
           {"4567895", kCal, 7, false, 27.7, 39.5}})                 // size's font
    etiqueta.push_back(t);
  // Two pictures a label: a 35 by 14 mm picture drawn without a source region, then the logo cut
  // from a 600 by 100 pixel region of its image.
  const std::vector<FiguraEsperada> figuras_ = {{11.4, 33, 35, 14, {}},
                                                {2.5, 0, 38, 10, QRectF(0, 0, 600, 100)}};
  // With a price present and "ADULTO" as subsegment, the later version adds nothing, so both
  // versions must give the same row.
  for (bool segunda : {false, true}) {
    SCOPED_TRACE(segunda ? "V18_09" : "antes de 14/02");
    novo_trabalho();
    janela.subsegmento = "ADULTO";
    Frente f;
    segunda ? v18_09(f) : antes_1402(f);
    const auto t = textos();
    // m_qte is 2, so one row of two labels, the same texts in the same order in each column.
    ASSERT_EQ(t.size(), 2 * etiqueta.size());
    // confereTextos returns the index after the run it checked, which is where the second label's
    // texts start; the second label is offset from the 46 mm column margin.
    confereTextos(t, confereTextos(t, 0, etiqueta, {2, 1}), etiqueta, {46, 1});
    const auto p = figuras();
    ASSERT_EQ(p.size(), 4u);
    confereFiguras(p, confereFiguras(p, 0, figuras_, {2, 1}), figuras_, {46, 1});
    EXPECT_EQ(p[1].image, janela.logo2.image());
    EXPECT_EQ(f.m_promocao, "");
    // The job is left with the Franklin Semilight face, the one the description is measured in,
    // not the faces printed.
    EXPECT_EQ(trabalho.fonte_etiqueta, kFranklinSemilight);
    // After the second column the column returns to 1 and further drawing goes to page 2.
    EXPECT_EQ(trabalho.coluna_atual, 1);
    EXPECT_EQ(paginaSeguinte(), 2);
  }
}

TEST_F(BoxFrontPriceVersionsTest, NoLabelStillChangesTheCallersTexts) {
  Frente f;
  // A quantity of 0 draws nothing, yet the call still rewrites the caller's description and
  // promotion.
  f.m_qte = 0;
  f.m_descricao = "TENIS\r\nCASUAL\n";
  antes_1402(f);
  EXPECT_TRUE(impressora().ops().empty());
  // Both "\r\n" and the lone "\n" are removed without a blank taking their place: 5 + 6
  // characters.
  EXPECT_EQ(f.m_descricao, "TENISCASUAL");
  EXPECT_EQ(f.m_promocao, "");
  EXPECT_EQ(trabalho.fonte_etiqueta, kFranklinSemilight);
  EXPECT_EQ(trabalho.coluna_atual, 1);
}

TEST_F(BoxFrontPriceVersionsTest, DescriptionCutWhereItReaches32Millimetres) {
  // One millimetre a character in the 7 pt measuring font.
  struct Caso {
    const char* origem;
    QString descricao;
    std::vector<QString> linhas;
  } casos[] = {
      {"exactly 32 mm: one line", QString(32, 'A'), {QString(32, 'A')}},
      {"a little more: cut inside the word",
       QString(30, 'A') + "BCDE",
       {QString(30, 'A') + "BC", "DE"}},
      {"line breaks are measured and printed without",
       QString(30, 'A') + "\r\nB",
       {QString(30, 'A') + "B"}},
      {"only blanks after the cut: one line", QString(32, 'A') + "   ", {QString(32, 'A')}},
      {"line 2 printed as cut", QString(31, 'A') + "B  C ", {QString(31, 'A') + "B", "  C "}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.origem);
    novo_trabalho();
    // Only the measuring face reads 1 mm a character, so the cut depends on nothing but the
    // character count; the printed faces keep their default widths.
    impressora().setWidthMetric([](const FontState& f, const QString& s) {
      if (f.name == kFranklinSemilight) return units::mmToTwips(s.size());
      return RecordingPrinter::defaultWidthTwips(f, s);
    });
    Frente f;
    f.m_descricao = c.descricao;
    f.m_qte = 1;
    antes_1402(f);
    const auto t = textos();
    const bool duas = c.linhas.size() == 2;
    // Thirteen texts besides the description lines: week, promotion, reference, four of the price
    // block, band, code, colour, size and the two digit runs.
    ASSERT_EQ(t.size(), 13 + c.linhas.size());
    // Index 8 is the code, right after the band; it prints 1 mm lower when the description keeps
    // to one line (19 against 18 mm).
    EXPECT_NEAR(t[8].yMm, 1 + (duas ? 18 : 19), 1e-4);  // the code
    for (size_t i = 0; i < c.linhas.size(); ++i) EXPECT_EQ(t[9 + i].text, c.linhas[i]);
    // The colour moves up with a one-line description: 24 mm, against 27 mm under two lines.
    EXPECT_NEAR(t[9 + c.linhas.size()].yMm, 1 + (duas ? 27 : 24), 1e-4);  // the colour
  }
}

TEST_F(BoxFrontPriceVersionsTest, PriceAndBanner) {
  struct Caso {
    const char* origem;
    QString preco, M_TIPO;
    std::vector<TextoEsperado> inicio;  // reference and price block
    FiguraEsperada logo;
    bool logo2;
  } casos[] = {
      {"no price: large reference, no block",
       " 0,00 ",
       "M",
       {{"045", kFgm, 30, true, 20, -2.5}},
       {2.5, 0, 38, 10, QRectF(0, 0, 600, 100)},
       true},
      {"lower-case m: the other logo",
       "129,90",
       "m",
       {{"045", kFgm, 12, true, 30, -0.3}},
       {2.5, 1.5, 38, 6, QRectF(0, 0, 710, 100)},
       false},
      {"no comma: cents only",
       "50",
       "Z",
       {{"045", kFgm, 12, true, 30, -0.3}},
       {2.5, 1.5, 38, 6, QRectF(0, 0, 710, 100)},
       false},
  };
  for (Caso& c : casos) {
    SCOPED_TRACE(c.origem);
    novo_trabalho();
    // " 0,00 " is the no-price case: the reference prints at 30 pt and no block follows it.
    if (c.preco != " 0,00 ") {
      for (const TextoEsperado& t : bloco(reais_do_preco(c.preco), centavos_do_preco(c.preco)))
        c.inicio.push_back(t);
    }
    Frente f;
    f.m_preco = c.preco;
    f.M_TIPO = c.M_TIPO;
    f.m_qte = 1;
    antes_1402(f);
    // The check starts at index 2, after week and promotion; the first text after the reference
    // and block must be the band.
    const size_t fim = confereTextos(textos(), 2, c.inicio, {2, 1});
    EXPECT_EQ(textos().at(fim).text, "FAIXA 3");
    confereFiguras(figuras(), 1, {c.logo}, {2, 1});
    // Only an upper-case "M" takes logo2, at the top and 10 mm tall; "m", "Z" and the rest take
    // logo1, 1.5 mm down and 6 mm tall, cut from a 710 pixel wide region.
    EXPECT_EQ(figuras().at(1).image, (c.logo2 ? janela.logo2 : janela.logo1).image());
  }
}

TEST_F(BoxFrontPriceVersionsTest, SizeByItsLengthAndTheDigitsFont) {
  struct Caso {
    QString tamanho;
    // 1 character at 32 pt from 4.1 mm, 2 at 32 pt from 1.6 mm, 3 at 22 pt from 1.2 mm and 34 mm
    // down; 4 and more are not printed.
    double pontos, dx, dy;  // 0 points: not printed
    QString fonteDigitos;
  } casos[] = {{"7", 32, 4.1, 31, kCal},
               {"38", 32, 1.6, 31, kCal},
               {"XGG", 22, 1.2, 34, kCal},
               {"1234", 0, 0, 0, kCal},
               {"  ", 0, 0, 0, kFgm}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tamanho.toStdString());
    novo_trabalho();
    Frente f;
    f.m_tamanho = c.tamanho;
    f.m_qte = 1;
    antes_1402(f);
    const auto t = textos();
    ASSERT_GE(t.size(), 3u);
    if (c.pontos > 0) {
      // The size comes just before the two digit runs, so it is the third text from the end.
      confereTextos(t, t.size() - 3, {{c.tamanho, kCal, c.pontos, true, c.dx, c.dy}}, {2, 1});
    } else {
      // With no size printed, the colour takes that place.
      EXPECT_EQ(t.at(t.size() - 3).text, "PRETO");
    }
    EXPECT_EQ(t.back().font.name, c.fonteDigitos);
    EXPECT_EQ(t.back().font.sizePt, 7);
    EXPECT_FALSE(t.back().font.bold);
  }
}

TEST_F(BoxFrontPriceVersionsTest, NewbornMarkOnlyForRecemNascido) {
  struct Caso {
    QString subsegmento;
    bool rn;
  } casos[] = {
      {" recem nascido ", true}, {"RECEM NASCIDO", true}, {"RECEM NASCIDOS", false}, {"", false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.subsegmento.toStdString());
    novo_trabalho();
    janela.subsegmento = c.subsegmento;
    Frente f;
    f.m_qte = 1;
    v18_09(f);
    const auto t = textos();
    if (c.rn) {
      // The mark "RN" at 12 pt bold takes index 2, where the reference would otherwise come first.
      confereTextos(t, 2, {{"RN", kCal, 12, true, 30, 28.6}}, {2, 1});
    } else {
      EXPECT_EQ(t.at(2).text, "045");
    }
    novo_trabalho();
    janela.subsegmento = c.subsegmento;
    f.m_qte = 1;
    antes_1402(f);
    EXPECT_EQ(textos().at(2).text, "045");  // the earlier version has no mark
  }
}

TEST_F(BoxFrontPriceVersionsTest, SubsegmentTakesThePricesPlaceShrunkToFit) {
  struct Caso {
    const char* origem;
    QString subsegmento;
  } casos[] = {
      {"fits at 14 pt", "INFANTIL"},
      {"45 mm at 14 pt: lowered in 0.05 pt steps", "CALCADO INFANTIL"},
      {"never below 1.5 pt", QString(200, 'X')},
      {"blank: nothing visible", "  "},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.origem);
    novo_trabalho();
    janela.subsegmento = c.subsegmento;
    Frente f;
    // "0,00" means no price, so the later version prints the subsegment where the price block
    // would be.
    f.m_preco = "0,00";
    f.m_qte = 1;
    v18_09(f);
    const auto t = textos();
    // Index 3 follows week, promotion and the reference.
    const PrintOp& linha = t.at(3);
    ASSERT_EQ(linha.text, c.subsegmento);
    EXPECT_EQ(linha.font.name, kFgm);
    EXPECT_TRUE(linha.font.bold);
    const double s = linha.font.sizePt;
    const qsizetype n = c.subsegmento.size();
    // 14 pt is kept when the text fits 30 mm; otherwise the size drops in 0.05 pt steps to the
    // largest that fits, and never below 1.5 pt.
    if (larguraMm(n, 14, true) <= 30) {
      EXPECT_NEAR(s, 14, 1e-9);
    } else if (c.subsegmento.size() == 200) {
      EXPECT_NEAR(s, 1.5, 1e-9);
    } else {
      EXPECT_LE(larguraMm(n, s, true), 30);
      EXPECT_GT(larguraMm(n, s + 0.05, true), 30);
    }
    // Centred on 19.5 mm from the column margin: x = 2 + 19.5 - width / 2.
    EXPECT_NEAR(linha.xMm, 2 + 19.5 - larguraMm(n, s, true) / 2, 1e-4);
    EXPECT_NEAR(linha.yMm, 1 + 10.7, 1e-4);
    EXPECT_EQ(t.at(4).text, "FAIXA 3");
    EXPECT_FALSE(t.at(4).font.bold);
  }
}

TEST_F(BoxFrontPriceVersionsTest, RefusedCodeEndsTheCallAfterWeekPromotionAndMark) {
  janela.subsegmento = "RECEM NASCIDO";
  Frente f;
  // The "A" in the bar code text is refused by the bar drawer, which throws AppError.
  f.m_codbar = "7891234A67895";
  try {
    v18_09(f);
    FAIL() << "the drawer accepted the code";
  } catch (const AppError& e) {
    EXPECT_EQ(e.description(), "An Invalid Character Found in Bar Text");
  }
  // Week, emptied promotion and the "RN" mark print before the refusal; nothing after them.
  EXPECT_EQ(impressos(textos()), (std::vector<QString>{"23/B", "", "RN"}));
  // The column has already moved to 2 when the error ends the call, and the scale stays in
  // millimetres.
  EXPECT_EQ(trabalho.coluna_atual, 2);
  EXPECT_EQ(impressora().scaleMode(), ScaleMode::Millimeters);
}

}  // namespace
