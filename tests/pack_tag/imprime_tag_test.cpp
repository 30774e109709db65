#include "tag_fixture.h"

#include "pack_tag/imprime_cabecalho_tag.h"
#include "pack_tag/imprime_tag.h"
#include "pack_tag/linhas_tag.h"

#include "labels/module1.h"
#include "labels/print_job_state.h"
#include "platform/error.h"
#include "platform/printers.h"
#include "platform/units.h"
#include "tests/support/tools.h"

namespace {

using Kind = PrintOp::Kind;
constexpr double kTol = 1e-4;
const QString kFranklin = QStringLiteral("Franklin Gothic Medium");
const QString kCalibri = QStringLiteral("Calibri");

struct Elemento {
  const char* texto;
  QString fonte;
  double pontos;
  bool negrito;
  double dx, dy;  // from the tag's origin (X, Y)
};

// The texts of one hang tag in drawing order, for the arguments of imprime() below.
const Elemento kTextos[] = {
    {"567", kCalibri, 20, true, 28, -1},           // reference
    {"1234567", kFranklin, 6, false, 18.3, 7.5},   // product code
    {"789123", kFranklin, 6, false, 14.2, 13.8},   // digits 1 to 6
    {"4567895", kFranklin, 6, false, 25.4, 13.8},  // digits 7 to 13
    {"37", kCalibri, 26, true, 1, 7},              // a size of two characters
    // Past 23 mm at 7 pt the description is cut after the next blank.
    {"TENIS CORRIDA ESPORTIVO", kFranklin, 6, false, 0.5, 0.2},
    {"MASCULINO", kFranklin, 6, false, 0.5, 2.4},
    {"PRETO", kFranklin, 6, false, 0.5, 4.7},  // the colour on line 3
};

struct Figura {
  double dx, dy;  // from the picture block's origin (PX, PY)
  double larguraMm, alturaMm;
};

// The picture block: a 58 x 13.5 mm box for the composition and 70 x 4 mm rows, each picture
// taking box width x its physical width / 300 mm.
const Figura kFiguras[] = {
    {0, 0, 58 * 150 / 300.0, 13.5},  // composition, 150 mm
    {12, -0.5, 70, 4},               // upper: "Couro", leather 300 mm
    {12, 4.5, 70 * 200 / 300.0, 4},  // lining: "Tecido", fabric 200 mm
    {12, 9.2, 70, 4},                // sole: "Sintético", synthetic 400 mm, cut at 300
};

class ImprimeTagTest : public TagTest {
 protected:
  void imprime(std::int16_t qte, const QString& tamanho = QStringLiteral("37"),
               const QString& codbar = QStringLiteral("7891234567895")) {
    Imprime_Tag(janela, QStringLiteral("TENIS CORRIDA ESPORTIVO MASCULINO"), QStringLiteral("567"),
                QStringLiteral("1234567"), codbar, tamanho, qte, QStringLiteral("PRETO"));
  }
};

void confereTag(const std::vector<PrintOp>& textos, const std::vector<PrintOp>& figuras, double x,
                double px, const JanelaFalsa& janela) {
  const double y = 10, py = 30;
  ASSERT_EQ(textos.size(), std::size(kTextos));
  for (size_t i = 0; i < textos.size(); ++i) {
    const Elemento& e = kTextos[i];
    SCOPED_TRACE(e.texto);
    EXPECT_EQ(textos[i].text, QString::fromUtf8(e.texto));
    EXPECT_EQ(textos[i].font.name, e.fonte);
    EXPECT_DOUBLE_EQ(textos[i].font.sizePt, e.pontos);
    EXPECT_EQ(textos[i].font.bold, e.negrito);
    EXPECT_NEAR(textos[i].xMm, x + e.dx, kTol);
    EXPECT_NEAR(textos[i].yMm, y + e.dy, kTol);
  }
  // The barcode first, 35 x 8 mm at (X + 9.3, Y + 10), then the picture block.
  ASSERT_EQ(figuras.size(), 1 + std::size(kFiguras));
  EXPECT_NEAR(figuras[0].xMm, x + 9.3, kTol);
  EXPECT_NEAR(figuras[0].yMm, y + 10, kTol);
  EXPECT_NEAR(figuras[0].wMm, 35, kTol);
  EXPECT_NEAR(figuras[0].hMm, 8, kTol);
  const QImage esperadas[] = {janela.base.image(), janela.couro.image(), janela.tecido.image(),
                              janela.sintetico.image()};
  for (size_t i = 0; i < std::size(kFiguras); ++i) {
    SCOPED_TRACE("picture " + std::to_string(i + 1));
    const PrintOp& f = figuras[i + 1];
    EXPECT_NEAR(f.xMm, px + kFiguras[i].dx, kTol);
    EXPECT_NEAR(f.yMm, py + kFiguras[i].dy, kTol);
    EXPECT_NEAR(f.wMm, kFiguras[i].larguraMm, kTol);
    EXPECT_NEAR(f.hMm, kFiguras[i].alturaMm, kTol);
    EXPECT_EQ(f.image, esperadas[i]);
  }
}

TEST_F(ImprimeTagTest, ARowOfTwoTagsInTheirColumns) {
  imprime(2);

  // Column 1 at (5, 10) with its pictures at (25, 30); column 2 at (45, 10) and (70, 30).
  const auto textos = da_pagina(Kind::Text, 1);
  const auto figuras = da_pagina(Kind::Picture, 1);
  ASSERT_EQ(textos.size(), 2 * std::size(kTextos));
  ASSERT_EQ(figuras.size(), 2 * (1 + std::size(kFiguras)));
  const size_t nt = std::size(kTextos), nf = 1 + std::size(kFiguras);
  {
    SCOPED_TRACE("left-hand tag");
    confereTag({textos.begin(), textos.begin() + nt}, {figuras.begin(), figuras.begin() + nf}, 5,
               25, janela);
  }
  {
    SCOPED_TRACE("right-hand tag");
    confereTag({textos.begin() + nt, textos.end()}, {figuras.begin() + nf, figuras.end()}, 45, 70,
               janela);
  }
  // The synthetic picture is 400 mm wide: only its left 300 mm, three quarters, is painted.
  const PrintOp& sola = figuras[4];
  EXPECT_DOUBLE_EQ(sola.sourcePx.width(), janela.sintetico.image().width() * 0.75);
  // The row is full: the page ended and the counter is back to 1.
  EXPECT_EQ(trabalho.coluna_atual, 1);
  EXPECT_EQ(janela.barra, QStringLiteral("7891234567895"));
  EXPECT_EQ(trabalho.fonte_etiqueta, kFranklin);
}

TEST_F(ImprimeTagTest, TheBarcodeReadsAsTheCodeWithItsOwnCheckDigit) {
  // A 13th digit that is not the check digit: the bars carry the computed one (5), the
  // digits under them the given one.
  imprime(1, QStringLiteral("37"), QStringLiteral("7891234567890"));
  const auto figuras = impressora().ops(Kind::Picture);
  ASSERT_FALSE(figuras.empty());
  EXPECT_EQ(testtools::decodeBarcodes(figuras[0].image), QStringList{"EAN-13:7891234567895"});
  EXPECT_EQ(impressora().texts().at(3).text, QStringLiteral("4567890"));
}

TEST_F(ImprimeTagTest, TheColumnCounterCarriesOverFromCallToCall) {
  // Three tags fill a row and start the next; the next size's tag completes that row.
  imprime(3);
  EXPECT_EQ(trabalho.coluna_atual, 2);
  imprime(1);
  EXPECT_EQ(trabalho.coluna_atual, 1);

  const auto pagina2 = da_pagina(Kind::Text, 2);
  ASSERT_EQ(pagina2.size(), 2 * std::size(kTextos));
  EXPECT_NEAR(pagina2.front().xMm, 5 + 28, kTol);
  EXPECT_NEAR(pagina2[std::size(kTextos)].xMm, 45 + 28, kTol);
  EXPECT_TRUE(impressora().ops(Kind::NewPage).size() == 1u);
}

TEST_F(ImprimeTagTest, NoTagsStillSetsTheLabelFont) {
  trabalho.fonte_etiqueta = QStringLiteral("Estrangelo Edessa");
  imprime(0);
  imprime(-3);
  EXPECT_TRUE(impressora().ops().empty());
  EXPECT_EQ(trabalho.fonte_etiqueta, kFranklin);
  EXPECT_EQ(trabalho.coluna_atual, 1);
}

TEST_F(ImprimeTagTest, TheSizeByItsLength) {
  struct Caso {
    const char* tamanho;
    double pontos;  // 0: not printed
    double dx, dy;
    bool linhas;
  };
  const Caso casos[] = {
      {"5", 20, 4, 8.5, true},  {"37", 26, 1, 7, true}, {"P/M", 20, 0.2, 7.8, true},
      {"33/34", 0, 0, 0, true},  // four or more characters: no room, the lines still print
      {"  ", 0, 0, 0, false},    // blank: neither the size nor the lines
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tamanho);
    impressora().clear();
    trabalho.coluna_atual = 1;
    imprime(1, QString::fromUtf8(c.tamanho));
    QStringList textos;
    for (const PrintOp& o : impressora().texts()) textos << o.text;
    EXPECT_EQ(textos.contains(QStringLiteral("MASCULINO")), c.linhas);
    EXPECT_EQ(textos.size(), 4 + (c.pontos > 0 ? 1 : 0) + (c.linhas ? 3 : 0));
    if (c.pontos > 0) {
      const PrintOp o = impressora().texts().at(4);
      EXPECT_EQ(o.text, QString::fromUtf8(c.tamanho));
      EXPECT_EQ(o.font.name, kCalibri);
      EXPECT_TRUE(o.font.bold);
      EXPECT_DOUBLE_EQ(o.font.sizePt, c.pontos);
      EXPECT_NEAR(o.xMm, 5 + c.dx, kTol);
      EXPECT_NEAR(o.yMm, 10 + c.dy, kTol);
    }
    impressora().endDoc();
  }
}

TEST_F(ImprimeTagTest, PictogramsByTheMaterialLists) {
  struct Caso {
    const char *cabedal, *forro, *sola;
    const Picture JanelaFalsa::*esperadas[3];
  };
  // Compared trimmed and in capitals; anything but leather and fabric is synthetic.
  const Caso casos[] = {
      {" couro ",
       "TECIDO",
       "Sintético",
       {&JanelaFalsa::couro, &JanelaFalsa::tecido, &JanelaFalsa::sintetico}},
      {"",
       "Lã",
       "tecido",
       {&JanelaFalsa::sintetico, &JanelaFalsa::sintetico, &JanelaFalsa::tecido}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.cabedal);
    impressora().clear();
    janela.cabedal = QString::fromUtf8(c.cabedal);
    janela.forro = QString::fromUtf8(c.forro);
    janela.sola = QString::fromUtf8(c.sola);
    imprime(1);
    const auto figuras = impressora().ops(Kind::Picture);
    ASSERT_EQ(figuras.size(), 5u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(figuras[2 + i].image, (janela.*c.esperadas[i]).image());
    impressora().endDoc();
  }
}

TEST_F(ImprimeTagTest, ACodeThatIsNotTwelveDigitsEndsTheCallAfterTheReference) {
  struct Caso {
    const char* codigo;
    const char* mensagem;  // the barcode drawer's own texts
  };
  const Caso casos[] = {
      {"78912345ABC12", "An Invalid Character Found in Bar Text"},
      {"789123", "Should be 12 Digit Numbers"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo);
    impressora().clear();
    trabalho.coluna_atual = 1;
    try {
      imprime(2, QStringLiteral("37"), QString::fromUtf8(c.codigo));
      ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
      EXPECT_EQ(e.source(), QStringLiteral("EAN-13"));
      EXPECT_EQ(e.description(), QString::fromUtf8(c.mensagem));
    }
    // Only the reference of the first tag; the tag took its column; the millimetre scale is
    // back, so the next size measures and places in millimetres.
    ASSERT_EQ(impressora().texts().size(), 1u);
    EXPECT_EQ(impressora().texts()[0].text, QStringLiteral("567"));
    EXPECT_EQ(trabalho.coluna_atual, 2);
    EXPECT_EQ(impressora().scaleMode(), ScaleMode::Millimeters);
    impressora().endDoc();
  }
}

TEST_F(ImprimeTagTest, ASpoiltRightHandTagStillEndsItsRow) {
  trabalho.coluna_atual = 2;
  EXPECT_THROW(imprime(1, QStringLiteral("37"), QStringLiteral("X")), AppError);
  EXPECT_EQ(trabalho.coluna_atual, 1);
  imprime(1);
  // The next size's tag starts the next page on the left, not over the spoilt one.
  const auto textos = impressora().texts();
  ASSERT_EQ(textos.size(), 1 + std::size(kTextos));
  EXPECT_EQ(textos[1].page, 2);
  EXPECT_NEAR(textos[1].xMm, 5 + 28, kTol);
}

struct CasoDivisao {
  const char* descricao;
  const char* linha1;
  const char* linha2;
  const char* linha3;
  const char* porque;
};

// At 7 pt every character of the recording printer is 1.235 mm: 18 characters are 22.2 mm,
// 19 are 23.5 mm, past the 23 mm limit.
const CasoDivisao kDivisoes[] = {
    {"SANDALIA", "SANDALIA", "PRETO", "", "narrow: the colour moves up to line 2"},
    {"TENIS CORRIDA ESPORTIVO MASCULINO", "TENIS CORRIDA ESPORTIVO ", "MASCULINO", "PRETO",
     "cut after the first blank past the limit"},
    {"BOTA MONTARIA CANO-LONGO 38", "BOTA MONTARIA CANO-", "LONGO 38", "PRETO",
     "the break character stays at the end of line 1"},
    {"SAPATILHABAILARINAS36 AZUL", "SAPATILHABAILARINAS", "36 AZUL", "PRETO",
     "a name followed directly by a number: cut right before the first digit"},
    {"ABCDEFGHIJKLMNOPQ123 X", "ABCDEFGHIJKLMNOPQ123 ", "X", "PRETO",
     "a digit after a digit is no cut; the blank after them is"},
    {"SAPATILHABAILARINASCOURO", "SAPATILHABAILARINASCOURO", "PRETO", "",
     "no break and no digit past the limit: whole on line 1"},
};

TEST_F(ImprimeTagTest, DescriptionSplitRules) {
  for (const CasoDivisao& c : kDivisoes) {
    SCOPED_TRACE(c.porque);
    const LinhasTag l =
        divide_descricao_tag(QString::fromUtf8(c.descricao), QStringLiteral("PRETO"));
    EXPECT_EQ(l.linha1, QString::fromUtf8(c.linha1));
    EXPECT_EQ(l.linha2, QString::fromUtf8(c.linha2));
    EXPECT_EQ(l.linha3, QString::fromUtf8(c.linha3));
  }
}

TEST_F(ImprimeTagTest, ADescriptionOfExactlyTwentyThreeMillimetresIsNotCut) {
  const QString descricao = QStringLiteral("TENIS CASUAL COURO 40");
  impressora().setWidthMetric([&](const FontState& f, const QString& t) {
    return t == descricao ? twipsQueMedem(23) : RecordingPrinter::defaultWidthTwips(f, t);
  });
  ASSERT_NEAR(impressora().textWidth(descricao), 23.0, 1e-12);
  const LinhasTag l = divide_descricao_tag(descricao, QStringLiteral("AZUL"));
  EXPECT_EQ(l.linha1, descricao);
  EXPECT_EQ(l.linha2, QStringLiteral("AZUL"));
  EXPECT_EQ(l.linha3, QString());
}

TEST_F(ImprimeTagTest, TheDescriptionIsMeasuredInOneWeightWhateverCameBefore) {
  // 18 characters: 22.2 mm regular, but 24.4 mm in bold, which the header tag leaves on.
  const QString descricao = QStringLiteral("SAPATO SOCIAL PT X");
  janela.arquivo = QStringLiteral("4500123");
  Imprime_CabecalhoTag(janela);
  ASSERT_TRUE(impressora().font().bold);
  const LinhasTag l = divide_descricao_tag(descricao, QStringLiteral("AZUL"));
  EXPECT_EQ(l.linha1, descricao);
  EXPECT_EQ(l.linha2, QStringLiteral("AZUL"));
}

}  // namespace
