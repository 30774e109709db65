// Hidden labels, 40 x 20 mm, two across: every element of a row with its font and its
// offset from the label's origin, the description split after 23 mm, the banner and size
// rules, the column protocol and a code the barcode drawer refuses.

#include "layout_fixture.h"

#include "labels/imprime_oculta_40_20_2.h"
#include "labels/module1.h"
#include "labels/print_job_state.h"

#include "platform/error.h"
#include "platform/units.h"

namespace {

const QString kCal = kCalibri;
const QString kFgm = kFranklinMedium;

// The arguments of one call, as the dispatcher passes them.
struct Oculta {
  QString M_TIPO = "M";
  QString m_descricao = "SAPATILHA BAILARINA VERNIZ";
  QString m_referencia = "045";
  QString m_codigo = "1234567045";
  QString m_codbar = "7891234567895";
  QString m_tamanho = "38";
  std::int16_t m_qte = 2;
  QString m_cor = " PRETO ";
};

class HiddenLayoutTest : public LayoutTest {
 protected:
  void imprime(const Oculta& o) {
    Imprime_Oculta_40_20_2(janela, o.M_TIPO, o.m_descricao, o.m_referencia, o.m_codigo, o.m_codbar,
                           o.m_tamanho, o.m_qte, o.m_cor);
  }
  void margens(const Margens& m) {
    trabalho.margem_oculta_col1 = m.col1;
    trabalho.margem_oculta_col2 = m.col2;
    trabalho.margem_oculta_topo = m.topo;
  }
  std::vector<QString> impressos() {
    std::vector<QString> out;
    for (const PrintOp& t : textos()) out.push_back(t.text);
    return out;
  }
};

TEST_F(HiddenLayoutTest, RowOfTwoLabels) {
  // "SAPATILHA BAILARINA VERNIZ" at 7 pt (3.5 pt a character) passes 23 mm at its 19th
  // character; the first separator from there is the blank after "BAILARINA".
  const std::vector<TextoEsperado> etiqueta = {
      {"045", kCal, 20, true, 28, -1},                    // 1: reference
      {"1234567045", kFgm, 6, false, 18.3, 7.5},          // 3: product code
      {"789123", kFgm, 6, false, 14.2, 13.8},             // 4: digits 1 to 6
      {"4567895", kFgm, 6, false, 25.4, 13.8},            // 5: digits 7 to 13, as stored
      {"38", kCal, 26, true, 1, 7},                       // 6: two-character size
      {"SAPATILHA BAILARINA", kFgm, 6, false, 0.5, 0.2},  // 7: line 1, trimmed
      {"VERNIZ", kFgm, 6, false, 0.5, 2.4},               // 8: line 2
      {"PRETO", kFgm, 6, false, 0.5, 4.7},                // 9: colour, trimmed
  };
  const std::vector<FiguraEsperada> figura = {{9.3, 10, 35, 8, {}}};  // 2: EAN-13, whole
  const Margens conjuntos[] = {
      {3, 45, 3, "built-in values of Margem_oculta1, Margem_oculta11, Margem_oculta2"},
      {2.5f, 44, 4, "a calibrated set"},
  };
  for (const Margens& m : conjuntos) {
    SCOPED_TRACE(m.origem);
    novo_trabalho();
    margens(m);
    imprime(Oculta{});
    // The columns start 2.3 mm and 5 mm right of their margins.
    const OrigemEtiqueta esquerda{m.col1 + 2.3, m.topo}, direita{m.col2 + 5, m.topo};
    const auto t = textos();
    EXPECT_EQ(t.size(), 2 * etiqueta.size());
    confereTextos(t, confereTextos(t, 0, etiqueta, esquerda), etiqueta, direita);
    const auto p = figuras();
    EXPECT_EQ(p.size(), 2u);
    confereFiguras(p, confereFiguras(p, 0, figura, esquerda), figura, direita);
    EXPECT_EQ(p.at(1).image, janela.picture1.picture().image());
    EXPECT_EQ(trabalho.coluna_atual, 1);
    EXPECT_EQ(paginaSeguinte(), 2);
    EXPECT_EQ(trabalho.fonte_etiqueta, kFranklinMedium);
  }
}

TEST_F(HiddenLayoutTest, BuiltInMarginsPutTheReferencesAndBarcodesWhereExpected) {
  // Margins 3, 45 and 3 mm: origins (5.3, 3) and (50, 3) from the page's corner.
  trabalho.margem_oculta_col1 = 3;
  trabalho.margem_oculta_col2 = 45;
  trabalho.margem_oculta_topo = 3;
  imprime(Oculta{});
  const auto t = textos();
  EXPECT_NEAR(t.at(0).xMm, 33.3, 1e-4);
  EXPECT_NEAR(t.at(0).yMm, 2, 1e-4);
  EXPECT_NEAR(t.at(8).xMm, 78, 1e-4);
  EXPECT_NEAR(t.at(8).yMm, 2, 1e-4);
  const auto p = figuras();
  EXPECT_NEAR(p.at(0).xMm, 14.6, 1e-4);
  EXPECT_NEAR(p.at(0).yMm, 13, 1e-4);
  EXPECT_NEAR(p.at(1).xMm, 59.3, 1e-4);
  EXPECT_NEAR(p.at(1).yMm, 13, 1e-4);
}

TEST_F(HiddenLayoutTest, DescriptionSplitsAtTheFirstBreakAfter23Millimetres) {
  // 1 mm a character in "Franklin Gothic Medium" 7 pt, the measuring font.
  struct Caso {
    const char* origem;
    QString descricao;
    std::vector<QString> linhas;  // the three lines at x0 + 0.5, as printed
  } casos[] = {
      {"exactly 23 mm: one line, the colour moves up",
       QString(23, 'A'),
       {QString(23, 'A'), "PRETO", ""}},
      {"passes 23 mm inside a word: split after the next blank",
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ ABC",
       {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABC", "PRETO"}},
      {"letters straight into digits: split before the first digit",
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ123",
       {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "123", "PRETO"}},
      {"no break after 23 mm: whole text on line 1, colour up",
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
       {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "PRETO", ""}},
      {"breaks before 23 mm do not count",
       "AB CD/EFGHIJKLMNOPQRSTUVWXYZ",
       {"AB CD/EFGHIJKLMNOPQRSTUVWXYZ", "PRETO", ""}},
      {"a digit after a digit is no break",
       "ABCDEFGHIJKLMNOPQRSTU1234567",
       {"ABCDEFGHIJKLMNOPQRSTU1234567", "PRETO", ""}},
      {"split on the last character: line 2 empty, colour up",
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ-",
       {"ABCDEFGHIJKLMNOPQRSTUVWXYZ-", "PRETO", ""}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.origem);
    novo_trabalho();
    impressora().setWidthMetric([](const FontState& f, const QString& s) {
      if (f.name == kFranklinMedium && f.sizePt == 7) return units::mmToTwips(s.size());
      return RecordingPrinter::defaultWidthTwips(f, s);
    });
    Oculta o;
    o.m_descricao = c.descricao;
    o.m_qte = 1;
    imprime(o);
    const auto t = impressos();
    ASSERT_EQ(t.size(), 8u);
    EXPECT_EQ(std::vector<QString>(t.begin() + 5, t.end()), c.linhas);
  }
}

TEST_F(HiddenLayoutTest, BannerAndSizeDecideWhatIsPrinted) {
  struct Caso {
    const char* origem;
    QString M_TIPO, m_tamanho;
    std::vector<QString> textos;
  } casos[] = {
      {"Z without a size: reference, code and digits only",
       "Z",
       " ",
       {"045", "1234567045", "789123", "4567895"}},
      {"M without a size: the description lines as well",
       "M",
       "",
       {"045", "1234567045", "789123", "4567895", "SAPATILHA BAILARINA", "VERNIZ", "PRETO"}},
      {"four characters: no size, the rest printed",
       "Z",
       "3840",
       {"045", "1234567045", "789123", "4567895", "SAPATILHA BAILARINA", "VERNIZ", "PRETO"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.origem);
    novo_trabalho();
    Oculta o;
    o.M_TIPO = c.M_TIPO;
    o.m_tamanho = c.m_tamanho;
    o.m_qte = 1;
    imprime(o);
    EXPECT_EQ(impressos(), c.textos);
  }
}

TEST_F(HiddenLayoutTest, SizeIsPlacedByItsLength) {
  struct Caso {
    QString tamanho;
    double pontos, dx, dy;
  } casos[] = {{"5", 20, 4, 8.5}, {"38", 26, 1, 7}, {"385", 20, 0.2, 7.8}, {" 5 ", 20, 0.2, 7.8}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tamanho.toStdString());
    novo_trabalho();
    Oculta o;
    o.m_tamanho = c.tamanho;
    o.m_qte = 1;
    imprime(o);
    confereTextos(textos(), 4, {{c.tamanho, kCal, c.pontos, true, c.dx, c.dy}},
                  {trabalho.margem_oculta_col1 + 2.3, trabalho.margem_oculta_topo});
  }
}

TEST_F(HiddenLayoutTest, ColumnCounterCarriesTheRowAcrossCalls) {
  trabalho.margem_oculta_col1 = 3;
  trabalho.margem_oculta_col2 = 45;
  trabalho.margem_oculta_topo = 3;
  Oculta o;
  o.m_qte = 3;  // left, right, new page, left
  imprime(o);
  EXPECT_EQ(trabalho.coluna_atual, 2);
  o.m_qte = 1;  // the next size finishes the row on the same page
  imprime(o);
  EXPECT_EQ(trabalho.coluna_atual, 1);
  std::vector<std::pair<int, long>> referencias;  // page and x (tenths of mm)
  for (const PrintOp& t : textos()) {
    if (t.text == "045") referencias.emplace_back(t.page, std::lround(t.xMm * 10));
  }
  const std::vector<std::pair<int, long>> esperadas = {{1, 333}, {1, 780}, {2, 333}, {2, 780}};
  EXPECT_EQ(referencias, esperadas);
  EXPECT_EQ(paginaSeguinte(), 3);
}

TEST_F(HiddenLayoutTest, NoLabelsStillSetsTheMeasuringFont) {
  Oculta o;
  o.m_qte = 0;
  imprime(o);
  EXPECT_TRUE(impressora().ops().empty());
  EXPECT_EQ(trabalho.coluna_atual, 1);
  EXPECT_EQ(trabalho.fonte_etiqueta, kFranklinMedium);
  EXPECT_EQ(impressora().font().name, kFranklinMedium);
  EXPECT_EQ(impressora().font().sizePt, 7);
}

TEST_F(HiddenLayoutTest, RefusedCodeLeavesOnlyTheReference) {
  // The reference comes before the barcode in the drawing order.
  Oculta o;
  o.m_codbar = "78912345";
  try {
    imprime(o);
    FAIL() << "the drawer accepted the code";
  } catch (const AppError& e) {
    EXPECT_EQ(e.source(), "EAN-13");
    EXPECT_EQ(e.description(), "Should be 12 Digit Numbers");
  }
  EXPECT_EQ(impressos(), std::vector<QString>{"045"});
  EXPECT_TRUE(figuras().empty());
  EXPECT_EQ(trabalho.coluna_atual, 2);
  EXPECT_EQ(impressora().scaleMode(), ScaleMode::Pixels);  // the call ended inside the symbol
  impressora().setScaleMode(ScaleMode::Millimeters);
  EXPECT_EQ(paginaSeguinte(), 1);  // no new page
}

}  // namespace
