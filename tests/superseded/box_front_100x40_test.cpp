// The box-front label 100 x 40 one up: every text, picture and rule of a label from the
// origin offsets, the description split at 50 mm, the photo only when loaded, the size frame,
// the price as passed, one page per label and a code the barcode drawer refuses.

#include "earlier_labels_fixture.h"

#include "superseded/eti100_40_1.h"

#include "labels/module1.h"
#include "labels/print_job_state.h"
#include "platform/error.h"
#include "platform/units.h"

#include <QImage>

namespace {

// A product photo source. tem turns the photo on and off, and the 40 x 40 pixel image is sized 20
// x 20 mm.
struct Foto : FotoProduto {
  bool tem = true;
  Picture foto{[] {
                 QImage i(40, 40, QImage::Format_RGB32);
                 i.fill(Qt::green);
                 return i;
               }(),
               QSizeF(units::mmToTwips(20), units::mmToTwips(20))};
  bool tem_foto_produto() const override { return tem; }
  const Picture& pctimage() const override { return foto; }
};

// The layout's arguments with their defaults, passed in order to Eti100_40_1. m_qte is the number
// of labels, one page each.
struct Eti100 {
  QString M_TIPO = "M";
  QString m_descricao = "TENIS CASUAL COURO LEGITIMO PRETO";
  QString m_referencia = "045";
  QString m_codigo = "1234567";
  QString m_codbar = "7891234567895";
  QString m_tamanho = "38";
  QString m_preco = "129,90";
  std::int16_t m_qte = 2;
};

// A rule's corners in millimetres from the label origin. The checks turn them into width and
// height: each rule is 0.5 mm thick.
struct Regua {
  double x1, y1, x2, y2;
};

class BoxFront100x40Test : public LayoutTest {
 protected:
  // The offsets match o, so every expected position below is relative to the label origin.
  void novo_trabalho() override {
    LayoutTest::novo_trabalho();
    trabalho.deslocamento_x = 1.5f;
    trabalho.deslocamento_y = 2;
  }
  void imprime(const Eti100& e) {
    Eti100_40_1(janela, foto, e.M_TIPO, e.m_descricao, e.m_referencia, e.m_codigo, e.m_codbar,
                e.m_tamanho, e.m_preco, e.m_qte);
  }
  Foto foto;
  const OrigemEtiqueta o{1.5, 2};
};

TEST_F(BoxFront100x40Test, OneLabelAPageWithEveryElement) {
  // 11 pt measures 1.94 mm a character: 50 mm is reached at the 26th character, inside
  // "LEGITIMO"; the split goes back to the blank before it.
  const std::vector<TextoEsperado> etiqueta = {
      {"TENIS CASUAL COURO", kEdessa, 11, true, 5, 5},
      {"LEGITIMO PRETO", kEdessa, 11, true, 5, 10},
      {"045", kEdessa, 26, false, 83, 3.5},
      {"38", kEdessa, 26, true, 34, 28},
      {"129,90", kEdessa, 14, true, 70, 16.5},
      {"COD: 1234567", kEdessa, 10, false, 63, 22.2},
      {"7", kEdessa, 9.5, false, 51, 35},
      {"891234", kEdessa, 9.5, false, 60, 35},
      {"567895", kEdessa, 9.5, false, 80, 35},
  };
  // p[0] is the logo for banner "M" and p[1] is the photo.
  const std::vector<FiguraEsperada> figuras_ = {
      {58, 3.2, 20, 8, {}}, {6, 18, 20, 20, {}}, {47, 17, 60, 20, {}}};
  const std::vector<Regua> reguas = {{32, 25, 45, 25.5},   {32, 36, 45, 36.5},
                                     {32, 25, 32.5, 36.5}, {45, 25, 45.5, 36.5},
                                     {81, 2.7, 81.5, 12},  {81, 12, 98, 12.5}};
  imprime(Eti100{});
  const auto t = textos();
  ASSERT_EQ(t.size(), 2 * etiqueta.size());
  // The inner call checks the first label from index 0 and returns where it stopped; the outer
  // call checks the second label from there.
  confereTextos(t, confereTextos(t, 0, etiqueta, o), etiqueta, o);
  EXPECT_EQ(t.front().page, 1);
  EXPECT_EQ(t.back().page, 2);
  const auto p = figuras();
  ASSERT_EQ(p.size(), 6u);
  confereFiguras(p, confereFiguras(p, 0, figuras_, o), figuras_, o);
  EXPECT_EQ(p[0].image, janela.logo2.image());
  EXPECT_EQ(p[1].image, foto.foto.image());
  const auto c = impressora().ops(PrintOp::Kind::Box);
  ASSERT_EQ(c.size(), 12u);
  // The second label repeats the same six rules, hence i % 6. The first four frame the size; the
  // last two edge the reference printed at x 83.
  for (size_t i = 0; i < c.size(); ++i) {
    SCOPED_TRACE("regua " + std::to_string(i));
    const Regua& r = reguas[i % 6];
    EXPECT_NEAR(c[i].xMm, o.x + r.x1, 1e-4);
    EXPECT_NEAR(c[i].yMm, o.y + r.y1, 1e-4);
    EXPECT_NEAR(c[i].wMm, r.x2 - r.x1, 1e-4);
    EXPECT_NEAR(c[i].hMm, r.y2 - r.y1, 1e-4);
  }
  EXPECT_EQ(paginaSeguinte(), 3);  // a new page after every label, the last one included
  EXPECT_EQ(trabalho.coluna_atual, 1);
  // The font left behind is the one of the last barcode digits.
  EXPECT_EQ(impressora().font().sizePt, 9.5);
  EXPECT_FALSE(impressora().font().bold);
}

TEST_F(BoxFront100x40Test, DescriptionSplitAt50Millimetres) {
  // One millimetre a character at 11 pt.
  const QString a48(48, 'A');
  struct Caso {
    const char* origem;
    QString descricao;
    QString linha1, linha2;
  } casos[] = {
      {"fits: as passed, blanks kept", "  BOTA  ", "  BOTA  ", ""},
      {"exactly 50 mm: one line", QString(50, 'A'), QString(50, 'A'), ""},
      {"at the last blank, both trimmed", "  " + QString(46, 'A') + " B CD", QString(46, 'A'),
       "B CD"},
      {"no blank: cut after the crossing character", QString(55, 'A'), QString(50, 'A'),
       QString(5, 'A')},
      {"line 2 printed whole", a48 + " " + QString(70, 'C'), a48, QString(70, 'C')},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.origem);
    novo_trabalho();
    impressora().setWidthMetric([](const FontState& f, const QString& s) {
      if (f.sizePt == 11) return units::mmToTwips(s.size());
      return RecordingPrinter::defaultWidthTwips(f, s);
    });
    Eti100 e;
    e.m_descricao = c.descricao;
    // One label per case, so the first two texts are the two description lines.
    e.m_qte = 1;
    imprime(e);
    const auto t = impressos(textos());
    ASSERT_GE(t.size(), 2u);
    EXPECT_EQ(t[0], c.linha1);
    EXPECT_EQ(t[1], c.linha2);
  }
}

// Only an exact "M" banner takes logo2; any other value, lowercase "m" included, places logo1 at
// 55, 3.2 measuring 24 x 10. A blank size drops both the size and its four-rule frame, leaving 2
// rules. A " 0,00 " price prints nothing, while an empty price prints as an empty text.
TEST_F(BoxFront100x40Test, BannerPhotoSizeAndPrice) {
  struct Caso {
    const char* origem;
    QString M_TIPO, tamanho, preco;
    bool foto;
    std::vector<QString> textos;
    size_t figuras, reguas;
  } casos[] = {
      {"other banner, no photo",
       "m",
       "38",
       "129,90",
       false,
       {"TENIS CASUAL COURO", "LEGITIMO PRETO", "045", "38", "129,90", "COD: 1234567", "7",
        "891234", "567895"},
       2,
       6},
      {"blank size: no size, no frame",
       "M",
       "  ",
       "129,90",
       true,
       {"TENIS CASUAL COURO", "LEGITIMO PRETO", "045", "129,90", "COD: 1234567", "7", "891234",
        "567895"},
       3,
       2},
      {"size with blanks printed with them; no price",
       "Z",
       " 38 ",
       " 0,00 ",
       true,
       {"TENIS CASUAL COURO", "LEGITIMO PRETO", "045", " 38 ", "COD: 1234567", "7", "891234",
        "567895"},
       3,
       6},
      {"empty price goes through unchanged",
       "M",
       "38",
       "",
       true,
       {"TENIS CASUAL COURO", "LEGITIMO PRETO", "045", "38", "", "COD: 1234567", "7", "891234",
        "567895"},
       3,
       6},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.origem);
    novo_trabalho();
    foto.tem = c.foto;
    Eti100 e;
    e.M_TIPO = c.M_TIPO;
    e.m_tamanho = c.tamanho;
    e.m_preco = c.preco;
    e.m_qte = 1;
    imprime(e);
    EXPECT_EQ(impressos(textos()), c.textos);
    const auto p = figuras();
    ASSERT_EQ(p.size(), c.figuras);
    if (c.M_TIPO != "M") {
      confereFiguras(p, 0, {{55, 3.2, 24, 10, {}}}, o);
      EXPECT_EQ(p[0].image, janela.logo1.image());
    }
    EXPECT_EQ(impressora().ops(PrintOp::Kind::Box).size(), c.reguas);
  }
}

// Even with no label, the call switches the scale to millimetres and sets the 11 pt font, and it
// draws nothing.
TEST_F(BoxFront100x40Test, NoLabelStillMeasuresAndSetsMillimetres) {
  impressora().setScaleMode(ScaleMode::Twips);
  Eti100 e;
  e.m_qte = 0;
  imprime(e);
  EXPECT_TRUE(impressora().ops().empty());
  EXPECT_EQ(impressora().scaleMode(), ScaleMode::Millimeters);
  EXPECT_EQ(impressora().font().sizePt, 11);
}

// The code is printed as its first digit, the next six, and the rest, so a 12-digit code ends in a
// 5-digit group.
TEST_F(BoxFront100x40Test, CodeLengths) {
  struct Caso {
    QString codbar;
    std::vector<QString> digitos;
  } casos[] = {{"789123456789", {"7", "891234", "56789"}},
               {"7891234567891", {"7", "891234", "567891"}}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codbar.toStdString());
    novo_trabalho();
    Eti100 e;
    e.m_codbar = c.codbar;
    e.m_qte = 1;
    imprime(e);
    const auto t = impressos(textos());
    EXPECT_EQ(std::vector<QString>(t.end() - 3, t.end()), c.digitos);
  }
}

// The refused code raises AppError after the description, reference, size and size frame are drawn
// and before the price. The code is already in janela.barra, and no page break follows.
TEST_F(BoxFront100x40Test, RefusedCodeLeavesTheLabelPartlyDrawnWithoutANewPage) {
  Eti100 e;
  e.m_codbar = "7891234567A95";
  EXPECT_THROW(imprime(e), AppError);
  EXPECT_EQ(impressos(textos()),
            (std::vector<QString>{"TENIS CASUAL COURO", "LEGITIMO PRETO", "045", "38"}));
  EXPECT_EQ(impressora().ops(PrintOp::Kind::Box).size(), 4u);  // the size frame
  EXPECT_EQ(figuras().size(), 2u);                             // logo and photo
  EXPECT_EQ(janela.barra, e.m_codbar);
  // The next call measures and places in millimetres.
  EXPECT_EQ(impressora().scaleMode(), ScaleMode::Millimeters);
  EXPECT_EQ(paginaSeguinte(), 1);
}

}  // namespace
