/*
 * Checks that Imprime_TagZPL draws the same texts and barcode as Imprime_Tag, but places its own
 * picture block, and keeps the same column and page handling. Before each run, the fixture's
 * imprime ends any open document, clears the recording printer and resets the column counter to 1.
 * It then prints two tags of size 37 in one row, so two layouts' runs can be compared op by op.
 * Pictures come five per tag: the barcode first, then the four of kBloco.
 */
#include "tag_fixture.h"

#include "pack_tag/imprime_tag.h"
#include "pack_tag/imprime_tag_zpl.h"

#include "labels/module1.h"
#include "labels/print_job_state.h"
#include "platform/error.h"

namespace {

using Kind = PrintOp::Kind;
constexpr double kTol = 1e-4;

class ImprimeTagZplTest : public TagTest {
 protected:
  template <class Layout>
  std::vector<PrintOp> imprime(Layout layout,
                               const QString& codbar = QStringLiteral("7891234567895")) {
    // Ending and clearing first means the returned ops hold only this run.
    impressora().endDoc();
    impressora().clear();
    trabalho.coluna_atual = 1;
    layout(janela, QStringLiteral("TENIS CORRIDA ESPORTIVO MASCULINO"), QStringLiteral("567"),
           QStringLiteral("1234567"), codbar, QStringLiteral("37"), 2, QStringLiteral("PRETO"));
    return impressora().ops();
  }
};

struct Figura {
  double dx, dy, larguraMm, alturaMm;
};

// This layout's picture block, from (PX, PY); each picture takes box width x its physical
// width / 300 mm (composition 150 mm, leather 300, fabric 200, synthetic 400).
const Figura kBloco[] = {
    {0, 0, 58 * 150 / 300.0, 15},
    {12, -1, 70, 5},
    {12, 4.5, 70 * 200 / 300.0, 5},
    {12, 9.8, 70, 5},
};

TEST_F(ImprimeTagZplTest, TextsAndBarcodeLandWhereTheFirstLayoutPutsThem) {
  const auto primeira = imprime(Imprime_Tag);
  const auto segunda = imprime(Imprime_TagZPL);

  auto textosEBarras = [](const std::vector<PrintOp>& ops) {
    std::vector<PrintOp> out;
    int figuraDaTag = 0;
    for (const PrintOp& o : ops) {
      if (o.kind == Kind::Text) out.push_back(o);
      // Counting every picture and keeping indices 0, 5, 10… keeps each tag's barcode and skips
      // its four block pictures, which differ between the layouts; with two tags that keeps
      // pictures 0 and 5.
      if (o.kind == Kind::Picture && figuraDaTag++ % 5 == 0) out.push_back(o);  // the barcode
    }
    return out;
  };
  const auto a = textosEBarras(primeira);
  const auto b = textosEBarras(segunda);
  ASSERT_EQ(a.size(), b.size());
  // Two tags times (8 texts + 1 barcode) gives 18.
  ASSERT_EQ(a.size(), 2u * 9);  // per tag 8 texts and the barcode
  for (size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(a[i].text.toStdString());
    EXPECT_EQ(b[i].kind, a[i].kind);
    EXPECT_EQ(b[i].text, a[i].text);
    EXPECT_EQ(b[i].font.name, a[i].font.name);
    EXPECT_DOUBLE_EQ(b[i].font.sizePt, a[i].font.sizePt);
    EXPECT_EQ(b[i].font.bold, a[i].font.bold);
    EXPECT_NEAR(b[i].xMm, a[i].xMm, kTol);
    EXPECT_NEAR(b[i].yMm, a[i].yMm, kTol);
    EXPECT_NEAR(b[i].wMm, a[i].wMm, kTol);
    EXPECT_EQ(b[i].page, 1);
  }
  // The reference: "Calibri" 20 pt bold at (X + 28, Y - 1) in each column.
  EXPECT_EQ(b[0].text, QStringLiteral("567"));
  EXPECT_EQ(b[0].font.name, QStringLiteral("Calibri"));
  EXPECT_TRUE(b[0].font.bold);
  EXPECT_NEAR(b[0].xMm, 5 + 28, kTol);
  // Index 9 is the second tag's reference, since the first tag fills indices 0 to 8.
  EXPECT_NEAR(b[9].xMm, 45 + 28, kTol);
  EXPECT_NEAR(b[9].yMm, 10 - 1, kTol);
}

TEST_F(ImprimeTagZplTest, ItsOwnPictureBlockInEachColumn) {
  imprime(Imprime_TagZPL);
  const auto figuras = impressora().ops(Kind::Picture);
  ASSERT_EQ(figuras.size(), 2u * 5);
  const double px[] = {25, 70};  // picture-block margins of columns 1 and 2
  for (int tag = 0; tag < 2; ++tag) {
    for (size_t i = 0; i < std::size(kBloco); ++i) {
      SCOPED_TRACE("tag " + std::to_string(tag + 1) + ", picture " + std::to_string(i + 1));
      // The + 1 skips the tag's barcode: tag 1's block is pictures 1 to 4, tag 2's is 6 to 9.
      const PrintOp& f = figuras[tag * 5 + 1 + i];
      EXPECT_NEAR(f.xMm, px[tag] + kBloco[i].dx, kTol);
      EXPECT_NEAR(f.yMm, 30 + kBloco[i].dy, kTol);
      EXPECT_NEAR(f.wMm, kBloco[i].larguraMm, kTol);
      EXPECT_NEAR(f.hMm, kBloco[i].alturaMm, kTol);
    }
  }
}

TEST_F(ImprimeTagZplTest, OneRowOfTwoThenTheNextPage) {
  imprime(Imprime_TagZPL);
  EXPECT_EQ(trabalho.coluna_atual, 1);
  EXPECT_EQ(trabalho.fonte_etiqueta, QStringLiteral("Franklin Gothic Medium"));
  // A third tag goes to the left-hand column of a new page.
  Imprime_TagZPL(janela, QStringLiteral("SANDALIA"), QStringLiteral("567"),
                 QStringLiteral("1234567"), QStringLiteral("7891234567895"), QStringLiteral("37"),
                 1, QStringLiteral("PRETO"));
  const auto textos = impressora().texts();
  ASSERT_FALSE(textos.empty());
  EXPECT_EQ(textos.back().page, 2);
  EXPECT_NEAR(textos.back().xMm, 5 + 0.5, kTol);
  // One tag in the left column leaves the counter at 2.
  EXPECT_EQ(trabalho.coluna_atual, 2);
}

TEST_F(ImprimeTagZplTest, ABadCodeEndsTheCallAfterTheReference) {
  // 12345 is not twelve digits: the throw comes after the first tag's reference is drawn, and that
  // tag keeps its column, so the counter stays at 2.
  EXPECT_THROW(imprime(Imprime_TagZPL, QStringLiteral("12345")), AppError);
  ASSERT_EQ(impressora().texts().size(), 1u);
  EXPECT_EQ(impressora().texts()[0].text, QStringLiteral("567"));
  EXPECT_EQ(trabalho.coluna_atual, 2);
}

}  // namespace
