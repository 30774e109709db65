// The older hang-tag job on recording printers: the chosen printer, the page, two tags per
// pair two across, each tag's texts and barcode against its layout, the rows a blank size
// leaves out by banner, the tag margins of the settings file, and the job ended with the
// default printer current again however it stops.

#include "superseded/imprime_lote_tag_v01.h"

#include "tests/pack_tag/pack_tag_fixture.h"
#include "tests/support/tools.h"

#include "labels/module1.h"
#include "labels/print_job_state.h"
#include "platform/error.h"
#include "platform/printers.h"
#include "platform/qt_printer.h"

#include <QHash>
#include <QPair>
#include <QTemporaryDir>

#include <array>

namespace {

using Kind = PrintOp::Kind;
// Tolerance in millimetres for every position and size compared below.
constexpr double kTol = 1e-4;
// EAN-13 of size 37 and of the sizes P, G/G and 36/37 in the code table, so a decoded barcode of
// this value says only that the tag is not size 38's.
const QString kEan37 = QStringLiteral("7891234567895");
// EAN-13 used only by size 38, so reading it back identifies a size-38 tag.
const QString kEan38 = QStringLiteral("7891234567901");

// The main window as the job reads it: printers, banner, size grid and its lookup, product.
struct PrincipalFalsa : JanelaImpressao {
  QString escolhida = QStringLiteral("Etiquetadora");
  QString padrao = QStringLiteral("Padrao");
  QString bandeira = QStringLiteral("MARBETA");
  // Size captions read through Label7 by cell: cell 3 is "37", 4 "38", 5 "39", 6 "40", 11 "P", 12
  // "G/G" and 13 "36/37".
  std::array<QString, kTamanhosGrade> tamanhos{"34", "35", "36", "37", "38", "39",  "40",
                                               "41", "42", "43", "44", "P",  "G/G", "36/37"};
  // Pair counts per cell as typed, read through txtnumero; all empty means nothing to print, as
  // NothingToPrintStillLeavesTheDefaultPrinterCurrent expects.
  std::array<QString, kTamanhosGrade> quantidades;
  // Sizes missing from this table, such as "39", leave master and barra empty after the lookup.
  QHash<QString, QPair<QString, QString>> codigos;  // size -> master, EAN
  QString codigo = QStringLiteral("1234567"), cor = QStringLiteral("PRETO"),
          descricao = QStringLiteral(" TENIS ");
  // master and barra hold only the last lookup made by ret_codcomplemento; scratch backs txtbarra.
  QString master, barra, scratch;
  PictureBox picture1;
  Picture logo;

  QString impressoraEscolhida() const override { return escolhida; }
  QString impressoraPadrao() const override { return padrao; }
  QString bandeiraLoja() const override { return bandeira; }
  void relista_impressoras() override { ++relistas; }
  // Counts calls to relista_impressoras.
  int relistas = 0;
  QString& txtbarra() override { return scratch; }
  PictureBox& Picture1() override { return picture1; }
  const Picture& pctlogo1() const override { return logo; }
  const Picture& pctlogo2() const override { return logo; }
  QString txtarquivo() const override { return {}; }
  QString txtsubsegmento() const override { return {}; }
  QString txtcomplemento() const override { return {}; }
  bool Frame1_visivel() const override { return true; }
  bool Frame2_visivel() const override { return false; }
  QString cmbtipo() const override { return QStringLiteral("Tag"); }
  QString txtcodigo() const override { return codigo; }
  QString txtcor() const override { return cor; }
  QString txtdescricao() const override { return descricao; }
  QString txtpreco() const override { return {}; }
  void set_txtpreco(const QString&) override {}
  QString txtpromocao() const override { return {}; }
  QString txtsemana() const override { return {}; }
  QString txtbandeira() const override { return {}; }
  QString TXTPARES() const override { return {}; }
  QString TXTOCULTAS() const override { return {}; }
  // at() throws std::out_of_range for a cell outside the grid instead of reading past it.
  QString Label7(int i) const override { return tamanhos.at(static_cast<size_t>(i)); }
  QString txtnumero(int i) const override { return quantidades.at(static_cast<size_t>(i)); }
  // The size text is used as given; QHash::value returns a pair of empty strings for an unknown
  // size, so both fields go empty.
  void ret_codcomplemento(const QString& m_numero) override {
    master = codigos.value(m_numero).first;
    barra = codigos.value(m_numero).second;
  }
  QString lblbarra() const override { return barra; }
  QString lblmaster() const override { return master; }
  QString txtcor1() const override { return {}; }
  QString txtdescricao1() const override { return {}; }
  QString txtcodigo1() const override { return {}; }
  QString txtdestino1() const override { return {}; }
  QString txtfornecedor1() const override { return {}; }
  QString txtean() const override { return {}; }
  QString txtgrade1() const override { return {}; }
  QString txtgrade2() const override { return {}; }
  QString txttotgrade() const override { return {}; }
  QString txtsemana1() const override { return {}; }
  QString texto_cmb_vol1() const override { return {}; }
  QString texto_cmb_vol2() const override { return {}; }
};

// The default printer first in the list, the label printer second.
class DuasImpressoras : public PrinterBackend {
 public:
  // Index 0 is the default printer and index 1 the label printer; padrao_atual and etiquetadora
  // depend on this order.
  QStringList printerNames() const override { return {"Padrao", "Etiquetadora"}; }
  std::optional<QString> defaultPrinterName() const override { return QStringLiteral("Padrao"); }
  // The index is ignored: each device is a recording printer named after its printer.
  std::unique_ptr<PrinterDevice> createDevice(int, const QString& name) override {
    return std::make_unique<RecordingPrinter>(name);
  }
};

class TagV01Test : public PackTagTest {
 protected:
  // Restores everything a case may change, so loops can call it once per case: the fixture's job,
  // a fresh two-printer backend, messages, quantities, cell 3's size, the banner, the code table
  // and the settings file.
  void novo_trabalho() override {
    PackTagTest::novo_trabalho();
    printers::installBackend(std::make_unique<DuasImpressoras>());
    // A font that is not the job's, so the first test can see the job leave "Franklin Gothic
    // Medium" in this shared state.
    trabalho.fonte_etiqueta = QStringLiteral("Estrangelo Edessa");
    mensagens.clear();
    principal.quantidades = {};
    principal.tamanhos[3] = "37";
    principal.bandeira = QStringLiteral("MARBETA");
    // The hidden labels' margins are not the tags'.
    trabalho.margem_oculta_col1 = 10;
    trabalho.margem_oculta_col2 = 60;
    trabalho.margem_oculta_topo = 8;
    // Codes keyed by size text: size 38 gets its own EAN, every other entry the size-37 one.
    principal.codigos.insert("37", {"1234567037", kEan37});
    principal.codigos.insert("38", {"1234567038", kEan38});
    principal.codigos.insert("P", {"1234567P", kEan37});
    principal.codigos.insert("G/G", {"1234567GG", kEan37});
    principal.codigos.insert("36/37", {"1234567X", kEan37});
    // These equal the built-in tag margins, which is why the no-file case expects the same origins
    // (5.3, 3) and (50, 3).
    margens({"3", "45", "3"});
  }

  // The tag margins of the settings file: column 1, column 2, top.
  void margens(const QStringList& valores) {
    // Replaces the settings file in the fixture's program folder; values are written as given, so
    // a comma is a decimal separator, as "4,5" giving 6.8 shows.
    pasta.writeLines("Bravona.ini",
                     {"[MargemOcultaZebra]", "Margem_ocultaTag1=" + valores[0],
                      "Margem_ocultaTag11=" + valores[1], "Margem_ocultaTag2=" + valores[2]});
  }

  // Device 1 is the label printer; the cast assumes a RecordingPrinter there, so the PDF test
  // never calls this.
  RecordingPrinter& etiquetadora() { return static_cast<RecordingPrinter&>(*printers::device(1)); }
  // The label printer's operations of one kind on one page, in recorded order; pages count from 1.
  std::vector<PrintOp> da_pagina(Kind tipo, int pagina) {
    std::vector<PrintOp> out;
    for (const PrintOp& o : etiquetadora().ops(tipo)) {
      if (o.page == pagina) out.push_back(o);
    }
    return out;
  }
  void imprime() { imprime_lote_tag_v01(principal, janela); }
  // True when device 0, the default printer, is current.
  bool padrao_atual() const { return printers::currentIndex() == 0; }

  PrincipalFalsa principal;
};

// One expected text draw of a tag: text, font, size in points, bold, and offset in millimetres
// from the tag's origin.
struct LinhaTexto {
  const char* texto;
  const char* fonte;
  double pontos;
  bool negrito;
  double dx, dy;
};

// One tag of size 37 of SetUp's product, from its origin, in drawing order.
const LinhaTexto kTag37[] = {
    {"567", "Calibri", 20, true, 28, -1},
    {"1234567037", "Franklin Gothic Medium", 6, false, 18.3, 7.5},
    {"789123", "Franklin Gothic Medium", 6, false, 14.2, 13.8},
    {"4567895", "Franklin Gothic Medium", 6, false, 25.4, 13.8},
    {"37", "Calibri", 26, true, 1, 7},
    {"TENIS", "Franklin Gothic Medium", 6, false, 0.5, 0.2},
    {"PRETO", "Franklin Gothic Medium", 6, false, 0.5, 2.4},  // the colour moves up
    {"", "Franklin Gothic Medium", 6, false, 0.5, 4.7},
};

// Compares the eight draws starting at index desde with kTag37, each shifted by the tag origin; in
// column 1 the size "37" is expected at (5.3 + 1, 3 + 7) = (6.3, 10).
void confere_tag(const std::vector<PrintOp>& textos, size_t desde, double x0, double y0) {
  // An ASSERT in a helper returns only from the helper, so a short list is reported once instead
  // of indexing past its end.
  ASSERT_GE(textos.size(), desde + std::size(kTag37));
  for (size_t i = 0; i < std::size(kTag37); ++i) {
    const LinhaTexto& l = kTag37[i];
    const PrintOp& o = textos[desde + i];
    SCOPED_TRACE(l.texto);
    EXPECT_EQ(o.text, QString::fromUtf8(l.texto));
    EXPECT_EQ(o.font.name, QString::fromUtf8(l.fonte));
    EXPECT_NEAR(o.font.sizePt, l.pontos, 1e-9);
    EXPECT_EQ(o.font.bold, l.negrito);
    EXPECT_NEAR(o.xMm, x0 + l.dx, kTol);
    EXPECT_NEAR(o.yMm, y0 + l.dy, kTol);
  }
}

TEST_F(TagV01Test, ThreePairsAreSixTagsTwoAcrossOnTheChosenPrinter) {
  // Cell 3 is size 37; three pairs give six tags.
  principal.quantidades[3] = "3";
  imprime();

  RecordingPrinter& p = etiquetadora();
  // The hidden labels' page, 9000 by 1200 twips, three of them, ended; the default printer
  // current again.
  const auto paginas = p.ops(Kind::BeginDocument);
  // One document for the whole job, not one per tag or page.
  ASSERT_EQ(paginas.size(), 1u);
  // 9000 twips at 1440 per inch is 6.25 in, and 6.25 × 25.4 = 158.75 mm; 1200 twips is 21.1667 mm.
  EXPECT_NEAR(paginas[0].pageMm.width(), 158.75, 1e-3);
  EXPECT_NEAR(paginas[0].pageMm.height(), 21.1667, 1e-3);
  // Six tags two across fill three pages; the first page comes with the document, so only two new
  // pages are recorded.
  EXPECT_EQ(p.ops(Kind::NewPage).size(), 2u);
  EXPECT_EQ(p.documentsEnded(), 1);
  EXPECT_TRUE(padrao_atual());
  // Nothing at all is drawn on the default printer.
  EXPECT_TRUE(static_cast<RecordingPrinter&>(*printers::device(0)).ops().empty());
  EXPECT_TRUE(mensagens.messages().empty());

  // Tag margins 3, 45 and 3: origins (5.3, 3) and (50, 3).
  for (int pagina = 1; pagina <= 3; ++pagina) {
    SCOPED_TRACE("page " + std::to_string(pagina));
    const auto textos = da_pagina(Kind::Text, pagina);
    // Each page holds two whole tags, left column first, then right.
    ASSERT_EQ(textos.size(), 2 * std::size(kTag37));
    confere_tag(textos, 0, 5.3, 3);
    confere_tag(textos, std::size(kTag37), 50, 3);
    const auto figuras = da_pagina(Kind::Picture, pagina);
    ASSERT_EQ(figuras.size(), 2u);
    // Bars start 9.3 mm right of each tag's origin: 14.6 and 59.3 mm.
    EXPECT_NEAR(figuras[0].xMm, 5.3 + 9.3, kTol);
    EXPECT_NEAR(figuras[1].xMm, 50 + 9.3, kTol);
    for (const PrintOp& f : figuras) {
      EXPECT_NEAR(f.yMm, 3 + 10, kTol);
      EXPECT_NEAR(f.wMm, 35, kTol);
      EXPECT_NEAR(f.hMm, 8, kTol);
      // Decoding the drawn image checks that the barcode carries size 37's number, not just that a
      // picture was placed.
      EXPECT_EQ(testtools::decodeBarcodes(f.image), QStringList{"EAN-13:" + kEan37});
    }
  }
  EXPECT_EQ(trabalho.fonte_etiqueta, QStringLiteral("Franklin Gothic Medium"));
  // After an even number of tags the next tag would start in column 1.
  EXPECT_EQ(trabalho.coluna_atual, 1);
}

TEST_F(TagV01Test, TheColumnCarriesOverFromOneSizeToTheNext) {
  // Per case: size 37's pair count, pages in total, and the page and column origin of size 38's
  // first tag.
  struct Caso {
    const char* quantidade37;
    int paginas;
    int primeiraDe38Pagina;
    double primeiraDe38X;
  } casos[] = {
      {"1", 2, 2, 5.3},   // two tags fill page 1; size 38 starts page 2 in column 1
      {"1,5", 3, 2, 50},  // three tags: size 38 starts in column 2 of page 2
      {"0", 1, 1, 5.3},   // no tag, but its codes are still looked up
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.quantidade37);
    // Restarts everything so recordings and quantities of the previous case do not carry over.
    novo_trabalho();
    principal.quantidades[3] = QString::fromLatin1(c.quantidade37);
    // Size 38 always gets one pair, two tags, printed after size 37's.
    principal.quantidades[4] = "1";
    imprime();
    const auto refs = etiquetadora().texts();
    std::vector<PrintOp> codigos38;
    for (const PrintOp& o : refs) {
      // Size 38's code line appears once per tag, so its first draw marks where size 38 starts, at
      // the column origin plus the code line's 18.3 mm.
      if (o.text == u"1234567038") codigos38.push_back(o);
    }
    ASSERT_EQ(codigos38.size(), 2u);
    EXPECT_EQ(codigos38[0].page, c.primeiraDe38Pagina);
    EXPECT_NEAR(codigos38[0].xMm, c.primeiraDe38X + 18.3, kTol);
    // The last operation's page is the page count: for "1,5" three tags of 37 and two of 38 make
    // five tags, two per page, so 3 pages.
    EXPECT_EQ(etiquetadora().ops().back().page, c.paginas);
    EXPECT_EQ(etiquetadora().documentsEnded(), 1);
    EXPECT_TRUE(padrao_atual());
  }
}

TEST_F(TagV01Test, TheSizeAndTheLinesByBannerAndSize) {
  // Per case: banner, the cell given one pair, the size text expected or null, its points and
  // offset, and whether the three description lines are drawn.
  struct Caso {
    const char* bandeira;
    int celula;
    const char* tamanho;  // the size printed, or null
    double pontos, dx, dy;
    bool linhas;
  } casos[] = {
      {"MARBETA", 11, "P", 20, 4, 8.5, true},
      {"TORNEL Z", 3, "37", 26, 1, 7, true},
      {"TORNEL Z", 12, "G/G", 20, 0.2, 7.8, true},
      {"TORNEL Z", 13, nullptr, 0, 0, 0, true},  // four characters: no size, lines printed
      {"MARBETA", 3, nullptr, 0, 0, 0, true},    // blank size: lines still printed
      {"TORNEL Z", 3, nullptr, 0, 0, 0, false},  // blank size: neither
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.bandeira) + " cell " + std::to_string(c.celula));
    novo_trabalho();
    principal.bandeira = QString::fromLatin1(c.bandeira);
    principal.quantidades[static_cast<size_t>(c.celula)] = "1";
    // Only the cell-3 cases without a printed size turn size 37 into blanks, and the blank gets
    // codes so its lookup succeeds; cell 13 keeps "36/37".
    const bool branco = c.tamanho == nullptr && c.celula == 3;
    if (branco) {
      principal.tamanhos[3] = "  ";
      principal.codigos.insert("  ", {"1234567BR", kEan37});
    }
    imprime();
    const auto textos = da_pagina(Kind::Text, 1);
    // Reference, code and digits always; then the size, then three lines.
    const size_t esperados = 4 + (c.tamanho ? 1 : 0) + (c.linhas ? 3 : 0);
    // One pair gives two tags, both on page 1 with the same texts, hence twice the count.
    ASSERT_EQ(textos.size(), 2 * esperados);
    if (c.tamanho) {
      // The size is the fifth draw, after the reference, the code line and the two digit groups.
      const PrintOp& t = textos[4];
      EXPECT_EQ(t.text, QString::fromLatin1(c.tamanho));
      EXPECT_EQ(t.font.name, QStringLiteral("Calibri"));
      EXPECT_TRUE(t.font.bold);
      EXPECT_NEAR(t.font.sizePt, c.pontos, 1e-9);
      EXPECT_NEAR(t.xMm, 5.3 + c.dx, kTol);
      EXPECT_NEAR(t.yMm, 3 + c.dy, kTol);
    }
    if (c.linhas) {
      // When drawn, the first of the three lines is the trimmed description.
      EXPECT_EQ(textos[esperados - 3].text, QStringLiteral("TENIS"));
    }
    // Both tags get a barcode in every case, whatever the banner and size.
    EXPECT_EQ(da_pagina(Kind::Picture, 1).size(), 2u);
  }
}

TEST_F(TagV01Test, ALongDescriptionTakesTwoLinesAndPushesTheColourDown) {
  // At 7 pt a character is 1.23 mm on the recording printer: the head passes 23 mm at its
  // 19th character, and the first blank after that cuts the description.
  principal.descricao = QStringLiteral("SAPATO SOCIAL MASCULINO PRETO FOSCO");
  // Half a pair is one tag, so page 1 holds only its draws.
  principal.quantidades[3] = "0,5";
  imprime();
  const auto textos = da_pagina(Kind::Text, 1);
  // Reference, code line, two digit groups, size, two description lines and the colour: eight
  // draws, with no empty line this time.
  ASSERT_EQ(textos.size(), 8u);
  EXPECT_EQ(textos[5].text, QStringLiteral("SAPATO SOCIAL MASCULINO"));
  EXPECT_EQ(textos[6].text, QStringLiteral("PRETO FOSCO"));
  EXPECT_EQ(textos[7].text, QStringLiteral("PRETO"));
  // The colour drops to the third line at 4.7 mm instead of 2.4 mm in kTag37.
  EXPECT_NEAR(textos[7].yMm, 3 + 4.7, kTol);
}

TEST_F(TagV01Test, TheTagMarginsComeFromTheSettingsFile) {
  // Per case: the reason, the column 1, column 2 and top values, and the origins expected.
  struct Caso {
    const char* porque;
    QStringList valores;  // empty: no settings file
    double x1, x2, y;
  } casos[] = {
      {"set", {"4,5", "50", "2"}, 6.8, 55, 2},
      {"blank and not a number take the built-in values", {" ", "abc", "1,5"}, 5.3, 50, 1.5},
      {"no settings file", {}, 5.3, 50, 3},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.porque);
    novo_trabalho();
    // Without a settings file the built-in origins 5.3, 50 and 3 apply; in the second case " " and
    // "abc" fall back per key while "1,5" is still read.
    if (c.valores.isEmpty()) {
      QFile::remove(pasta.file("Bravona.ini"));
    } else {
      margens(c.valores);
    }
    principal.quantidades[3] = "1";
    imprime();
    const auto figuras = da_pagina(Kind::Picture, 1);
    ASSERT_EQ(figuras.size(), 2u);
    // Origins are read through the barcode, 9.3 mm right and 10 mm below each tag origin; column 1
    // is the margin plus 2.3 ("4,5" gives 6.8) and column 2 the margin plus 5 (50 gives 55).
    EXPECT_NEAR(figuras[0].xMm, c.x1 + 9.3, kTol);
    EXPECT_NEAR(figuras[1].xMm, c.x2 + 9.3, kTol);
    EXPECT_NEAR(figuras[0].yMm, c.y + 10, kTol);
  }
}

TEST_F(TagV01Test, NothingToPrintStillLeavesTheDefaultPrinterCurrent) {
  imprime();
  // No operation reaches the label printer, not even the start of a document.
  EXPECT_TRUE(etiquetadora().ops().empty());
  EXPECT_TRUE(padrao_atual());
  EXPECT_TRUE(mensagens.messages().empty());
}

TEST_F(TagV01Test, ASizeWithoutCodesStopsTheJobWithItsMessageAndTheTagsBeforeItPrinted) {
  principal.quantidades[3] = "1";
  // Sizes 37, 39 and 40 get one pair each; the job stops at 39.
  principal.quantidades[5] = "1";  // size 39 has no codes
  principal.quantidades[6] = "1";
  imprime();
  ASSERT_EQ(mensagens.texts(),
            QStringList{QStringLiteral("Erro - 1012 - Código Master - Contate Suporte ")});
  // The message offers only an OK button.
  EXPECT_EQ(mensagens.messages()[0].buttons, MsgButtons::Ok);
  // Only size 37's two tags got barcodes; size 40, after the failing size, is never printed.
  EXPECT_EQ(etiquetadora().ops(Kind::Picture).size(), 2u);
  // The document opened for size 37 is still ended, once.
  EXPECT_EQ(etiquetadora().documentsEnded(), 1);
  EXPECT_TRUE(padrao_atual());
}

TEST_F(TagV01Test, AnErrorInsideEndsTheJobAndReachesTheCaller) {
  // Per case: the reason, size 38's quantity and EAN, the error number and description expected,
  // and the barcodes drawn before the error.
  struct Caso {
    const char* porque;
    const char* quantidade;
    const char* ean;
    std::int32_t numero;
    const char* mensagem;
    size_t figuras;
  } casos[] = {
      {"an EAN of 11 digits", "1", "78912345678", static_cast<std::int32_t>(0x80040201u),
       "Should be 12 Digit Numbers", 2},
      {"a letter in the EAN", "1", "78912345678X5", static_cast<std::int32_t>(0x80040201u),
       "An Invalid Character Found in Bar Text", 2},
      {"a quantity that is no number", "dois", "7891234567901", 13, "Type mismatch", 2},
      {"twice the quantity past 16 bits", "20000", "7891234567901", 6, "Overflow", 2},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.porque);
    novo_trabalho();
    principal.quantidades[3] = "1";  // size 37 prints first
    // In the overflow case 20000 pairs doubled is 40000, above 32767.
    principal.quantidades[4] = QString::fromLatin1(c.quantidade);
    // Replaces size 38's codes with the case's EAN; size 37 keeps a valid one and prints first.
    principal.codigos.insert("38", {"1234567038", QString::fromLatin1(c.ean)});
    try {
      imprime();
      // Reaching this line means the job returned without throwing.
      ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
      EXPECT_EQ(e.number(), c.numero);
      EXPECT_EQ(e.description(), QString::fromLatin1(c.mensagem));
    }
    // Size 37's two barcodes were drawn before size 38 failed.
    EXPECT_EQ(etiquetadora().ops(Kind::Picture).size(), c.figuras);
    EXPECT_EQ(etiquetadora().documentsEnded(), 1);
    EXPECT_TRUE(padrao_atual());
  }
}

// The real Qt device writing a PDF, with the fonts the set-up installs: a page of two tags
// of size 37 and one of size 38, every EAN-13 read back by zbarimg from the rendered page.
class PdfNaEtiquetadora : public PrinterBackend {
 public:
  // Path of the PDF the label printer writes.
  explicit PdfNaEtiquetadora(QString pdf) : pdf_(std::move(pdf)) {}
  QStringList printerNames() const override { return {"Padrao", "Etiquetadora"}; }
  std::optional<QString> defaultPrinterName() const override { return QStringLiteral("Padrao"); }
  // Index 0 stays a recording device so the default printer draws nothing real; index 1 writes the
  // PDF through the Qt device.
  std::unique_ptr<PrinterDevice> createDevice(int indice, const QString& nome) override {
    if (indice == 0) return std::make_unique<RecordingPrinter>(nome);
    return QtPrinter::toPdf(nome, pdf_);
  }

 private:
  QString pdf_;
};

TEST_F(TagV01Test, OnTheRealDeviceEveryTagsBarcodeReadsBack) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath("tags.pdf");
  printers::installBackend(std::make_unique<PdfNaEtiquetadora>(pdf));
  principal.quantidades[3] = "1";
  // Half a pair of size 38 is one tag, on page 2 column 1, after size 37's two tags fill page 1.
  principal.quantidades[4] = "0,5";
  imprime();
  EXPECT_TRUE(padrao_atual());
  EXPECT_TRUE(mensagens.messages().empty());

  // A twip is a twentieth of a point, so each page is 9000 / 20 = 450 pt by 1200 / 20 = 60 pt.
  const auto tamanhos = testtools::pdfPageSizesPt(pdf);
  ASSERT_EQ(tamanhos.size(), 2u);
  for (const QSizeF& t : tamanhos) {
    EXPECT_NEAR(t.width(), 9000 / 20.0, 0.01);
    EXPECT_NEAR(t.height(), 1200 / 20.0, 0.01);
  }
  // Each page read in two parts, left and right of 54 mm (column 2 starts at 50 mm, its bars
  // at 59.3 mm).
  constexpr int kDpi = 600;
  // 54 / 25.4 × 600 = 1275.6, truncated to 1275 pixels; column 1's bars end at 14.6 + 35 = 49.6
  // mm, left of the cut, and column 2's start at 59.3 mm, right of it.
  const int corte = static_cast<int>(54 / 25.4 * kDpi);
  // Page 1 yields one code per half; on page 2 only the left half has a tag.
  const QStringList esperados[] = {{"EAN-13:" + kEan37, "EAN-13:" + kEan37}, {"EAN-13:" + kEan38}};
  for (int pagina = 1; pagina <= 2; ++pagina) {
    SCOPED_TRACE("page " + std::to_string(pagina));
    const QImage imagem = testtools::renderPdfPage(pdf, pagina, kDpi);
    ASSERT_FALSE(imagem.isNull());
    QStringList lidos;
    lidos << testtools::decodeBarcodes(imagem.copy(0, 0, corte, imagem.height()), 1);
    lidos << testtools::decodeBarcodes(
        imagem.copy(corte, 0, imagem.width() - corte, imagem.height()), 1);
    EXPECT_EQ(lidos, esperados[pagina - 1]);
  }
}

}  // namespace
