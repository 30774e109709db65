// The first hidden-label layout: every element of a row in the label font with its offset
// from the column margin, the split after 24.5 mm at 8 pt, the size and bold rules carried
// from label to label, the column protocol and a code the barcode drawer refuses.

#include "earlier_labels_fixture.h"

#include "superseded/v1_imprime_oculta_40_20_2.h"

#include "labels/module1.h"
#include "labels/print_job_state.h"
#include "platform/error.h"
#include "platform/units.h"

namespace {

// This layout's cases start from the "Z" banner and a description of three words.
struct Oculta : OcultaAntiga {
  Oculta() : OcultaAntiga{"Z", "SAPATILHA BAILARINA VERNIZ"} {}
};

class V1HiddenLabelTest : public OcultaAntigaTest<V1_Imprime_Oculta_40_20_2> {
 protected:
  // One millimetre a character in the 8 pt measuring font.
  void milimetroPorCaractere() {
    impressora().setWidthMetric([](const FontState& f, const QString& s) {
      if (f.sizePt == 8) return units::mmToTwips(s.size());
      return RecordingPrinter::defaultWidthTwips(f, s);
    });
  }
};

TEST_F(V1HiddenLabelTest, RowOfTwoLabelsInTheLabelFont) {
  // 8 pt measures 1.41 mm a character: "SAPATILHA BAILARINA " passes 24.5 mm at its blank.
  Oculta o;
  imprime(o);
  auto etiqueta = [](bool referenciaNegrito) {
    return std::vector<TextoEsperado>{
        {"045", kEdessa, 18, referenciaNegrito, 30, 0.3},  // reference, bold as left
        {"1234567045", kEdessa, 7, false, 19, 6.5},        // product code
        {"7", kEdessa, 7, false, 11, 12.7},                // first digit apart
        {"891234", kEdessa, 7, false, 16, 13},             // digits 2 to 7
        {"567895", kEdessa, 7, false, 27, 13},             // digits 8 to 13
        {"38", kEdessa, 20, true, 2, 8},                   // size of 2 characters
        {"SAPATILHA BAILARINA", kEdessa, 7, true, 0, 0},   // line 1, bold from the size
        {"VERNIZ", kEdessa, 7, true, 0, 2.2},              // line 2
        {"PRETO", kEdessa, 7, true, 0, 4.5},               // colour, trimmed
    };
  };
  const auto t = textos();
  ASSERT_EQ(t.size(), 18u);
  // The first reference keeps the caller's regular type, the second the size's bold.
  confereTextos(t, confereTextos(t, 0, etiqueta(false), {3, 2}), etiqueta(true), {45, 2});
  const std::vector<FiguraEsperada> figura = {{8.7, 5.8, 35, 8, {}}};
  const auto p = figuras();
  ASSERT_EQ(p.size(), 2u);
  confereFiguras(p, confereFiguras(p, 0, figura, {3, 2}), figura, {45, 2});
  EXPECT_EQ(p[0].page, 1);
  EXPECT_EQ(p[1].page, 1);
  EXPECT_EQ(o.M_TIPO, "M");  // the caller's banner code is overwritten
  EXPECT_EQ(trabalho.coluna_atual, 1);
  EXPECT_EQ(paginaSeguinte(), 2);
  EXPECT_EQ(impressora().scaleMode(), ScaleMode::Millimeters);
  EXPECT_EQ(trabalho.fonte_etiqueta, kEdessa);
}

TEST_F(V1HiddenLabelTest, ColumnsFollowTheCounterAndPagesEndAfterTheRightLabel) {
  struct Caso {
    const char* origem;
    std::int16_t coluna, qte;
    std::vector<std::pair<int, int>> etiquetas;  // page and margin (3 left, 45 right)
    std::int16_t colunaDepois;
    int paginaSeguinte;
  } casos[] = {
      {"four labels", 1, 4, {{1, 3}, {1, 45}, {2, 3}, {2, 45}}, 1, 3},
      {"three labels: the third alone on a new page", 1, 3, {{1, 3}, {1, 45}, {2, 3}}, 2, 2},
      {"counter 2: right-hand first", 2, 1, {{1, 45}}, 1, 2},
      {"counter 0: right-hand", 0, 1, {{1, 45}}, 1, 2},
      {"counter 3: right-hand", 3, 1, {{1, 45}}, 1, 2},
      {"no label", 1, 0, {}, 1, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.origem);
    novo_trabalho();
    trabalho.coluna_atual = c.coluna;
    Oculta o;
    o.m_qte = c.qte;
    imprime(o);
    std::vector<std::pair<int, int>> etiquetas;
    for (const PrintOp& t : textos()) {
      if (t.text == "045") etiquetas.emplace_back(t.page, int(std::lround(t.xMm - 30)));
    }
    EXPECT_EQ(etiquetas, c.etiquetas);
    EXPECT_EQ(trabalho.coluna_atual, c.colunaDepois);
    EXPECT_EQ(o.M_TIPO, "M");
    EXPECT_EQ(paginaSeguinte(), c.paginaSeguinte);
  }
}

TEST_F(V1HiddenLabelTest, NoLabelStillSetsFontAndMeasuringSize) {
  impressora().setScaleMode(ScaleMode::Twips);
  Oculta o;
  o.m_qte = -1;
  imprime(o);
  EXPECT_TRUE(impressora().ops().empty());
  EXPECT_EQ(impressora().font().name, kEdessa);
  EXPECT_EQ(impressora().font().sizePt, 8);
  EXPECT_EQ(impressora().scaleMode(), ScaleMode::Twips);  // as it found it
}

TEST_F(V1HiddenLabelTest, DescriptionSplitsAtTheFirstBreakPast24AndAHalfMillimetres) {
  // One millimetre a character at 8 pt: a prefix passes 24.5 mm at 25 characters.
  const QString a24(24, 'A');
  struct Caso {
    const char* origem;
    QString descricao;
    std::vector<QString> linhas;  // line 1, line 2 and colour line, as printed
  } casos[] = {
      {"narrower than 24.5 mm: one line, the colour moves up", "BOTA", {"BOTA", "PRETO", ""}},
      {"passes 24.5 mm inside a word: after the next blank",
       a24 + "BC DEF",
       {a24 + "BC", "DEF", "PRETO"}},
      {"a hyphen stays at the end of line 1", a24 + "B-CD", {a24 + "B-", "CD", "PRETO"}},
      {"a slash or point likewise", a24 + "B/C.D", {a24 + "B/", "C.D", "PRETO"}},
      {"a break before 24.5 mm does not split", "AB " + a24, {"AB " + a24, "PRETO", ""}},
      {"no break at all: whole on line 1, nothing lost",
       a24 + "BCDEFGH",
       {a24 + "BCDEFGH", "PRETO", ""}},
      {"split on its last character: the colour moves up", a24 + "B ", {a24 + "B", "PRETO", ""}},
      {"a line 2 of blanks is not empty", a24 + "B   ", {a24 + "B", "", "PRETO"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.origem);
    novo_trabalho();
    milimetroPorCaractere();
    Oculta o;
    o.m_descricao = c.descricao;
    o.m_qte = 1;
    imprime(o);
    const auto t = impressos(textos());
    ASSERT_EQ(t.size(), 9u);
    EXPECT_EQ(std::vector<QString>(t.begin() + 6, t.end()), c.linhas);
  }
}

TEST_F(V1HiddenLabelTest, ExactlyTheLimitStaysOnOneLine) {
  impressora().setWidthMetric([](const FontState& f, const QString& s) {
    return f.sizePt == 8 ? units::mmToTwips(s.size() * 24.5 / 7) : 100.0;
  });
  Oculta o;
  o.m_descricao = "ABC DEF";  // 24.5 mm: not less than the limit, and no prefix passes it
  o.m_qte = 1;
  imprime(o);
  const auto t = impressos(textos());
  ASSERT_EQ(t.size(), 9u);
  EXPECT_EQ(std::vector<QString>(t.begin() + 6, t.end()),
            (std::vector<QString>{"ABC DEF", "PRETO", ""}));
}

TEST_F(V1HiddenLabelTest, TheLimitIsTwentyFourAndAHalfMillimetresToATenth) {
  // A tenth of a millimetre a character at 8 pt: the blanks end prefixes of 24.3, 24.7 and
  // 25.2 mm. Only the second is past 24.5 mm and not past 25; a limit of 24 would take the
  // first.
  const QString a242(242, 'A');
  Oculta o;
  o.m_descricao = a242 + " AAA AAAA BC";
  EXPECT_EQ(linhas(o, 8, 0.1), (std::vector<QString>{a242 + " AAA", "AAAA BC", "PRETO"}));
}

TEST_F(V1HiddenLabelTest, SizeByItsLengthAndTheBoldItLeaves) {
  struct Caso {
    QString tamanho;
    bool impresso;
    double pontos;
  } casos[] = {{"7", true, 20},   {"38", true, 20},   {"XGG", true, 18},
               {" 7 ", true, 18}, {"1234", false, 0}, {"  ", false, 0}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tamanho.toStdString());
    novo_trabalho();
    Oculta o;
    o.m_tamanho = c.tamanho;
    imprime(o);
    const auto t = textos();
    ASSERT_EQ(t.size(), c.impresso ? 18u : 16u);
    const size_t linhas = c.impresso ? 6 : 5;
    if (c.impresso) {
      confereTextos(t, 5, {{c.tamanho, kEdessa, c.pontos, true, 2, 8}}, {3, 2});
    }
    for (size_t i = linhas; i < linhas + 3; ++i) EXPECT_EQ(t[i].font.bold, c.impresso) << i;
    // The next label's reference is bold only after a printed size.
    EXPECT_EQ(t[linhas + 3].font.bold, c.impresso);
  }
}

TEST_F(V1HiddenLabelTest, FirstReferenceTakesTheBoldTheCallerLeft) {
  impressora().setFontBold(true);
  Oculta o;
  o.m_qte = 1;
  imprime(o);
  EXPECT_TRUE(textos().at(0).font.bold);
}

TEST_F(V1HiddenLabelTest, TwelveDigitCodeDrawsAWholeSymbol) {
  Oculta o;
  o.m_codbar = "789123456789";
  o.m_qte = 1;
  imprime(o);
  const auto t = impressos(textos());
  EXPECT_EQ(std::vector<QString>(t.begin() + 2, t.begin() + 5),
            (std::vector<QString>{"7", "891234", "56789"}));
  EXPECT_FALSE(janela.picture1.picture().isNull());
}

TEST_F(V1HiddenLabelTest, RefusedCodeEndsTheCallAndLeavesMillimetres) {
  Oculta o;
  o.m_codbar = "78912345A7895";
  try {
    imprime(o);
    FAIL() << "the drawer accepted the code";
  } catch (const AppError& e) {
    EXPECT_EQ(e.source(), "EAN-13");
    EXPECT_EQ(e.description(), "An Invalid Character Found in Bar Text");
  }
  EXPECT_EQ(impressos(textos()), std::vector<QString>{"045"});
  EXPECT_TRUE(figuras().empty());
  EXPECT_EQ(trabalho.coluna_atual, 2);  // already advanced for the left-hand label
  // The next label is placed in millimetres, never in the drawer's pixels.
  EXPECT_EQ(impressora().scaleMode(), ScaleMode::Millimeters);
  o.m_codbar = "7891234567895";
  o.m_qte = 1;
  imprime(o);
  ASSERT_FALSE(textos().empty());
  EXPECT_NEAR(textos().back().xMm, 45, 1e-4);
  EXPECT_EQ(paginaSeguinte(), 2);
}

}  // namespace
