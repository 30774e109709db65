// The old hidden-label layout: both banner forms of a row with every text, rule and picture
// from the column margin, the description cut by characters into three lines, a text exactly
// as wide as the cut, the size block by length and form, the bold it carries, the column
// protocol and a code the barcode drawer refuses.

#include "earlier_labels_fixture.h"

#include "superseded/imprime_old_oculta_40_20_2.h"

#include "labels/module1.h"
#include "labels/print_job_state.h"
#include "platform/error.h"
#include "platform/units.h"

namespace {

// Default arguments for one call of the label routine; each test changes only the fields it
// varies.
struct Oculta {
  QString M_TIPO = "M";
  QString m_descricao = "SAPATILHA BAILARINA VERNIZ PRETO";
  QString m_referencia = "045";
  QString m_codigo = "1234567045";
  QString m_codbar = "7891234567895";
  QString m_tamanho = "38";
  std::int16_t m_qte = 2;
};

struct Regua {
  // A rule's corners in millimetres, relative to the label's origin.
  double x1, y1, x2, y2;
};

class OldHiddenLabelTest : public MargensOcultaAntigaTest {
 protected:
  void imprime(const Oculta& o) {
    VoldImprime_Oculta_40_20_2(janela, o.M_TIPO, o.m_descricao, o.m_referencia, o.m_codigo,
                               o.m_codbar, o.m_tamanho, o.m_qte);
  }
  void confereReguas(size_t inicio, const std::vector<Regua>& reguas, const OrigemEtiqueta& o) {
    // Compares Box operations starting at inicio. Each one's position is the origin plus x1 and
    // y1, and its size is x2-x1 by y2-y1, within 1e-4 mm. For {28,-0.5,28.5,5} at origin {3,2},
    // the box is at 31,1.5 and measures 0.5 by 5.5.
    const auto c = impressora().ops(PrintOp::Kind::Box);
    ASSERT_GE(c.size(), inicio + reguas.size());
    for (size_t i = 0; i < reguas.size(); ++i) {
      SCOPED_TRACE("regua " + std::to_string(i));
      EXPECT_NEAR(c[inicio + i].xMm, o.x + reguas[i].x1, 1e-4);
      EXPECT_NEAR(c[inicio + i].yMm, o.y + reguas[i].y1, 1e-4);
      EXPECT_NEAR(c[inicio + i].wMm, reguas[i].x2 - reguas[i].x1, 1e-4);
      EXPECT_NEAR(c[inicio + i].hMm, reguas[i].y2 - reguas[i].y1, 1e-4);
    }
  }
};

// A quantity of 2 prints one row of two labels, at origins 3,2 and 45,2. The row leaves the column
// counter at 1 and the next page at 2, and the printer in millimetres. The M form has two
// reference rules above the four size rules; the other form draws four rules around the size
// block.
TEST_F(OldHiddenLabelTest, RowOfBothForms) {
  // 8 pt measures 1.41 mm a character: 24 mm is passed at the 18th character, 22 mm at the 16th.
  struct Forma {
    const char* origem;
    QString M_TIPO;
    std::vector<TextoEsperado> inicio;  // what stands before the product code
    TextoEsperado tamanho;
    std::vector<QString> linhas;
    std::vector<Regua> reguas;
  } formas[] = {
      {"banner M",
       "M",
       {{"045", kEdessa, 16, false, 30, 0.3}},
       {"38", kEdessa, 16, true, 1.6, 9.7},
       {"SAPATILHA BAILARIN", "A VERNIZ PRETO", ""},
       {{28, -0.5, 28.5, 5}, {28, 5, 39, 5.5}, {0.8, 8, 9, 8.5}, {9, 8, 9.4, 15}}},
      {"other banner",
       "Z",
       {{"Ref.", kEdessa, 9, true, 22.8, 2}, {"045", kEdessa, 16, true, 29, 0.5}},
       {"38", kEdessa, 16, true, 1.7, 9.3},
       {"SAPATILHA BAILAR", "INA VERNIZ PRETO", ""},
       {{0.8, 8, 9, 8.5}, {0.8, 14, 9, 14.5}, {0.8, 8, 1.2, 14.5}, {9, 8, 9.4, 14.5}}},
  };
  for (const Forma& f : formas) {
    SCOPED_TRACE(f.origem);
    novo_trabalho();
    Oculta o;
    o.M_TIPO = f.M_TIPO;
    imprime(o);
    std::vector<TextoEsperado> etiqueta = f.inicio;
    for (const TextoEsperado& t :
         std::vector<TextoEsperado>{{"COD: 1234567045", kEdessa, 7, false, 15.5, 6.9},
                                    {"7", kEdessa, 7, false, 11, 12.7},
                                    {"891234", kEdessa, 7, false, 16, 13},
                                    {"567895", kEdessa, 7, false, 27, 13},
                                    f.tamanho,
                                    {f.linhas[0], kEdessa, 7, true, 0, 0},  // bold from the size
                                    {f.linhas[1], kEdessa, 7, true, 0, 2.2},
                                    {f.linhas[2], kEdessa, 7, true, 0, 4.5}})
      etiqueta.push_back(t);
    const auto t = textos();
    // Every text appears twice, once per label. confereTextos returns the index where the second
    // label's texts begin.
    ASSERT_EQ(t.size(), 2 * etiqueta.size());
    const size_t segunda = confereTextos(t, 0, etiqueta, {3, 2});
    etiqueta[0].negrito = true;  // the second reference takes the size's bold
    confereTextos(t, segunda, etiqueta, {45, 2});
    confereReguas(0, f.reguas, {3, 2});
    confereReguas(f.reguas.size(), f.reguas, {45, 2});
    const std::vector<FiguraEsperada> figura = {{8.7, 5.8, 35, 8, {}}};
    // The first call returns the index after the first label's picture, and the second call starts
    // from there.
    confereFiguras(figuras(), confereFiguras(figuras(), 0, figura, {3, 2}), figura, {45, 2});
    EXPECT_EQ(trabalho.coluna_atual, 1);
    EXPECT_EQ(paginaSeguinte(), 2);
    EXPECT_EQ(impressora().scaleMode(), ScaleMode::Millimeters);
  }
}

TEST_F(OldHiddenLabelTest, DescriptionCutByCharactersIntoThreeLines) {
  // One millimetre a character at 8 pt: 24 mm for "M", 22 mm for any other banner code.
  const QString a(60, 'A');
  struct Caso {
    const char* origem;
    QString M_TIPO;
    qsizetype caracteres;
    std::vector<qsizetype> linhas;  // characters of lines 1, 2 and 3
  } casos[] = {
      {"narrower than the cut: one line", "M", 4, {4, 0, 0}},
      {"exactly the cut width: whole on line 1, the cut ends", "M", 24, {24, 0, 0}},
      {"just past it, rest on line 2", "M", 30, {25, 5, 0}},
      {"a rest exactly as wide: whole on line 2", "M", 49, {25, 24, 0}},
      {"line 3 takes the rest however wide", "M", 60, {25, 25, 10}},
      {"other banner: cut at 22 mm", "Z", 30, {23, 7, 0}},
      {"lower-case m: cut at 22 mm", "m", 30, {23, 7, 0}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.origem);
    novo_trabalho();
    // Only 8 pt text is measured at one millimetre a character; other sizes keep the recording
    // printer's default width.
    impressora().setWidthMetric([](const FontState& f, const QString& s) {
      if (f.sizePt == 8) return units::mmToTwips(s.size());
      return RecordingPrinter::defaultWidthTwips(f, s);
    });
    Oculta o;
    o.M_TIPO = c.M_TIPO;
    o.m_descricao = a.left(c.caracteres);
    o.m_qte = 1;
    imprime(o);
    const auto t = impressos(textos());
    ASSERT_GE(t.size(), 3u);
    // The description's three lines are the last three texts printed.
    const std::vector<QString> linhas(t.end() - 3, t.end());
    EXPECT_EQ(linhas, (std::vector<QString>{a.left(c.linhas[0]), a.left(c.linhas[1]),
                                            a.left(c.linhas[2])}));
  }
}

TEST_F(OldHiddenLabelTest, SizeBlockByLengthAndForm) {
  // The size block depends on the text's length and the form. One or two characters print at 16 pt
  // and three at 10 pt, so " 38" prints like "XGG". Four characters print no size, no size rules
  // and regular lines. The size text comes after the reference texts and four code texts: index 5
  // in the M form and 6 in the other.
  struct Caso {
    QString M_TIPO, tamanho;
    double x, y, pontos;  // 0 points: no size and no rules
  } casos[] = {
      {"M", "7", 2.9, 9.3, 16},   {"M", "38", 1.6, 9.7, 16}, {"M", "XGG", 1.7, 9.9, 10},
      {"M", " 38", 1.7, 9.9, 10}, {"Z", "7", 2.9, 9.3, 16},  {"Z", "38", 1.7, 9.3, 16},
      {"Z", "XGG", 1.8, 9.8, 10}, {"M", "1234", 0, 0, 0},    {"Z", "1234", 0, 0, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE((c.M_TIPO + " '" + c.tamanho + "'").toStdString());
    novo_trabalho();
    Oculta o;
    o.M_TIPO = c.M_TIPO;
    o.m_tamanho = c.tamanho;
    o.m_qte = 1;
    imprime(o);
    const auto t = textos();
    const size_t referencia = c.M_TIPO == "M" ? 1 : 2;
    const size_t tamanho = referencia + 4;
    // The M form's two reference rules are drawn whatever the size, so they are left out of the
    // count.
    const size_t reguasReferencia = c.M_TIPO == "M" ? 2 : 0;
    const size_t reguas = impressora().ops(PrintOp::Kind::Box).size() - reguasReferencia;
    if (c.pontos > 0) {
      ASSERT_EQ(t.size(), tamanho + 4);
      confereTextos(t, tamanho, {{c.tamanho, kEdessa, c.pontos, true, c.x, c.y}}, {3, 2});
      EXPECT_EQ(reguas, c.M_TIPO == "M" ? 2u : 4u);
    } else {
      ASSERT_EQ(t.size(), tamanho + 3);
      EXPECT_EQ(reguas, 0u);
      EXPECT_FALSE(t.back().font.bold);  // the lines print regular
    }
  }
}

TEST_F(OldHiddenLabelTest, BlankSizeLeavesTheLeftLabelOfTheOtherFormWithoutDescription) {
  for (const QString& tipo : {QString("Z"), QString("M")}) {
    SCOPED_TRACE(tipo.toStdString());
    novo_trabalho();
    Oculta o;
    o.M_TIPO = tipo;
    o.m_tamanho = "  ";
    imprime(o);
    std::vector<std::pair<long, QString>> linhas;  // label origin and line 1
    for (const PrintOp& t : textos())
      if (t.text == "SAPATILHA BAILAR" || t.text == "SAPATILHA BAILARIN")
        linhas.emplace_back(std::lround(t.xMm), t.text);
    if (tipo == "Z") {
      EXPECT_EQ(linhas, (std::vector<std::pair<long, QString>>{{45, "SAPATILHA BAILAR"}}));
    } else {
      EXPECT_EQ(linhas.size(), 2u);
    }
    ASSERT_FALSE(textos().empty());
    EXPECT_FALSE(textos().back().font.bold);
  }
}

TEST_F(OldHiddenLabelTest, ColumnsFollowTheCounter) {
  // From counter 1, three labels print at 3 and then at 45 on page 1, and at 3 on page 2. Counter
  // 0 or 2 prints at 45 and resets the counter to 1. A quantity of 0 prints nothing and leaves the
  // counter and the page as they were.
  struct Caso {
    const char* origem;
    std::int16_t coluna, qte;
    std::vector<std::pair<int, int>> etiquetas;
    std::int16_t colunaDepois;
    int paginaSeguinte;
  } casos[] = {
      {"three labels", 1, 3, {{1, 3}, {1, 45}, {2, 3}}, 2, 2},
      {"counter 0", 0, 1, {{1, 45}}, 1, 2},
      {"counter 2", 2, 1, {{1, 45}}, 1, 2},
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
    for (const PrintOp& t : textos())
      if (t.text == "045") etiquetas.emplace_back(t.page, int(std::lround(t.xMm - 30)));
    EXPECT_EQ(etiquetas, c.etiquetas);
    EXPECT_EQ(trabalho.coluna_atual, c.colunaDepois);
    EXPECT_EQ(paginaSeguinte(), c.paginaSeguinte);
    EXPECT_EQ(impressora().font().name, kEdessa);
  }
  EXPECT_EQ(impressora().font().sizePt, 8);  // set even without a label
}

TEST_F(OldHiddenLabelTest, CodeLengths) {
  // A 12-digit code splits into 1, 6 and 5 digits. From a 17-digit code only the first 13 are
  // shown, as 1, 6 and 6. Both still draw exactly one barcode picture.
  struct Caso {
    QString codbar;
    std::vector<QString> digitos;
  } casos[] = {{"789123456789", {"7", "891234", "56789"}},
               {"78912345678951234", {"7", "891234", "567895"}}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codbar.toStdString());
    novo_trabalho();
    Oculta o;
    o.m_codbar = c.codbar;
    o.m_qte = 1;
    imprime(o);
    const auto t = impressos(textos());
    EXPECT_EQ(std::vector<QString>(t.begin() + 2, t.begin() + 5), c.digitos);
    EXPECT_EQ(figuras().size(), 1u);
  }
}

// The 7-digit code is refused after the reference texts have printed. By then the counter is
// already 2 and the printer is in millimetres, but the next page is still 1.
TEST_F(OldHiddenLabelTest, RefusedCodeEndsTheCallAfterTheReference) {
  Oculta o;
  o.M_TIPO = "Z";
  o.m_codbar = "7891234";
  try {
    imprime(o);
    FAIL() << "the drawer accepted the code";
  } catch (const AppError& e) {
    EXPECT_EQ(e.description(), "Should be 12 Digit Numbers");
  }
  EXPECT_EQ(impressos(textos()), (std::vector<QString>{"Ref.", "045"}));
  EXPECT_EQ(trabalho.coluna_atual, 2);
  EXPECT_EQ(impressora().scaleMode(), ScaleMode::Millimeters);
  EXPECT_EQ(paginaSeguinte(), 1);
}

}  // namespace
