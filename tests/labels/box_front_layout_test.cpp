// Box-front labels, 40 x 45 mm, two across: every element of a row with its font and its
// offset from the label's origin, the description cut at 32 mm, the shrinking complement
// and subsegment lines, the column protocol and a code the barcode drawer refuses.

#include "layout_fixture.h"

#include "labels/imprime_40_45_2.h"
#include "labels/module1.h"
#include "labels/print_job_state.h"

#include "platform/error.h"
#include "platform/units.h"

namespace {

const QString kCal = kCalibri;
const QString kFgm = kFranklinMedium;

// The arguments of one call, as the dispatcher passes them.
struct Frente {
  QString M_TIPO = "M";
  QString m_descricao = "TENIS CASUAL";
  QString m_cor = " PRETO ";
  QString m_referencia = "045";
  QString m_codigo = "1234567045";
  QString m_codbar = "7891234567895";
  QString m_tamanho = "38";
  QString m_preco = "129,90";
  std::int16_t m_qte = 2;
  QString m_promocao = "LEVE 2";
  QString m_semana = " S12 ";
  QString m_bandeira = "F3";
};

class BoxFrontLayoutTest : public LayoutTest {
 protected:
  void imprime(Frente& f) {
    Imprime_40_45_2(janela, f.M_TIPO, f.m_descricao, f.m_cor, f.m_referencia, f.m_codigo,
                    f.m_codbar, f.m_tamanho, f.m_preco, f.m_qte, f.m_promocao, f.m_semana,
                    f.m_bandeira);
  }
  void margens(const Margens& m) {
    trabalho.margem_fc_col1 = m.col1;
    trabalho.margem_fc_col2 = m.col2;
    trabalho.margem_fc_topo = m.topo;
  }
  // One texts' list per label for cut tests: the description and colour lines.
  std::vector<QString> textosEm(double dx) {
    std::vector<QString> out;
    for (const PrintOp& t : textos()) {
      if (std::abs(t.xMm - (trabalho.margem_fc_col1 + dx)) < 1e-4) out.push_back(t.text);
    }
    return out;
  }
};

const Margens kMargensFrente[] = {
    {0, 40, 3, "built-in values of Mx4045_1, Mx4045_2, Mx4045"},
    {1.5f, 42.5f, 2.2f, "a calibrated set"},
};

TEST_F(BoxFrontLayoutTest, PricedRowOfTwoLabelsOfTheMarbetaBanner) {
  // Price "129,90": reais "129," in Calibri 30 bold, cents "90" measured in Calibri 9 bold,
  // "R$" in Malgun Gothic Semilight 7 bold, "À VISTA" in Franklin Gothic Medium 6.
  const double wc = larguraMm(2, 9, true);
  const double wr = larguraMm(4, 30, true);
  const double ws = larguraMm(2, 7, true);
  const double wa = larguraMm(7, 6, false);
  const std::vector<TextoEsperado> etiqueta = {
      {"S12", kCal, 8, false, 17, 29.4},                                    // a: the week, trimmed
      {"RN", kCal, 12, true, 30, 28.6},                                     // b: newborn subsegment
      {"045", kFgm, 12, true, 30, -0.3},                                    // e: reference, priced
      {"129,", kCal, 30, true, 39.3 - wc - wr + 0.1, 6.7},                  // f3: reais
      {"90", kCal, 9, true, 39.3 - wc - 0.1, 9},                            // f4: cents
      {"R$", kMalgunSemilight, 7, true, 38.5 - wc - wr - ws - 0.35, 13.4},  // f5
      {"À VISTA", kFgm, 6, false, 38.5 - wc - wr - ws - wa - 1, 14.4},      // f6
      {"F3", kFgm, 7, false, 35, 18.7},                                     // g: price band
      {"1234567045", kFgm, 7, true, 2.3, 19},     // h: master code, one-line
      {"TENIS CASUAL", kFgm, 7, false, 2.3, 21},  // i: line 1
      {"PRETO", kFgm, 7, false, 2.3, 24},         // k: colour, one-line
      {"38", kCal, 32, true, 1.6, 31},            // l: two-character size
      {"789123", kCal, 7, false, 16.4, 39.5},     // m: font name left by step l
      {"4567895", kCal, 7, false, 27.7, 39.5},    // n
  };
  const std::vector<FiguraEsperada> figuras_etiqueta = {
      {11.4, 33, 35, 14, {}},                             // c: EAN-13, whole
      {2.5, 0, 38, 10, {0, 0, 300 * kLogoPxPorMm, 100}},  // d: pctlogo2
  };
  for (const Margens& m : kMargensFrente) {
    SCOPED_TRACE(m.origem);
    novo_trabalho();
    margens(m);
    janela.subsegmento = " Recem Nascido ";
    Frente f;
    imprime(f);
    const OrigemEtiqueta esquerda{m.col1, m.topo}, direita{m.col2, m.topo};
    const auto t = textos();
    ASSERT_EQ(t.size(), 2 * etiqueta.size());
    confereTextos(t, confereTextos(t, 0, etiqueta, esquerda), etiqueta, direita);
    const auto p = figuras();
    EXPECT_EQ(p.size(), 4u);
    confereFiguras(p, confereFiguras(p, 0, figuras_etiqueta, esquerda), figuras_etiqueta, direita);
    EXPECT_EQ(p.at(2).image, janela.picture1.picture().image());
    EXPECT_EQ(janela.barra, "7891234567895");
    EXPECT_EQ(t.back().page, 1);
    EXPECT_EQ(trabalho.coluna_atual, 1);
    EXPECT_EQ(paginaSeguinte(), 2);  // the right-hand label ends the row and its page
    EXPECT_EQ(trabalho.fonte_etiqueta, kFranklinSemilight);
    EXPECT_EQ(f.m_promocao, QString());  // box fronts carry no promotion
  }
}

TEST_F(BoxFrontLayoutTest, UnpricedRowOfTwoLabelsOfTheTornelBanner) {
  // "SANDALIA INFANTIL COM VELCRO" at 7 pt: 3.5 pt a character, so 26 characters
  // (32.10 mm) are the first prefix to reach 32 mm; 25 make 30.87 mm.
  // Complement "COURO LEGITIMO": 14 x 4 pt x 1.1 = 21.73 mm at 8 pt bold, which fits.
  // Subsegment "MASCULINO ADULTO" at 12 pt bold is 37.25 mm; the first 12 - 0.05k at which
  // 16 characters are 30 mm or less is k = 47, 9.65 pt (29.96 mm).
  const double wComplemento = larguraMm(14, 8, true);
  const double wSubsegmento = larguraMm(16, 9.65, true);
  const std::vector<TextoEsperado> etiqueta = {
      {"S12", kCal, 8, false, 17, 29.4},                                      // a
      {"045", kFgm, 30, true, 20, -2.5},                                      // e: unpriced
      {"COURO LEGITIMO", kFgm, 8, true, 19.5 - wComplemento / 2, 9.3},        // f1: centred
      {"MASCULINO ADULTO", kFgm, 9.65, true, 19.5 - wSubsegmento / 2, 12.5},  // f2: shrunk
      {"F3", kFgm, 7, false, 35, 18.7},                                       // g
      {"1234567045", kFgm, 7, true, 2.3, 18},                                 // h: two-line
      {"SANDALIA INFANTIL COM VELC", kFgm, 7, false, 2.3, 21},                // i
      {"RO", kFgm, 7, false, 2.3, 24},                                        // j
      {"PRETO", kFgm, 7, false, 2.3, 27},                                     // k: two-line
      {"5", kCal, 32, true, 4.1, 31},                                         // l: one character
      {"789123", kCal, 7, false, 16.4, 39.5},                                 // m
      {"4567895", kCal, 7, false, 27.7, 39.5},                                // n
  };
  const std::vector<FiguraEsperada> figuras_etiqueta = {
      {11.4, 33, 35, 14, {}},                              // c
      {2.5, 1.5, 38, 6, {0, 0, 355 * kLogoPxPorMm, 100}},  // d: pctlogo1
  };
  for (const Margens& m : kMargensFrente) {
    SCOPED_TRACE(m.origem);
    novo_trabalho();
    margens(m);
    janela.complemento = "COURO LEGITIMO";
    janela.subsegmento = "MASCULINO ADULTO";
    Frente f;
    f.M_TIPO = "Z";
    f.m_preco = " 0,00 ";  // no price, blanks and all
    f.m_descricao = "SANDALIA INFANTIL COM VELCRO";
    f.m_tamanho = "5";
    imprime(f);
    const OrigemEtiqueta esquerda{m.col1, m.topo}, direita{m.col2, m.topo};
    const auto t = textos();
    EXPECT_EQ(t.size(), 2 * etiqueta.size());
    confereTextos(t, confereTextos(t, 0, etiqueta, esquerda), etiqueta, direita);
    const auto p = figuras();
    EXPECT_EQ(p.size(), 4u);
    confereFiguras(p, confereFiguras(p, 0, figuras_etiqueta, esquerda), figuras_etiqueta, direita);
    EXPECT_EQ(paginaSeguinte(), 2);
  }
}

TEST_F(BoxFrontLayoutTest, DescriptionIsCutWhereItReaches32MillimetresInTheLabelFont) {
  // 1 mm a character in "Franklin Gothic Semilight" 7 pt, 1.25 mm in bold; other fonts as
  // the recording printer measures them.
  struct Caso {
    const char* origem;
    QString descricao;
    bool negritoAntes;            // the bold state the previous drawing left
    std::vector<QString> linhas;  // texts at x0 + 2.3: code, line 1, [line 2], colour
    double yCodigo, yCor;
  } casos[] = {
      {"exactly 32 mm stays on one line",
       QString(32, 'A'),
       false,
       {"1234567045", QString(32, 'A'), "PRETO"},
       19,
       24},
      {"cut after the 32nd character; line 2 keeps its leading blank",
       QString(32, 'A') + " BCD",
       false,
       {"1234567045", QString(32, 'A'), " BCD", "PRETO"},
       18,
       27},
      {"only blanks after the cut: one-line positions, no line 2",
       QString(32, 'A') + "   ",
       false,
       {"1234567045", QString(32, 'A'), "PRETO"},
       19,
       24},
      {"line breaks removed, pieces joined without a blank",
       "ABC\r\nDEF\n",
       false,
       {"1234567045", "ABCDEF", "PRETO"},
       19,
       24},
      {"bold left on by the previous text: 26 characters reach 32 mm",
       QString(40, 'A'),
       true,
       {"1234567045", QString(26, 'A'), QString(14, 'A'), "PRETO"},
       18,
       27},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.origem);
    novo_trabalho();
    impressora().setWidthMetric([](const FontState& f, const QString& s) {
      if (f.name == kFranklinSemilight && f.sizePt == 7) {
        return units::mmToTwips(s.size() * (f.bold ? 1.25 : 1.0));
      }
      return RecordingPrinter::defaultWidthTwips(f, s);
    });
    impressora().setFontBold(c.negritoAntes);
    Frente f;
    f.m_descricao = c.descricao;
    f.m_qte = 1;
    imprime(f);
    EXPECT_EQ(f.m_descricao, QString(c.descricao).remove('\r').remove('\n'));
    EXPECT_EQ(textosEm(2.3), c.linhas);
    for (const PrintOp& t : textos()) {
      if (t.text == "1234567045") {
        EXPECT_NEAR(t.yMm, trabalho.margem_fc_topo + c.yCodigo, 1e-4);
      } else if (t.text == "PRETO") {
        EXPECT_NEAR(t.yMm, trabalho.margem_fc_topo + c.yCor, 1e-4);
      }
    }
  }
}

TEST_F(BoxFrontLayoutTest, ComplementAndSubsegmentShrinkTo30MillimetresAndStayPositive) {
  // Bold "Franklin Gothic Medium" measures 0.125 mm a character per point: 30 characters
  // are 30 mm at 8 pt, 20 characters at 12 pt. The complement starts at 8 pt on line 9.3,
  // the subsegment at 12 pt on line 12.5.
  struct Caso {
    const char* origem;
    bool subsegmento;  // else the complement
    QString texto;
    double tamanho;  // the size it is printed at
  } casos[] = {
      {"complement fits at 8 pt: printed at 8 pt", false, QString(30, 'C'), 8},
      {"complement of 31: the first 8 - 0.05k at or under 30 mm is k = 6", false, QString(31, 'C'),
       7.7},
      {"complement never fits: the shrinking stops at 1 pt, not 0", false, QString(300, 'C'), 1},
      {"subsegment fits at 12 pt: printed at 12 pt", true, QString(20, 'S'), 12},
      {"subsegment of 21: the first 12 - 0.05k at or under 30 mm is k = 12", true, QString(21, 'S'),
       11.4},
      {"subsegment never fits: the shrinking stops at 1 pt", true, QString(300, 'S'), 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.origem);
    novo_trabalho();
    impressora().setWidthMetric([](const FontState& f, const QString& s) {
      if (f.name == kFranklinMedium && f.bold) return units::mmToTwips(s.size() * f.sizePt * 0.125);
      return RecordingPrinter::defaultWidthTwips(f, s);
    });
    (c.subsegmento ? janela.subsegmento : janela.complemento) = c.texto;
    Frente f;
    f.m_preco = "0,00";
    f.m_qte = 1;
    imprime(f);
    const auto t = textos();
    const auto it =
        std::find_if(t.begin(), t.end(), [&](const PrintOp& o) { return o.text == c.texto; });
    ASSERT_NE(it, t.end());
    EXPECT_NEAR(it->font.sizePt, c.tamanho, 1e-4);
    EXPECT_TRUE(it->font.bold);
    const double w = c.texto.size() * c.tamanho * 0.125;
    EXPECT_NEAR(it->xMm, trabalho.margem_fc_col1 + 19.5 - w / 2, 1e-3);  // centred on x0 + 19.5
    EXPECT_NEAR(it->yMm, trabalho.margem_fc_topo + (c.subsegmento ? 12.5 : 9.3), 1e-4);
  }
}

TEST_F(BoxFrontLayoutTest, SizeIsPlacedByItsLengthAndSetsTheFontOfTheDigits) {
  struct Caso {
    QString tamanho;
    bool impresso;
    double pontos, dx, dy;
    QString fonteDigitos;
  } casos[] = {
      {"5", true, 32, 4.1, 31, kCalibri},
      {"38", true, 32, 1.6, 31, kCalibri},
      {" 5", true, 32, 1.6, 31, kCalibri},  // length counted as passed
      {"385", true, 22, 1.2, 34, kCalibri},
      {"3840", false, 0, 0, 0, kCalibri},       // not printed, Calibri set all the same
      {"  ", false, 0, 0, 0, kFranklinMedium},  // blank: the digits keep the colour's font
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tamanho.toStdString());
    novo_trabalho();
    Frente f;
    f.m_tamanho = c.tamanho;
    f.m_qte = 1;
    imprime(f);
    const auto t = textos();
    const auto tamanho =
        std::find_if(t.begin(), t.end(), [&](const PrintOp& o) { return o.text == c.tamanho; });
    ASSERT_EQ(tamanho != t.end(), c.impresso);
    if (c.impresso) {
      EXPECT_EQ(tamanho->font.name, kCalibri);
      EXPECT_TRUE(tamanho->font.bold);
      EXPECT_NEAR(tamanho->font.sizePt, c.pontos, 1e-9);
      EXPECT_NEAR(tamanho->xMm, trabalho.margem_fc_col1 + c.dx, 1e-4);
      EXPECT_NEAR(tamanho->yMm, trabalho.margem_fc_topo + c.dy, 1e-4);
    }
    ASSERT_GE(t.size(), 2u);
    EXPECT_EQ(t.at(t.size() - 2).font.name, c.fonteDigitos);
    EXPECT_EQ(t.back().font.name, c.fonteDigitos);
  }
}

TEST_F(BoxFrontLayoutTest, ColumnCounterCarriesTheRowAcrossCalls) {
  trabalho.margem_fc_col1 = 0;
  trabalho.margem_fc_col2 = 40;
  trabalho.margem_fc_topo = 3;
  Frente f;
  f.m_qte = 3;  // left, right, new page, left
  imprime(f);
  EXPECT_EQ(trabalho.coluna_atual, 2);
  f.m_qte = 1;  // the next size finishes the row on the same page
  imprime(f);
  EXPECT_EQ(trabalho.coluna_atual, 1);
  std::vector<std::pair<int, long>> semanas;  // page and x (mm) of each label's week
  for (const PrintOp& t : textos()) {
    if (t.text == "S12") semanas.emplace_back(t.page, std::lround(t.xMm));
  }
  const std::vector<std::pair<int, long>> esperadas = {{1, 17}, {1, 57}, {2, 17}, {2, 57}};
  EXPECT_EQ(semanas, esperadas);
  EXPECT_EQ(paginaSeguinte(), 3);
}

TEST_F(BoxFrontLayoutTest, NoLabelsStillClearsThePromotionAndStoresTheFont) {
  for (std::int16_t qte : {std::int16_t{0}, std::int16_t{-1}}) {
    novo_trabalho();
    Frente f;
    f.m_qte = qte;
    f.m_descricao = "A\r\nB";
    imprime(f);
    EXPECT_TRUE(impressora().ops().empty());
    EXPECT_EQ(trabalho.coluna_atual, 1);
    EXPECT_EQ(f.m_promocao, QString());
    EXPECT_EQ(f.m_descricao, "AB");
    EXPECT_EQ(trabalho.fonte_etiqueta, kFranklinSemilight);
  }
}

TEST_F(BoxFrontLayoutTest, LowerCaseBannerTakesTheTornelLogo) {
  Frente f;
  f.M_TIPO = "m";
  f.m_qte = 1;
  imprime(f);
  const auto p = figuras();
  ASSERT_EQ(p.size(), 2u);
  confereFiguras(p, 1, {{2.5, 1.5, 38, 6, {0, 0, 355 * kLogoPxPorMm, 100}}},
                 {trabalho.margem_fc_col1, trabalho.margem_fc_topo});
  EXPECT_EQ(p[1].image, janela.logo1.image());
}

TEST_F(BoxFrontLayoutTest, RefusedCodeStopsAfterTheWeekAndTheNewbornMark) {
  // The drawing order puts the week and "RN" before the barcode; the caller must check the
  // code before the first label if it wants no half-drawn label.
  janela.subsegmento = "RECEM NASCIDO";
  Frente f;
  f.m_codbar = "78912345678A5";
  try {
    imprime(f);
    FAIL() << "the drawer accepted the code";
  } catch (const AppError& e) {
    EXPECT_EQ(e.source(), "EAN-13");
    EXPECT_EQ(e.description(), "An Invalid Character Found in Bar Text");
  }
  std::vector<QString> impressos;
  for (const PrintOp& t : textos()) impressos.push_back(t.text);
  EXPECT_EQ(impressos, (std::vector<QString>{"S12", "RN"}));
  EXPECT_TRUE(figuras().empty());
  EXPECT_EQ(trabalho.coluna_atual, 2);  // the label being drawn is counted
}

}  // namespace
