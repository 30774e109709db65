// The hang tag and the carton label on Qt's real printer device with the installed font
// substitutes, read back word by word from the PDF with pdftotext: every word stays on its
// tag or its label, save those that the layouts' own fixed positions put past it, listed here
// by name with the reason.

#include "tag_fixture.h"

#include "pack_tag/imprime_tag.h"
#include "pack_tag/imprime_tag_zpl.h"
#include "pack_tag/novo_etipack.h"

#include "labels/print_job_state.h"
#include "platform/printers.h"
#include "tests/support/pdf_printer.h"
#include "tests/support/tools.h"

#include <QTemporaryDir>

namespace {

// pdftotext rounds word boxes to hundredths of a point.
constexpr double kFolgaMm = 0.02;
constexpr double kLarguraTag = 40;
constexpr double kLarguraCaixa = 100;

struct DadosTag {
  const char* nome;
  QString descricao, cor, referencia, codigo, barra, tamanho;
};

const DadosTag kTags[] = {
    {"sample", "SANDALIA TIRAS COURO", "CARAMELO", "635", "9876543635", "7899876350019", "35"},
    {"long description, three-character size",
     "SANDÁLIA PLATAFORMA TRANÇADA COURO NATURAL COM FIVELA", "MARROM CONHAQUE", "998",
     "9876543998", "7899876998106", "XGG"},
};

class PackTagFitTest : public TagTest {
 protected:
  void novo_trabalho() override {
    TagTest::novo_trabalho();
    ASSERT_TRUE(dir_.isValid());
    pdf_ = dir_.filePath(QStringLiteral("pagina.pdf"));
    printers::installBackend(std::make_unique<PdfPrinterBackend>("Etiquetadora", pdf_));
    PrinterDevice& p = printers::current();
    p.setScaleMode(ScaleMode::Millimeters);
    p.setPaperSize(kPaperUserDefined);
  }

  std::vector<testtools::PdfWord> le() {
    printers::current().endDoc();
    return testtools::pdfWords(pdf_);
  }

  QTemporaryDir dir_;
  QString pdf_;
};

TEST_F(PackTagFitTest, HangTagTextsStayOnTheirTag) {
  for (int coluna : {1, 2}) {
    for (const DadosTag& d : kTags) {
      SCOPED_TRACE(std::string(d.nome) + ", column " + std::to_string(coluna));
      novo_trabalho();
      PrinterDevice& p = printers::current();
      p.setWidthTwips(12000);
      p.setHeightTwips(8000);
      trabalho.coluna_atual = coluna;
      Imprime_Tag(janela, d.descricao, d.referencia, d.codigo, d.barra, d.tamanho, 1, d.cor);
      const auto palavras = le();
      ASSERT_FALSE(palavras.empty());
      const double esquerda = coluna == 1 ? trabalho.margem_tag_col1 : trabalho.margem_tag_col2;
      for (const testtools::PdfWord& w : palavras) {
        SCOPED_TRACE('"' + w.text.toStdString() + "\" to " + std::to_string(w.mm.right()));
        const bool dentro = w.mm.right() <= esquerda + kLarguraTag + kFolgaMm;
        EXPECT_TRUE(dentro);
        EXPECT_GE(w.mm.left(), esquerda - kFolgaMm);
      }
    }
  }
}

TEST_F(PackTagFitTest, CartonTextsStayOnTheLabelSaveTheDestination) {
  // The destination is printed in Arial 34 bold centred 48 mm in, and never fitted: any
  // destination wider than about 19 characters, the sample's included, leaves the label. The
  // other long texts are shrunk by the layout to their own widths.
  struct Caso {
    const char* nome;
    QString destino, fornecedor, descricao, cor;
  } casos[] = {
      {"sample", "LOJA 015 SAO PAULO", "CALCADOS SERRA LTDA", "SCARPIN VERNIZ SALTO 7", "PRETO"},
      {"long texts", "LOJA 118 CAMPINAS", "CALCADOS SERRA INDUSTRIA E COMERCIO LTDA",
       "SANDÁLIA PLATAFORMA TRANÇADA COURO NATURAL COM FIVELA", "MARROM"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    novo_trabalho();
    PrinterDevice& p = printers::current();
    p.setWidthTwips(9000);
    p.setHeightTwips(9000);
    trabalho.margem_pack_x = 3;
    trabalho.margem_pack_y = 3;
    janela.arquivo = QStringLiteral("1400050831");
    janela.semana1 = QStringLiteral("23");
    janela.destino1 = c.destino;
    janela.fornecedor1 = c.fornecedor;
    janela.descricao1 = c.descricao;
    janela.codigo1 = QStringLiteral("1234567033");
    janela.grade1 = QStringLiteral("33 34 35 36 37 38");
    janela.grade2 = QStringLiteral("1  2  3  3  2  1");
    janela.max = QStringLiteral("3");
    janela.vol1 = janela.vol2 = {QStringLiteral("1")};
    // An order with the department column whose QR picture exists: no QR program runs.
    janela.comDepartamento = true;
    janela.departamento = QStringLiteral("FEMININO");
    janela.eanpack = {QStringLiteral("1234567033|PACK001|1/3")};
    gravaJpeg(emTmp(QStringLiteral("PACK001.jpg")));
    preparaJava(QStringLiteral("exit 9"));
    QString destino = c.destino, codigo = QStringLiteral("7891234033108");
    Novo_EtiPack(janela, "M", destino, janela.arquivo, janela.codigo1, c.fornecedor, c.descricao,
                 c.cor, codigo, janela.grade1, janela.grade2, "12", 1, 1, janela.semana1);
    const auto palavras = le();
    ASSERT_FALSE(palavras.empty()) << mensagens.texts().join('|').toStdString();
    // The label's frame starts 2.7 mm left of the text origin.
    const double esquerda = trabalho.margem_pack_x - 2.7;
    const double direita = esquerda + kLarguraCaixa;
    bool destinoFora = false;
    for (const testtools::PdfWord& w : palavras) {
      SCOPED_TRACE('"' + w.text.toStdString() + "\" from " + std::to_string(w.mm.left()) + " to " +
                   std::to_string(w.mm.right()));
      const bool dentro = w.mm.left() >= esquerda - kFolgaMm && w.mm.right() <= direita + kFolgaMm;
      // The destination's row, 2 mm below the text origin; a word cut at the page's edge
      // reads shorter, so the row tells its words.
      if (w.mm.top() < trabalho.margem_pack_y + 4) {
        destinoFora = destinoFora || !dentro;
        continue;
      }
      EXPECT_TRUE(dentro);
    }
    EXPECT_TRUE(destinoFora) << "the destination now fits: take it off the list";
  }
}

// The sample program folder's tag pictures in the boxes both hang-tag layouts give them: the
// composition picture's ink ends before the pictograms begin, and the pictograms' ink lies
// inside their own boxes.
class SamplePicturesTest : public TagTest {};

// The x in mm where the rightmost dark pixel of a painted picture lands: the box maps the
// 300 mm source region onto its width.
double fim_da_tinta(const PrintOp& op) {
  const QImage& img = op.image;
  int ultima = -1;
  for (int x = 0; x < img.width(); ++x) {
    for (int y = 0; y < img.height(); ++y) {
      if (qGray(img.pixel(x, y)) < 128) {
        ultima = x;
        break;
      }
    }
  }
  return op.xMm + (ultima + 1) * op.wMm / op.sourcePx.width();
}

TEST_F(SamplePicturesTest, CompositionPictureEndsBeforeThePictograms) {
  const QString amostra = QStringLiteral(SAMPLE_DIR);
  for (const bool zpl : {false, true}) {
    SCOPED_TRACE(zpl ? "Imprime_TagZPL" : "Imprime_Tag");
    novo_trabalho();
    janela.base = Picture::load(amostra + "/composicao.jpg");
    janela.couro = Picture::load(amostra + "/couro.jpg");
    janela.sintetico = Picture::load(amostra + "/sintetico.jpg");
    janela.tecido = Picture::load(amostra + "/tecido.jpg");
    ASSERT_FALSE(janela.base.isNull());
    const auto layout = zpl ? Imprime_TagZPL : Imprime_Tag;
    layout(janela, "SANDALIA", "635", "9876543635", "7899876350019", "35", 1, "CARAMELO");
    // The barcode, then the composition picture and the three pictograms.
    const auto figuras = impressora().ops(PrintOp::Kind::Picture);
    ASSERT_EQ(figuras.size(), 5u);
    const PrintOp& composicao = figuras[1];
    for (size_t i = 2; i < 5; ++i) {
      SCOPED_TRACE("pictogram " + std::to_string(i - 1));
      EXPECT_LT(fim_da_tinta(composicao), figuras[i].xMm);
      EXPECT_LE(fim_da_tinta(figuras[i]), figuras[i].xMm + figuras[i].wMm);
    }
  }
}

}  // namespace
