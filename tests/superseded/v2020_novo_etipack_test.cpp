// The earlier carton label with its Code 39 barcode on the recording printer: a page's texts
// with their fonts, fits and places, the barcode read back by zbarimg, the frame, one page per
// volume, the code a drawer refuses, and the fitting rules of both earlier carton labels.

#include "superseded/v2020_novo_etipack.h"
#include "superseded/desenho_corrugado_antigo.h"

#include "tests/pack_tag/pack_tag_fixture.h"
#include "tests/superseded/pagina_corrugado.h"
#include "tests/support/tools.h"

#include "labels/module1.h"
#include "labels/print_job_state.h"
#include "platform/error.h"
#include "platform/printers.h"
#include "platform/units.h"

#include <QTemporaryDir>

#include <cmath>

namespace {

using Kind = PrintOp::Kind;
using namespace pagina_corrugado;

class V2020Test : public PackTagTest {
 protected:
  void SetUp() override {
    PackTagTest::SetUp();
    mensagens.clear();
    trabalho.margem_pack_x = 4;
    trabalho.margem_pack_y = 6;
    janela.destino1 = QStringLiteral("LOJA 0457");
    janela.arquivo = QStringLiteral("4500123");
    janela.semana1 = QStringLiteral("12/B");
    janela.departamento = QStringLiteral("CALCADOS");
    janela.campanha = QStringLiteral("PROMOCAO DE VERAO");
    janela.fornecedor1 = QStringLiteral("CALCADOS EXEMPLO");
    janela.codigo1 = QStringLiteral(" 1234567 ");
    janela.descricao1 = QStringLiteral("TENIS CASUAL");
    janela.grade1 = QStringLiteral("33/34/35");
    janela.grade2 = QStringLiteral("1/2/1");
    janela.max = QStringLiteral("12");
    // Entries the Code 39 set takes whole; the pages read them by position only.
    janela.eanpack = {QStringLiteral("CX-0001"), QStringLiteral("CX-0002"),
                      QStringLiteral("CX-0003")};
    // An order without the department column: the request runs and fails (no Qr.jar).
    preparaJava(QStringLiteral("exit 9"));
  }

  void imprime(int inicio, int fim) {
    QString letra = QStringLiteral("Z"), pedido = janela.arquivo, master = janela.codigo1;
    m_cd = QStringLiteral("anterior");
    m_codigo = QStringLiteral("anterior");
    V2020_Novo_EtiPack(janela, eanVisivel, letra, m_cd, pedido, master, janela.fornecedor1,
                       janela.descricao1, m_cor, m_codigo, janela.grade1, janela.grade2, m_total,
                       static_cast<std::int16_t>(inicio), static_cast<std::int16_t>(fim),
                       janela.semana1);
  }

  const PrintOp* texto(const QString& conteudo, int pagina = 1) {
    for (const PrintOp& o : impressora().ops()) {
      if (o.kind == Kind::Text && o.text == conteudo && o.page == pagina) return &o;
    }
    return nullptr;
  }

  bool eanVisivel = true;
  QString m_cor = QStringLiteral("PRETO");
  QString m_total = QStringLiteral("240");
  QString m_cd, m_codigo;
};

// Volume 1 of the panel of SetUp, in drawing order; "ARIAL", positions from the text origin.
// The recording printer gives every character half the size in width, a tenth more in bold.
const LinhaTexto kAntesDoCodigo[] = {
    {"LOJA 0457", 34, true, true, 48, 2},
    {"Pedido:", 16, false, true, 20, 16.6},
    {"4500123", 20, false, true, 20, 22.8},
    // 17 characters in bold: 79.2 mm at 24 pt, 54.1 mm after 38 steps of 0.2.
    {"PROMOCAO DE VERAO", 16.4, true, true, 70.5, 20},
    {"Depart:", 16, false, true, 20, 31.5},
    {"CALCADOS", 18, false, true, 20, 38},
    {"Semana: 12/B", 16, false, false, 47, 31.5},
    {"Volume: 01/12", 16, false, false, 47, 39},
    {"Fornecedor", 16, false, true, 48, 47.4},
    {"CALCADOS EXEMPLO", 18, false, true, 48.3, 53.6},
    {"Cód. Master:", 16, false, true, 20, 62.6},
    {" 1234567 ", 22, true, true, 19.5, 67.7},
    {"Cor:", 16, false, true, 70, 62.6},
    {"PRETO", 18, false, true, 70, 68},
    {"Descrição:", 16, false, true, 48, 78},
    {"TENIS CASUAL", 17, false, true, 47.5, 84.8},
};
// 7 characters at 18 pt are 22.2 mm: the left edge at 47 - 22 / 2.
const LinhaTexto kCodigo{"CX-0001", 18, false, false, 36, 128.5};
const LinhaTexto kDepoisDoCodigo[] = {
    {"33/34/35", 17, false, true, 22, 95},
    {"1/2/1", 17, false, true, 22, 104},
    {"Total:", 16, false, false, 52, 100},
    {"240", 36, false, false, 71, 95},
};

const Caixa kMoldura[] = {
    {2, 4, 2.4, 140},    {98.6, 4, 99, 140},   {2, 4, 99, 4.4},       {2, 19, 99, 19.4},
    {46, 19, 46.3, 49},  {2, 34, 99, 34.4},    {2, 48.4, 99, 49},     {46, 40.5, 99, 40.8},
    {2, 64, 99, 64.4},   {46, 64, 46.3, 79.9}, {2, 79.9, 99, 80.3},   {2, 95, 99, 95.4},
    {2, 115, 99, 115.4}, {46, 95, 46.3, 115},  {2, 105, 46.3, 105.4}, {2, 139.6, 99, 140},
};

TEST_F(V2020Test, OneVolumeIsOnePageAsTheLabelDescribesIt) {
  imprime(1, 1);

  const auto textos = impressora().texts();
  const size_t n = std::size(kAntesDoCodigo);
  ASSERT_EQ(textos.size(), n + 1 + std::size(kDepoisDoCodigo));
  for (size_t i = 0; i < n; ++i) confere(textos[i], kAntesDoCodigo[i]);
  confere(textos[n], kCodigo);
  for (size_t i = 0; i < std::size(kDepoisDoCodigo); ++i)
    confere(textos[n + 1 + i], kDepoisDoCodigo[i]);

  // The barcode is painted after text 16 and before the code under it; the frame comes last.
  std::vector<Kind> ordem;
  for (const PrintOp& o : impressora().ops()) ordem.push_back(o.kind);
  std::vector<Kind> esperada{Kind::BeginDocument};
  esperada.insert(esperada.end(), n, Kind::Text);
  esperada.push_back(Kind::Picture);
  esperada.insert(esperada.end(), 1 + std::size(kDepoisDoCodigo), Kind::Text);
  esperada.insert(esperada.end(), std::size(kMoldura), Kind::Box);
  EXPECT_EQ(ordem, esperada);

  const auto figuras = impressora().ops(Kind::Picture);
  ASSERT_EQ(figuras.size(), 1u);
  EXPECT_NEAR(figuras[0].xMm, 11 + 4, kTol);
  EXPECT_NEAR(figuras[0].yMm, 101.5 + 6, kTol);
  EXPECT_NEAR(figuras[0].wMm, 70, kTol);
  EXPECT_NEAR(figuras[0].hMm, 35, kTol);
  EXPECT_EQ(testtools::decodeBarcodes(figuras[0].image), QStringList{"CODE-39:CX-0001"});

  confere_moldura(impressora().ops(Kind::Box), kMoldura);

  EXPECT_EQ(m_cd, QStringLiteral("LOJA 0457"));
  EXPECT_EQ(m_codigo, QStringLiteral("CX-0001"));
  EXPECT_EQ(janela.barra, QStringLiteral("CX-0001"));
  EXPECT_EQ(trabalho.fonte_etiqueta, QStringLiteral("Franklin Gothic Medium"));
  EXPECT_NEAR(trabalho.deslocamento_x, 1.3, 1e-5);
  EXPECT_NEAR(trabalho.deslocamento_y, 3, 1e-5);
  EXPECT_EQ(impressora().documentsEnded(), 0);
  // The QR request ran and said what it lacked; the label printed all the same.
  EXPECT_TRUE(javaRodou() || !mensagens.messages().empty());
  EXPECT_TRUE(janela.qrcode.isNull());
}

TEST_F(V2020Test, EveryVolumeTakesTheListEntryAtItsPosition) {
  janela.max = QStringLiteral("1234");
  imprime(2, 4);
  impressora().endDoc();

  const auto figuras = impressora().ops(Kind::Picture);
  ASSERT_EQ(figuras.size(), 2u);  // volume 4 is past the list's end: no barcode
  EXPECT_EQ(testtools::decodeBarcodes(figuras[0].image), QStringList{"CODE-39:CX-0002"});
  EXPECT_EQ(testtools::decodeBarcodes(figuras[1].image), QStringList{"CODE-39:CX-0003"});
  EXPECT_NE(texto(QStringLiteral("Volume: 002/1234"), 1), nullptr);
  EXPECT_NE(texto(QStringLiteral("Volume: 004/1234"), 3), nullptr);
  // The page without a code has every text but the code, and its whole frame.
  size_t textosPagina3 = 0, caixasPagina3 = 0;
  for (const PrintOp& o : impressora().ops()) {
    if (o.page != 3) continue;
    textosPagina3 += o.kind == Kind::Text;
    caixasPagina3 += o.kind == Kind::Box;
  }
  EXPECT_EQ(textosPagina3, std::size(kAntesDoCodigo) + std::size(kDepoisDoCodigo));
  EXPECT_EQ(caixasPagina3, std::size(kMoldura));
  EXPECT_EQ(impressora().ops(Kind::NewPage).size(), 2u);
  EXPECT_EQ(m_codigo, QString());
}

TEST_F(V2020Test, WithTheEanBoxHiddenTheBarsCarryTwelveCharactersAndTheTextTheWholeCode) {
  eanVisivel = false;
  janela.eanpack = {QStringLiteral("123456789012|7891234567895|1/1")};
  imprime(1, 1);
  const auto figuras = impressora().ops(Kind::Picture);
  ASSERT_EQ(figuras.size(), 1u);
  EXPECT_EQ(testtools::decodeBarcodes(figuras[0].image), QStringList{"CODE-39:123456789012"});
  EXPECT_NE(texto(QStringLiteral("123456789012|7891234567895|1/1")), nullptr);
}

TEST_F(V2020Test, ACodeOutsideTheCode39SetEndsTheCallAfterText16) {
  // A whole carton entry: its "|" is outside the set.
  janela.eanpack = {QStringLiteral("1234567|7891234567895|1/2"),
                    QStringLiteral("1234567|7891234567896|2/2")};
  try {
    imprime(1, 2);
    FAIL() << "no error";
  } catch (const AppError& e) {
    EXPECT_EQ(e.source(), QStringLiteral("Bar 39"));
    EXPECT_EQ(e.description(), QStringLiteral("An Invalid Character Found in Bar Text"));
  }
  EXPECT_EQ(impressora().texts().size(), std::size(kAntesDoCodigo));
  EXPECT_TRUE(impressora().ops(Kind::Box).empty());
  EXPECT_TRUE(impressora().ops(Kind::Picture).empty());
  EXPECT_TRUE(impressora().ops(Kind::NewPage).empty());
  EXPECT_EQ(m_codigo, QStringLiteral("1234567|7891234567895|1/2"));
  EXPECT_EQ(impressora().documentsEnded(), 0);
}

TEST_F(V2020Test, NoPageWhenTheFirstVolumeIsPastTheLast) {
  imprime(3, 1);
  EXPECT_TRUE(impressora().ops().empty());
  EXPECT_EQ(trabalho.fonte_etiqueta, QStringLiteral("Franklin Gothic Medium"));
  EXPECT_NEAR(trabalho.deslocamento_x, 1.3, 1e-5);
  EXPECT_TRUE(javaRodou() || !mensagens.messages().empty());
}

TEST_F(V2020Test, BothGridLinesPrintAtTheSizeTheFirstOneReached) {
  // 40 characters are 123.5 mm at 17 pt; 12.7 mm at 1.1 pt, the smallest size a step of
  // 0.3 reaches above 1 pt, is wider than 40 mm only for 400 characters.
  janela.grade1 = QString(400, u'3');
  janela.grade2 = QStringLiteral("1/2/1");
  imprime(1, 1);
  const PrintOp* grade1 = texto(janela.grade1);
  const PrintOp* grade2 = texto(janela.grade2);
  ASSERT_NE(grade1, nullptr);
  ASSERT_NE(grade2, nullptr);
  EXPECT_NEAR(grade1->font.sizePt, 1.1, 1e-9);
  EXPECT_NEAR(grade2->font.sizePt, 1.1, 1e-9);
}

// Department and supplier 95.9 mm wide at 18 pt (96 mm rule), description 93.9 mm at 17 pt
// (94 mm rule), first grid line 39.9 mm at 17 pt (grid rule, 40 mm): each is narrower than its
// limit and keeps its starting size; a limit a tenth of a millimetre smaller would shrink it.
TEST_F(V2020Test, TextsJustInsideTheirLimitsKeepTheirStartingSizes) {
  struct Largura {
    QString texto;
    double mm;  // its width at its starting size
    double pt;  // that size
  };
  const std::vector<Largura> larguras = {{QStringLiteral("DEPARTAMENTO"), 95.9, 18},
                                         {QStringLiteral("FORNECEDOR"), 95.9, 18},
                                         {QStringLiteral("DESCRICAO"), 93.9, 17},
                                         {QStringLiteral("GRADE"), 39.9, 17}};
  janela.departamento = larguras[0].texto;
  janela.fornecedor1 = larguras[1].texto;
  janela.descricao1 = larguras[2].texto;
  janela.grade1 = larguras[3].texto;
  impressora().setWidthMetric([larguras](const FontState& f, const QString& s) {
    for (const Largura& l : larguras) {
      if (s == l.texto) return units::mmToTwips(l.mm * f.sizePt / l.pt);
    }
    return RecordingPrinter::defaultWidthTwips(f, s);
  });
  imprime(1, 1);
  for (const Largura& l : larguras) {
    SCOPED_TRACE(l.texto.toStdString());
    const PrintOp* o = texto(l.texto);
    ASSERT_NE(o, nullptr);
    EXPECT_NEAR(o->font.sizePt, l.pt, 1e-9);
  }
}

// The fitting rules of both earlier carton labels, on a printer whose width of the text is
// proportional to the size and exactly the limit at one size.
class AjusteTest : public PackTagTest {};

TEST_F(AjusteTest, EachRuleStopsWhereItsLabelSays) {
  struct Caso {
    const char* regra;
    Ajuste ajuste;
    double limite;   // mm, as the label's description gives it
    double exatoEm;  // the size at which the text is exactly as wide as the limit
    double esperado;
  } casos[] = {
      {"campaign: at the limit at the start, no step", kAjusteCampanha, 54.2, 24, 24},
      {"campaign: after 42 steps still wide, 15.6", kAjusteCampanha, 54.2, 10, 15.6},
      {"96 mm rule: at the limit at the start, no step", corrugado_antigo::kAjuste96, 96, 18, 18},
      {"96 mm rule: at the limit after a step, one more", corrugado_antigo::kAjuste96, 96, 17.8,
       17.6},
      {"96 mm rule: at most 12 steps", corrugado_antigo::kAjuste96, 96, 5, 15.6},
      {"94 mm rule: at most 15 steps", corrugado_antigo::kAjuste94, 94, 5, 14},
      {"94 mm rule: at the limit after a step, one more", corrugado_antigo::kAjuste94, 94, 16.8,
       16.6},
      {"description: at the limit after a step, one more", kAjusteDescricao, 90, 16.8, 16.6},
      {"supplier: at the limit after a step, it stays", kAjusteFornecedor, 92, 17.8, 17.8},
      {"grid 35.5 mm: at the limit after a step, it stays", kAjusteGrade, 35.5, 17.2, 17.2},
      {"grid 35.5 mm: stops at 1 pt, not below", kAjusteGrade, 35.5, 0.5, 1.0},
      {"grid 40 mm: at the limit at the start, no step", corrugado_antigo::kAjusteGrade40, 40, 17,
       17},
      {"grid 40 mm: 40.09 mm at the start, one step", corrugado_antigo::kAjusteGrade40, 40, 16.96,
       16.7},
      {"grid 40 mm: no limit of its own, stops above 1 pt", corrugado_antigo::kAjusteGrade40, 40,
       0.5, 1.1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.regra);
    const double limite = c.limite;
    const double exato = c.exatoEm;
    impressora().setWidthMetric([limite, exato](const FontState& f, const QString&) {
      if (std::abs(f.sizePt - exato) < 1e-6) return twipsQueMedem(limite);
      return units::mmToTwips(limite * f.sizePt / exato);
    });
    impressora().setScaleMode(ScaleMode::Millimeters);
    const double tamanho = corrugado_antigo::fonte_ajustada(QStringLiteral("x"), c.ajuste, true);
    EXPECT_NEAR(tamanho, c.esperado, 1e-9);
    EXPECT_NEAR(impressora().font().sizePt, c.esperado, 1e-9);
    EXPECT_EQ(impressora().font().name, QStringLiteral("ARIAL"));
    EXPECT_TRUE(impressora().font().bold);
  }
}

// The real Qt device writing a PDF, with the fonts the set-up installs: two carton pages on
// the carton paper, each page's Code 39 read back by zbarimg from the rendered page.
TEST_F(V2020Test, OnTheRealDeviceEveryPagesBarcodeReadsBack) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath("caixas.pdf");
  printers::installBackend(std::make_unique<UmPdf>(pdf));
  trabalho.margem_pack_x = trabalho.margem_pack_y = 3;
  PrinterDevice& p = printers::current();
  p.setPaperSize(kPaperUserDefined);
  p.setWidthTwips(9000);
  p.setHeightTwips(9000);
  imprime(1, 2);
  p.endDoc();

  const auto tamanhos = testtools::pdfPageSizesPt(pdf);
  ASSERT_EQ(tamanhos.size(), 2u);
  for (int pagina = 1; pagina <= 2; ++pagina) {
    SCOPED_TRACE("page " + std::to_string(pagina));
    const QImage imagem = testtools::renderPdfPage(pdf, pagina, 300);
    ASSERT_FALSE(imagem.isNull());
    EXPECT_EQ(testtools::decodeBarcodes(imagem, 1),
              QStringList{QStringLiteral("CODE-39:CX-000%1").arg(pagina)});
  }
}

}  // namespace
