// The third hidden-label layout: every element of a row in the label font and bold with its
// offset from the shifted column origin, the split past 23 mm at a break or before a number,
// the banner and size rules, the column protocol and a code the barcode drawer refuses.

#include "earlier_labels_fixture.h"

#include "superseded/v3_imprime_oculta_40_20_2.h"

#include "labels/module1.h"
#include "labels/print_job_state.h"
#include "platform/error.h"
#include "platform/units.h"

namespace {

// This layout's cases start from the "M" banner and a description with a number.
struct Oculta : OcultaAntiga {
  Oculta() : OcultaAntiga{"M", "SANDALIA RASTEIRA 2 TIRAS"} {}
};

class V3HiddenLabelTest : public OcultaAntigaTest<v3Imprime_Oculta_40_20_2> {
 protected:
  // The left-hand and right-hand origins: 2.1 mm and 4.8 mm right of the margins.
  const OrigemEtiqueta esquerda{5.1, 2}, direita{49.8, 2};
};

TEST_F(V3HiddenLabelTest, RowOfTwoLabelsBoldInTheLabelFont) {
  // 6 pt measures 1.06 mm a character: "SANDALIA RASTEIRA 2 " passes 23 mm at its 22nd
  // character, inside "TIRAS", which has no break after it: whole on line 1.
  const std::vector<TextoEsperado> etiqueta = {
      {"045", kEdessa, 18, true, 29, 0.2},                    // reference
      {"1234567045", kEdessa, 7, true, 18.3, 7.5},            // product code
      {"789123", kEdessa, 7, true, 14.2, 13.8},               // digits 1 to 6
      {"4567895", kEdessa, 7, true, 25.4, 13.8},              // digits 7 to 13
      {"38", kEdessa, 26, true, 1.2, 8.8},                    // size of 2 characters
      {"SANDALIA RASTEIRA 2 TIRAS", kEdessa, 6, true, 0, 0},  // line 1
      {"PRETO", kEdessa, 6, true, 0, 2.2},                    // the colour moved up
      {"", kEdessa, 6, true, 0, 4.5},                         // colour line, empty
  };
  Oculta o;
  imprime(o);
  const auto t = textos();
  ASSERT_EQ(t.size(), 16u);
  confereTextos(t, confereTextos(t, 0, etiqueta, esquerda), etiqueta, direita);
  const std::vector<FiguraEsperada> figura = {{9.3, 10, 35, 8, {}}};
  const auto p = figuras();
  ASSERT_EQ(p.size(), 2u);
  confereFiguras(p, confereFiguras(p, 0, figura, esquerda), figura, direita);
  EXPECT_EQ(trabalho.coluna_atual, 1);
  EXPECT_EQ(paginaSeguinte(), 2);
  EXPECT_EQ(impressora().scaleMode(), ScaleMode::Millimeters);
}

TEST_F(V3HiddenLabelTest, ColumnsFollowTheCounterAndPagesEndAfterTheRightLabel) {
  struct Caso {
    const char* origem;
    std::int16_t coluna, qte;
    std::vector<std::pair<int, long>> etiquetas;  // page and origin x in tenths of mm
    std::int16_t colunaDepois;
    int paginaSeguinte;
  } casos[] = {
      {"four labels", 1, 4, {{1, 51}, {1, 498}, {2, 51}, {2, 498}}, 1, 3},
      {"three labels", 1, 3, {{1, 51}, {1, 498}, {2, 51}}, 2, 2},
      {"counter 2", 2, 1, {{1, 498}}, 1, 2},
      {"counter 0", 0, 1, {{1, 498}}, 1, 2},
      {"counter 3", 3, 1, {{1, 498}}, 1, 2},
      {"no label", 2, 0, {}, 2, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.origem);
    novo_trabalho();
    trabalho.coluna_atual = c.coluna;
    Oculta o;
    o.m_qte = c.qte;
    imprime(o);
    std::vector<std::pair<int, long>> etiquetas;
    for (const PrintOp& t : textos()) {
      if (t.text == "045") etiquetas.emplace_back(t.page, std::lround((t.xMm - 29) * 10));
    }
    EXPECT_EQ(etiquetas, c.etiquetas);
    EXPECT_EQ(trabalho.coluna_atual, c.colunaDepois);
    EXPECT_EQ(paginaSeguinte(), c.paginaSeguinte);
  }
  EXPECT_EQ(impressora().font().sizePt, 6);  // set even without a label
}

TEST_F(V3HiddenLabelTest, DescriptionSplitsPast23MillimetresAtABreakOrBeforeANumber) {
  // One millimetre a character at 6 pt: a prefix passes 23 mm at 24 characters.
  const QString a22(22, 'A');
  struct Caso {
    const char* origem;
    QString descricao;
    std::vector<QString> linhas;  // line 1, line 2 and colour line, as printed
  } casos[] = {
      {"narrower: one line, the colour moves up", "BOTA", {"BOTA", "PRETO", ""}},
      {"empty: line 1 empty, the colour on line 2", "", {"", "PRETO", ""}},
      {"after the next blank", a22 + "BC DEF", {a22 + "BC", "DEF", "PRETO"}},
      {"a hyphen stays on line 1", a22 + "BC-DEF", {a22 + "BC-", "DEF", "PRETO"}},
      {"letters into a number: before its first digit",
       a22 + "BCD37",
       {a22 + "BCD", "37", "PRETO"}},
      {"a digit after a digit is no break",
       "A" + QString(27, '1'),
       {"A" + QString(27, '1'), "PRETO", ""}},
      {"a break before 23 mm does not split",
       "AB/" + a22 + "BC",
       {"AB/" + a22 + "BC", "PRETO", ""}},
      {"split on its last character", a22 + "BC ", {a22 + "BC", "PRETO", ""}},
      {"a line 2 of blanks is not empty", a22 + "BC   ", {a22 + "BC", "", "PRETO"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.origem);
    novo_trabalho();
    impressora().setWidthMetric([](const FontState& f, const QString& s) {
      if (f.sizePt == 6) return units::mmToTwips(s.size());
      return RecordingPrinter::defaultWidthTwips(f, s);
    });
    Oculta o;
    o.m_descricao = c.descricao;
    o.m_qte = 1;
    imprime(o);
    const auto t = impressos(textos());
    ASSERT_EQ(t.size(), 8u);
    EXPECT_EQ(std::vector<QString>(t.begin() + 5, t.end()), c.linhas);
  }
}

TEST_F(V3HiddenLabelTest, TheLimitIsTwentyThreeMillimetresToATenth) {
  // A tenth of a millimetre a character at 6 pt: the blanks end prefixes of 22.8, 23.2 and
  // 23.7 mm. Only the second is past 23 mm and not past 23.5; a limit of 22.5 would take the
  // first.
  const QString a227(227, 'A');
  Oculta o;
  o.m_descricao = a227 + " AAA AAAA BC";
  EXPECT_EQ(linhas(o, 6, 0.1), (std::vector<QString>{a227 + " AAA", "AAAA BC", "PRETO"}));
}

TEST_F(V3HiddenLabelTest, BannerAndSizeDecideWhatIsPrinted) {
  const std::vector<QString> fixos = {"045", "1234567045", "789123", "4567895"};
  const std::vector<QString> linhas = {"SANDALIA RASTEIRA 2 TIRAS", "PRETO", ""};
  struct Caso {
    const char* origem;
    QString M_TIPO, m_tamanho;
    bool tamanho, descricao;
  } casos[] = {
      {"M without a size: the lines", "M", " ", false, true},
      {"Z without a size: no lines", "Z", "", false, false},
      {"lower-case m counts as another banner", "m", "  ", false, false},
      {"Z with four characters: lines, no size", "Z", "3840", false, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.origem);
    novo_trabalho();
    Oculta o;
    o.M_TIPO = c.M_TIPO;
    o.m_tamanho = c.m_tamanho;
    o.m_qte = 1;
    imprime(o);
    std::vector<QString> esperados = fixos;
    if (c.descricao) esperados.insert(esperados.end(), linhas.begin(), linhas.end());
    EXPECT_EQ(impressos(textos()), esperados);
  }
}

TEST_F(V3HiddenLabelTest, SizeIsPlacedByItsLength) {
  struct Caso {
    QString tamanho;
    double pontos, dx;
  } casos[] = {{"7", 26, 3.4}, {"38", 26, 1.2}, {"XGG", 24, 0.1}, {" 7 ", 24, 0.1}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tamanho.toStdString());
    novo_trabalho();
    Oculta o;
    o.m_tamanho = c.tamanho;
    o.m_qte = 1;
    imprime(o);
    confereTextos(textos(), 4, {{c.tamanho, kEdessa, c.pontos, true, c.dx, 8.8}}, esquerda);
  }
}

TEST_F(V3HiddenLabelTest, TwelveDigitCodePrintsSixAndSix) {
  Oculta o;
  o.m_codbar = "789123456789";
  o.m_qte = 1;
  imprime(o);
  const auto t = impressos(textos());
  EXPECT_EQ(t.at(2), "789123");
  EXPECT_EQ(t.at(3), "456789");
}

TEST_F(V3HiddenLabelTest, RefusedCodeEndsTheCallAndLeavesMillimetres) {
  trabalho.coluna_atual = 2;
  Oculta o;
  o.m_codbar = "7891";
  EXPECT_THROW(imprime(o), AppError);
  EXPECT_EQ(impressos(textos()), std::vector<QString>{"045"});
  EXPECT_EQ(trabalho.coluna_atual, 1);  // advanced for the right-hand label, its page not ended
  EXPECT_EQ(impressora().scaleMode(), ScaleMode::Millimeters);
  EXPECT_EQ(paginaSeguinte(), 1);
}

}  // namespace
