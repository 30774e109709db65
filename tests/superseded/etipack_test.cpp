// The older carton label: every text of a page with its size and place from the text origin,
// the ruled frame from the frame origin, the banner logo, the Code 39 of the volume's entry
// read back by zbarimg, one page per volume, the volume text, the cut and fitted texts, and
// a barcode text the drawer refuses.

#include "superseded/etipack.h"

#include "barcode/code39.h"
#include "labels/module1.h"
#include "labels/print_job_state.h"
#include "platform/error.h"
#include "platform/printers.h"
#include "platform/recording_printer.h"
#include "platform/units.h"
#include "tests/support/tools.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

constexpr double kTolerancia = 1e-4;
const QString kFonte = QStringLiteral("Franklin Gothic Medium");

// The logos are 500 x 50 mm pictures of 1000 x 100 pixels: the 300 mm region is 600 pixels
// wide and the whole height 100.
Picture logo(QColor cor) {
  QImage imagem(1000, 100, QImage::Format_RGB32);
  imagem.fill(cor);
  return Picture(imagem, QSizeF(units::mmToTwips(500), units::mmToTwips(50)));
}

struct JanelaFalsa : JanelaEtiPack {
  QStringList eanpack;
  QString max = QStringLiteral("3");
  bool eanVisivel = true;
  QString grade1 = QStringLiteral("34 35 36");
  QString grade2 = QStringLiteral("1 2 1");
  QString barra;
  PictureBox picture1;
  Picture logo1 = logo(Qt::red);
  Picture logo2 = logo(Qt::blue);

  const QStringList& lsteanpack() const override { return eanpack; }
  QString lblmax() const override { return max; }
  bool txtean_visivel() const override { return eanVisivel; }
  QString txtgrade1() const override { return grade1; }
  QString txtgrade2() const override { return grade2; }
  QString& txtbarra() override { return barra; }
  PictureBox& Picture1() override { return picture1; }
  const Picture& pctlogo1() const override { return logo1; }
  const Picture& pctlogo2() const override { return logo2; }
};

class UmaImpressora : public PrinterBackend {
 public:
  QStringList printerNames() const override { return {QStringLiteral("Etiquetadora")}; }
  std::optional<QString> defaultPrinterName() const override { return printerNames().first(); }
  std::unique_ptr<PrinterDevice> createDevice(int, const QString& name) override {
    return std::make_unique<RecordingPrinter>(name);
  }
};

// The arguments of one call, as the carton test print passes them (copies of the panel).
struct Argumentos {
  QString M_TIPO = QStringLiteral("Z");
  QString m_cd = QStringLiteral("CD 04 - RECIFE");
  QString m_pedido = QStringLiteral("1400050831");
  QString m_master = QStringLiteral("1234567");
  QString m_fornecedor = QStringLiteral("CALCADOS BRAVO");
  QString m_descricao = QStringLiteral("TENIS CASUAL");
  QString m_cor = QStringLiteral("PRETO");
  QString m_codigo = QStringLiteral("PREPACK");
  QString m_grade = QStringLiteral("grade");
  QString m_qte = QStringLiteral("qte");
  QString m_total = QStringLiteral("12");
  std::int16_t m_inicio = 1;
  std::int16_t m_fim = 1;
  QString m_semana = QStringLiteral("23/B");
};

// Width in mm on the recording printer: half the size a character, a tenth more in bold.
double larguraMm(const QString& s, double pontos, bool negrito) {
  return units::pointsToMm(s.size() * pontos / 2 * (negrito ? 1.1 : 1.0));
}

class EtiPackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reinicia_variaveis_publicas();
    printers::installBackend(std::make_unique<UmaImpressora>());
    trabalho.fonte_etiqueta = QStringLiteral("Estrangelo Edessa");
    trabalho.margem_pack_x = 3;
    trabalho.margem_pack_y = 3;
    impressora().setScaleMode(ScaleMode::Millimeters);
    janela.eanpack = {QStringLiteral("17890000000031"), QStringLiteral("PACK-0002"),
                      QStringLiteral("17890000000055")};
  }

  RecordingPrinter& impressora() { return static_cast<RecordingPrinter&>(printers::current()); }

  void imprime() {
    EtiPack(janela, a.M_TIPO, a.m_cd, a.m_pedido, a.m_master, a.m_fornecedor, a.m_descricao,
            a.m_cor, a.m_codigo, a.m_grade, a.m_qte, a.m_total, a.m_inicio, a.m_fim, a.m_semana);
  }

  std::vector<PrintOp> da_pagina(PrintOp::Kind tipo, int pagina) {
    std::vector<PrintOp> out;
    for (const PrintOp& o : impressora().ops(tipo)) {
      if (o.page == pagina) out.push_back(o);
    }
    return out;
  }
  // Ends the document so the next call starts again at page 1.
  void novo_documento() {
    impressora().endDoc();
    impressora().clear();
  }
  // The pages the call ended: a mark drawn afterwards shows on the page after them.
  int paginas_encerradas() {
    impressora().print(QStringLiteral("marca"));
    return impressora().texts().back().page - 1;
  }
  // The text printed at a place from the text origin, empty when none.
  std::optional<PrintOp> texto_em(double x, double y, int pagina = 1) {
    for (const PrintOp& t : da_pagina(PrintOp::Kind::Text, pagina)) {
      if (std::abs(t.xMm - trabalho.margem_pack_x - x) < kTolerancia &&
          std::abs(t.yMm - trabalho.margem_pack_y - y) < kTolerancia)
        return t;
    }
    return std::nullopt;
  }
  // The barcode picture of a page: the one pasted into the 70 x 35 mm box.
  std::optional<PrintOp> codigo_de_barras(int pagina = 1) {
    for (const PrintOp& f : da_pagina(PrintOp::Kind::Picture, pagina)) {
      if (std::abs(f.hMm - 35) < kTolerancia) return f;
    }
    return std::nullopt;
  }

  JanelaFalsa janela;
  Argumentos a;
};

TEST_F(EtiPackTest, EveryTextOfAPageWithItsSizeAndPlaceFromTheTextOrigin) {
  a.m_pedido = QStringLiteral("1400050831");
  imprime();
  // The volume's entry printed under the bars, measured at 13 pt bold and cut to whole mm.
  const QString codigo = QStringLiteral("17890000000031");
  const double xCodigo = 50 - std::floor(larguraMm(codigo, 13, true)) / 2;
  struct Texto {
    QString texto;
    double pontos;
    bool negrito;
    double x, y;  // from the text origin (3, 3)
  } esperados[] = {
      {"CD - DESTINO", 14, false, 34, 5},                                     // 5
      {"CD 04 - RECIFE", 18, true, 34, 11.7},                                 // 6: m_cd
      {"PEDIDO", 16, false, 14, 21},                                          // 7
      {"Cód. Master", 16, false, 55, 21},                                     // 8
      {"1400050831", 20, true, 4.5, 26.7},                                    // 9: m_pedido
      {"1234567", 20, true, 55, 26.7},                                        // 10: m_master
      {"FORNECEDOR", 16, false, 26, 34.4},                                    // 13
      {"CALCADOS BRAVO", 20, true, 13, 39.7},                                 // 14: supplier
      {codigo, 13, false, xCodigo, 102},                                      // 17: code text
      {"NOTA FISCAL:", 16, false, 2, 50},                                     // 18
      {"Descrição", 14, false, 36, 62.5},                                     // 20
      {"TENIS CASUAL", 14, true, 1.5, 68.4},                                  // 21: description
      {"COR", 14, false, 2, 74.5},                                            // 23
      {"PRETO", 16, true, 2, 79.7},                                           // 24: colour
      {"TOTAL", 16, true, 77, 110},                                           // 26
      {"12", 25, true, 93 - larguraMm("12", 25, true), 117},                  // 27: right edge 93
      {"34 35 36", 24, true, 35 - larguraMm("34 35 36", 24, true) / 2, 108},  // 28: centred
      {"1 2 1", 24, true, 35 - larguraMm("1 2 1", 24, true) / 2, 117},        // 29: centred
      {"Volume:", 18, false, 2, 130},                                         // 34
      {"1/3", 16, true, 30, 130},                                             // 35: volume
      {"Semana:", 18, false, 50, 130},                                        // 36
      {"23/B", 18, true, 75, 130},                                            // 37: week
  };
  const std::vector<PrintOp> textos = impressora().texts();
  ASSERT_EQ(textos.size(), std::size(esperados));
  for (size_t i = 0; i < textos.size(); ++i) {
    const Texto& e = esperados[i];
    SCOPED_TRACE(e.texto.toStdString());
    EXPECT_EQ(textos[i].text, e.texto);
    EXPECT_EQ(textos[i].font.name, kFonte);
    EXPECT_NEAR(textos[i].font.sizePt, e.pontos, kTolerancia);
    EXPECT_EQ(textos[i].font.bold, e.negrito);
    EXPECT_NEAR(textos[i].xMm, 3 + e.x, kTolerancia);
    EXPECT_NEAR(textos[i].yMm, 3 + e.y, kTolerancia);
  }
  EXPECT_EQ(trabalho.fonte_etiqueta, kFonte);
}

TEST_F(EtiPackTest, TheRuledFrameStandsFromTheFrameOrigin) {
  imprime();
  // Margins 3 and 3: the frame origin is (0.3, 0), 2.7 mm left of and 3 mm above the texts.
  EXPECT_NEAR(trabalho.deslocamento_x, 0.3, kTolerancia);
  EXPECT_NEAR(trabalho.deslocamento_y, 0, kTolerancia);
  struct Regua {
    double x1, x2, y1, y2;  // from the frame origin
  } esperadas[] = {
      {2, 99, 5, 5.4},          {2, 99, 23, 23.4},        {35.6, 35.9, 5, 23.4},
      {2, 99, 37, 37.3},        {53, 53.3, 23, 37},       {2, 99, 49.7, 50},
      {2, 99, 64, 64.3},        {2, 99, 77, 77.3},        {2, 99, 110.5, 110.8},
      {2, 74, 119.5, 119.8},    {74, 74.3, 110.5, 129.8}, {2, 99, 129.5, 129.8},
      {51, 51.3, 129.5, 140.3}, {2, 99, 89, 89.3},        {2, 2.2, 5, 140},  // left border
      {99, 99.2, 5, 140},                                                    // right border
      {2, 99.2, 140, 140.3},                                                 // bottom border
  };
  const std::vector<PrintOp> caixas = impressora().ops(PrintOp::Kind::Box);
  ASSERT_EQ(caixas.size(), std::size(esperadas));
  for (size_t i = 0; i < caixas.size(); ++i) {
    SCOPED_TRACE("rule " + std::to_string(i));
    const Regua& e = esperadas[i];
    EXPECT_NEAR(caixas[i].xMm, 0.3 + e.x1, kTolerancia);
    EXPECT_NEAR(caixas[i].yMm, e.y1, kTolerancia);
    EXPECT_NEAR(caixas[i].wMm, e.x2 - e.x1, kTolerancia);
    EXPECT_NEAR(caixas[i].hMm, e.y2 - e.y1, kTolerancia);
  }
  // The outer box spans x 2.3 to 99.5 mm and y 5 to 140.3 mm of the page.
  EXPECT_NEAR(caixas[14].xMm, 2.3, kTolerancia);
  EXPECT_NEAR(caixas[15].xMm + caixas[15].wMm, 99.5, kTolerancia);
  EXPECT_NEAR(caixas[16].yMm + caixas[16].hMm, 140.3, kTolerancia);
}

TEST_F(EtiPackTest, TheBannerCodeChoosesTheLogoAndItsPlace) {
  struct Caso {
    const char* M_TIPO;
    QColor cor;
    double x, y;  // from the frame origin (0.3, 0)
  } casos[] = {
      {"M", Qt::blue, 15, 5.9},  // "marbeta.jpg"
      {"Z", Qt::red, 3, 6.5},    // "tornelz.jpg"
      {"", Qt::red, 3, 6.5},     // anything but "M"
      {"m", Qt::red, 3, 6.5},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.M_TIPO);
    novo_documento();
    a.M_TIPO = QString::fromLatin1(c.M_TIPO);
    imprime();
    const std::vector<PrintOp> figuras = impressora().ops(PrintOp::Kind::Picture);
    ASSERT_EQ(figuras.size(), 2u);  // the logo, then the barcode
    const PrintOp& f = figuras[0];
    EXPECT_EQ(f.image.pixelColor(0, 0), c.cor);
    EXPECT_NEAR(f.xMm, 0.3 + c.x, kTolerancia);
    EXPECT_NEAR(f.yMm, c.y, kTolerancia);
    EXPECT_NEAR(f.wMm, 70, kTolerancia);
    EXPECT_NEAR(f.hMm, 17, kTolerancia);
    // A region 300 mm wide from the picture's corner, with its whole height.
    EXPECT_NEAR(f.sourcePx.width(), 600, kTolerancia);
    EXPECT_NEAR(f.sourcePx.height(), 100, kTolerancia);
  }
}

TEST_F(EtiPackTest, OnePagePerVolumeEachWithItsEntryInCode39) {
  a.m_inicio = 2;
  a.m_fim = 4;
  janela.max = QStringLiteral("4");
  janela.eanpack << QStringLiteral("17890000000079");
  imprime();
  // Volumes 2, 3 and 4 take the entries 1, 2 and 3, whichever product is on screen.
  const char* entradas[] = {"PACK-0002", "17890000000055", "17890000000079"};
  ASSERT_EQ(paginas_encerradas(), 3);
  for (int pagina = 1; pagina <= 3; ++pagina) {
    const QString entrada = QString::fromLatin1(entradas[pagina - 1]);
    SCOPED_TRACE(entrada.toStdString());
    const auto codigo = codigo_de_barras(pagina);
    ASSERT_TRUE(codigo);
    EXPECT_NEAR(codigo->xMm, 3 + 13, kTolerancia);
    EXPECT_NEAR(codigo->yMm, 3 + 75, kTolerancia);
    EXPECT_NEAR(codigo->wMm, 70, kTolerancia);
    EXPECT_EQ(testtools::decodeBarcodes(codigo->image), QStringList{"CODE-39:" + entrada});
    const auto volume = texto_em(30, 130, pagina);
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->text, QString::number(pagina + 1) + "/4");
  }
  EXPECT_EQ(a.m_codigo, "17890000000079");  // the caller's variable holds the last entry
  EXPECT_EQ(janela.barra, "17890000000079");
}

TEST_F(EtiPackTest, WithTheEanBoxHiddenTheBarsCarryTwelveCharactersAndTheTextTheWholeEntry) {
  janela.eanVisivel = false;
  janela.eanpack = {QStringLiteral("123456789012|PACK|1/3")};
  imprime();
  const auto codigo = codigo_de_barras();
  ASSERT_TRUE(codigo);
  EXPECT_EQ(testtools::decodeBarcodes(codigo->image), QStringList{"CODE-39:123456789012"});
  const std::vector<PrintOp> textos = impressora().texts();
  ASSERT_GT(textos.size(), 8u);
  EXPECT_EQ(textos[8].text, "123456789012|PACK|1/3");
}

TEST_F(EtiPackTest, NoVolumeWhenTheFirstIsPastTheLast) {
  a.m_inicio = 3;
  a.m_fim = 2;
  trabalho.margem_pack_x = 5;
  trabalho.margem_pack_y = 4;
  imprime();
  EXPECT_TRUE(impressora().ops().empty());
  // The entry steps still run.
  EXPECT_EQ(trabalho.fonte_etiqueta, kFonte);
  EXPECT_EQ(impressora().font().name, kFonte);
  EXPECT_EQ(impressora().scaleMode(), ScaleMode::Millimeters);
  EXPECT_NEAR(trabalho.deslocamento_x, 2.3, kTolerancia);
  EXPECT_NEAR(trabalho.deslocamento_y, 1, kTolerancia);
}

TEST_F(EtiPackTest, TheVolumeTextIsPaddedByTheLastVolumesCaption) {
  struct Caso {
    const char* lblmax;
    std::int16_t fim;
    const char* texto;
    double pontos, x, y;
  } casos[] = {
      {"7", 3, "3/7", 16, 30, 130},              // one digit: no padding
      {"12", 3, "03/12", 16, 30, 130},           // two: five characters, still 16 pt
      {"120", 3, "003/120", 12, 25.2, 131.7},    // three: longer than five, smaller, lower
      {"1200", 3, "003/1200", 12, 25.2, 131.7},  // four pads to three digits only
      {"", 7, "3/7", 16, 30, 130},               // blank caption: the volume and m_fim
      {"123456", 4, "3/4", 16, 30, 130},         // five and more: likewise
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.lblmax);
    novo_documento();
    janela.max = QString::fromLatin1(c.lblmax);
    a.m_inicio = 3;
    a.m_fim = c.fim;
    imprime();
    const auto volume = texto_em(c.x, c.y);
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->text, c.texto);
    EXPECT_NEAR(volume->font.sizePt, c.pontos, kTolerancia);
    EXPECT_TRUE(volume->font.bold);
  }
}

TEST_F(EtiPackTest, SupplierAndDescriptionAreCutInTheCallersVariables) {
  struct Caso {
    const char* fornecedor;
    const char* descricao;
    const char* fornecedorImpresso;
    const char* descricaoImpressa;
  } casos[] = {
      // 25 characters: the first 20.
      {"CALCADOS BRAVO E FILHOS", "TENIS", "CALCADOS BRAVO E FIL", "TENIS"},
      // Exactly 35: not cut; 40: the first 35.
      {"BRAVO", "SAPATO SOCIAL COURO LEGITIMO PRETO.", "BRAVO",
       "SAPATO SOCIAL COURO LEGITIMO PRETO."},
      {"BRAVO", "SAPATO SOCIAL COURO LEGITIMO PRETO FOSCO", "BRAVO",
       "SAPATO SOCIAL COURO LEGITIMO PRETO "},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.descricao);
    novo_documento();
    a.m_fornecedor = QString::fromLatin1(c.fornecedor);
    a.m_descricao = QString::fromLatin1(c.descricao);
    imprime();
    EXPECT_EQ(a.m_fornecedor, c.fornecedorImpresso);
    EXPECT_EQ(a.m_descricao, c.descricaoImpressa);
    const auto fornecedor = texto_em(13, 39.7);
    const auto descricao = texto_em(1.5, 68.4);
    ASSERT_TRUE(fornecedor && descricao);
    EXPECT_EQ(fornecedor->text, c.fornecedorImpresso);
    EXPECT_EQ(descricao->text, c.descricaoImpressa);
  }
}

// The widest width in twips that the printer reports as `mm` millimetres or less.
double twipsQueMedem(double mm) {
  constexpr double kInfinito = std::numeric_limits<double>::infinity();
  double twips = units::mmToTwips(mm);
  while (units::twipsToMm(twips) > mm) twips = std::nextafter(twips, 0.0);
  while (units::twipsToMm(std::nextafter(twips, kInfinito)) <= mm) {
    twips = std::nextafter(twips, kInfinito);
  }
  return twips;
}

TEST_F(EtiPackTest, TheDescriptionIsLoweredWhileWiderThan92Millimetres) {
  // 35 characters at 14 pt bold measure 95.1 mm; 13.7 pt still 93.0; 13.4 pt 91.0.
  a.m_descricao = QStringLiteral("SAPATO SOCIAL COURO LEGITIMO PRETO.");
  imprime();
  auto descricao = texto_em(1.5, 68.4);
  ASSERT_TRUE(descricao);
  EXPECT_NEAR(descricao->font.sizePt, 13.4, kTolerancia);

  // A description of exactly 92 mm at 14 pt stays at 14 pt.
  novo_documento();
  impressora().setWidthMetric([](const FontState& f, const QString& s) {
    return s == QStringLiteral("EXATA") ? twipsQueMedem(92) * f.sizePt / 14
                                        : RecordingPrinter::defaultWidthTwips(f, s);
  });
  a.m_descricao = QStringLiteral("EXATA");
  imprime();
  descricao = texto_em(1.5, 68.4);
  ASSERT_TRUE(descricao);
  EXPECT_NEAR(descricao->font.sizePt, 14, kTolerancia);
}

TEST_F(EtiPackTest, BothGridLinesPrintAtTheSizeThatFitsTheFirst) {
  // 17 characters at 24 pt bold measure 79.2 mm; at 18 pt (20 steps down) 59.4 mm.
  janela.grade1 = QStringLiteral("33 34 35 36 37 38");
  janela.grade2 = QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12");  // wider still, not fitted
  imprime();
  const std::vector<PrintOp> textos = impressora().texts();
  ASSERT_GT(textos.size(), 17u);
  const PrintOp& linha1 = textos[16];
  const PrintOp& linha2 = textos[17];
  EXPECT_EQ(linha1.text, janela.grade1);
  EXPECT_EQ(linha2.text, janela.grade2);
  for (const PrintOp* l : {&linha1, &linha2}) {
    EXPECT_NEAR(l->font.sizePt, 18, kTolerancia);
    EXPECT_TRUE(l->font.bold);
    EXPECT_NEAR(l->xMm, 3 + 35 - larguraMm(l->text, 18, true) / 2, kTolerancia);
  }

  // A first line of exactly 60 mm stays at 24 pt.
  novo_documento();
  impressora().setWidthMetric([](const FontState& f, const QString& s) {
    return s == QStringLiteral("EXATA") ? twipsQueMedem(60) * f.sizePt / 24
                                        : RecordingPrinter::defaultWidthTwips(f, s);
  });
  janela.grade1 = QStringLiteral("EXATA");
  imprime();
  ASSERT_GT(impressora().texts().size(), 16u);
  EXPECT_NEAR(impressora().texts()[16].font.sizePt, 24, kTolerancia);
}

TEST_F(EtiPackTest, AnEntryOutsideTheCode39SetEndsTheCallAfterTheSupplierRule) {
  // A carton entry as the order load keeps it: master code, pack code and volume joined by
  // "|", which Code 39 cannot carry.
  janela.eanpack = {QStringLiteral("1234567|17890000000031|1/3")};
  std::optional<AppError> erro;
  try {
    imprime();
  } catch (const AppError& e) {
    erro = e;
  }
  ASSERT_TRUE(erro);
  EXPECT_EQ(erro->source(), "Bar 39");
  EXPECT_EQ(erro->description(), "An Invalid Character Found in Bar Text");
  // Rows 1 to 15 are on the page: the logo, six rules and eight texts; no new page.
  EXPECT_EQ(impressora().ops(PrintOp::Kind::Picture).size(), 1u);
  EXPECT_EQ(impressora().ops(PrintOp::Kind::Box).size(), 6u);
  ASSERT_EQ(impressora().texts().size(), 8u);
  EXPECT_EQ(impressora().texts().back().text, a.m_fornecedor);
  EXPECT_EQ(paginas_encerradas(), 0);
}

TEST_F(EtiPackTest, AVolumePastTheListsEndDrawsStartAndStopOnly) {
  a.m_inicio = 5;
  a.m_fim = 5;
  imprime();
  EXPECT_EQ(a.m_codigo, "");
  const auto codigo = codigo_de_barras();
  ASSERT_TRUE(codigo);
  // The symbol of an empty text: start and stop alone.
  PictureBox vazio;
  DrawCode39(vazio, 1, QString(), false, false);
  EXPECT_EQ(codigo->image, vazio.picture().image());
  ASSERT_GT(impressora().texts().size(), 8u);
  EXPECT_EQ(impressora().texts()[8].text, "");
  EXPECT_EQ(paginas_encerradas(), 1);
}

}  // namespace
