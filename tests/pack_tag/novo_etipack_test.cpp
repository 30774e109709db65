#include "pack_tag_fixture.h"

#include "pack_tag/gera_qrcode.h"
#include "pack_tag/novo_etipack.h"

#include "labels/module1.h"
#include "labels/print_job_state.h"
#include "platform/printers.h"
#include "platform/units.h"

#include <QFile>

#include <functional>

namespace {

using Kind = PrintOp::Kind;
constexpr double kTol = 1e-4;
const QString kErroQr = QStringLiteral("Erro ao Gerar o QRcode");

class NovoEtiPackTest : public PackTagTest {
 protected:
  void SetUp() override {
    PackTagTest::SetUp();
    // Text origin (4, 6): the frame origin is 2.7 mm left and 3 mm up, at (1.3, 3).
    trabalho.margem_pack_x = 4;
    trabalho.margem_pack_y = 6;
    janela.destino1 = QStringLiteral("LOJA 0457");
    janela.arquivo = QStringLiteral("4500123");
    janela.semana1 = QStringLiteral("12/B");
    janela.departamento = QStringLiteral("CALCADOS");
    janela.campanha = QStringLiteral("PROMOCAO DE VERAO");
    janela.iniciopromocao = QStringLiteral(" 01/03 ");
    janela.fornecedor1 = QStringLiteral("CALCADOS EXEMPLO");
    janela.codigo1 = QStringLiteral("1234567");
    janela.descricao1 = QStringLiteral("TENIS CASUAL");
    janela.grade1 = QStringLiteral("33/34/35");
    janela.grade2 = QStringLiteral("1/2/1");
    janela.max = QStringLiteral("12");
    // An order with the department column: volume v is entry v - 1, pack code PACK00v.
    janela.comDepartamento = true;
    for (int v = 1; v <= 12; ++v) {
      janela.eanpack << QStringLiteral("1234567|PACK%1|%2/12").arg(v, 3, 10, QChar(u'0')).arg(v);
    }
    janela.vol1 = janela.vol2 = {QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
    // Every picture of the range exists, so no QR program has to run.
    for (int v = 3; v <= 5; ++v)
      gravaJpeg(emTmp(QStringLiteral("PACK%1.jpg").arg(v, 3, 10, QChar(u'0'))), v - 3);
    preparaJava(QStringLiteral("exit 9"));
  }

  void imprime(int inicio, int fim) {
    QString letra = QStringLiteral("M"), pedido = janela.arquivo, master = janela.codigo1;
    m_cd = QStringLiteral("anterior");
    m_codigo = QStringLiteral("anterior");
    Novo_EtiPack(janela, letra, m_cd, pedido, master, janela.fornecedor1, janela.descricao1, m_cor,
                 m_codigo, janela.grade1, janela.grade2, m_total, static_cast<std::int16_t>(inicio),
                 static_cast<std::int16_t>(fim), janela.semana1);
  }

  std::vector<PrintOp> textosDaPagina(int pagina) {
    std::vector<PrintOp> out;
    for (const PrintOp& o : impressora().texts()) {
      if (o.page == pagina) out.push_back(o);
    }
    return out;
  }
  const PrintOp* texto(const QString& conteudo, int pagina = 1) {
    for (const PrintOp& o : impressora().ops()) {
      if (o.kind == Kind::Text && o.text == conteudo && o.page == pagina) return &o;
    }
    return nullptr;
  }

  QString m_cor = QStringLiteral("PRETO");
  QString m_total = QStringLiteral("240");
  QString m_cd, m_codigo;
};

struct LinhaTexto {
  const char* texto;
  double pontos;
  bool negrito;
  bool centrado;  // centred on x, else the left edge at x
  double x, y;
};

// The carton label's text table, in drawing order, for the panel of SetUp. Every text in
// "ARIAL"; positions from the text origin; y is the top of the line.
const LinhaTexto kPagina[] = {
    {"LOJA 0457", 34, true, true, 48, 2},
    {"Pedido:", 16, false, true, 20.5, 16.6},
    {"4500123", 20, false, true, 21.2, 22.8},
    {"Semana CD: 12/B", 12, false, true, 21.5, 31.7},
    {"CALCADOS", 18, false, true, 21.5, 39},   // department, fits at 18
    {"PROMOCAO", 24, true, true, 71.5, 18.5},  // campaign of two lines
    {"DE VERAO", 24, true, true, 71.5, 28.5},
    {"Início: 01/03", 16, false, true, 70, 39},  // the start trimmed
    {"CALCADOS EXEMPLO", 18, false, true, 47.7, 50.5},
    {"Cód. Master:", 16, false, true, 21.5, 62.6},
    {"1234567", 22, true, true, 20.5, 68.3},
    {"Cor:", 16, false, true, 70, 62.6},
    {"PRETO", 18, false, true, 70, 68.8},
    {"Descrição:", 16, false, true, 48, 78},
    {"TENIS CASUAL", 17, false, true, 47.5, 84.8},
    {"33/34/35", 17.5, false, true, 21.7, 95},
    {"1/2/1", 17.5, false, true, 21.7, 104},
    {"Total:", 12, false, false, 5, 120},
    {"240", 44, false, false, 17, 110.3},  // below 1000
    // 13 characters are 36.7 mm at 16 pt, 36.0 at 15.7: two steps of 0.3 to fit 35.5 mm.
    {"Volume: 03/12", 15.4, false, true, 21, 130},
    {"PACK003", 12, false, true, 70, 130},  // the pack code, after the QR picture
};

void confereTexto(const PrintOp& o, const LinhaTexto& l) {
  SCOPED_TRACE(l.texto);
  EXPECT_EQ(o.text, QString::fromUtf8(l.texto));
  EXPECT_EQ(o.font.name, QStringLiteral("ARIAL"));
  EXPECT_NEAR(o.font.sizePt, l.pontos, 1e-9);
  EXPECT_EQ(o.font.bold, l.negrito);
  const double esquerda = l.x + 4 - (l.centrado ? o.wMm / 2 : 0);
  EXPECT_NEAR(o.xMm, esquerda, kTol);
  EXPECT_NEAR(o.yMm, l.y + 6, kTol);
}

struct Caixa {
  double x1, y1, x2, y2;
};

// The ruled frame, corner to corner from the frame origin, in drawing order.
const Caixa kMoldura[] = {
    {2, 4, 2.4, 140},    {98.6, 4, 99, 140},    {2, 140, 46.3, 140},   {2, 4, 99, 4.4},
    {2, 19, 99, 19.4},   {46, 19, 46.3, 49},    {2, 34, 46.3, 34.4},   {2, 48.4, 99, 49},
    {2, 40, 46.3, 40.4}, {2, 64, 99, 64.4},     {46, 64, 46.3, 79.9},  {2, 79.9, 99, 80.3},
    {2, 95, 99, 95.4},   {2, 105, 46.3, 105.3}, {2, 130, 46.3, 130.3}, {2, 113, 46.3, 113.3},
    {46, 95, 46.3, 140}, {2, 139.6, 99, 140},
};

TEST_F(NovoEtiPackTest, OneVolumeIsOnePageAsTheLabelDescribesIt) {
  imprime(3, 3);

  const auto textos = impressora().texts();
  ASSERT_EQ(textos.size(), std::size(kPagina));
  for (size_t i = 0; i < textos.size(); ++i) confereTexto(textos[i], kPagina[i]);

  // Texts, the QR picture 42 x 42 mm at (49.5, 91), the pack code, then the frame on top.
  std::vector<Kind> ordem;
  for (const PrintOp& o : impressora().ops()) ordem.push_back(o.kind);
  std::vector<Kind> esperada{Kind::BeginDocument};
  esperada.insert(esperada.end(), std::size(kPagina) - 1, Kind::Text);
  esperada.push_back(Kind::Picture);
  esperada.push_back(Kind::Text);
  esperada.insert(esperada.end(), std::size(kMoldura), Kind::Box);
  EXPECT_EQ(ordem, esperada);

  const auto figuras = impressora().ops(Kind::Picture);
  ASSERT_EQ(figuras.size(), 1u);
  EXPECT_NEAR(figuras[0].xMm, 49.5 + 4, kTol);
  EXPECT_NEAR(figuras[0].yMm, 91 + 6, kTol);
  EXPECT_NEAR(figuras[0].wMm, 42, kTol);
  EXPECT_NEAR(figuras[0].hMm, 42, kTol);
  EXPECT_EQ(figuras[0].image, Picture::load(emTmp(QStringLiteral("PACK003.jpg"))).image());

  const auto caixas = impressora().ops(Kind::Box);
  ASSERT_EQ(caixas.size(), std::size(kMoldura));
  for (size_t i = 0; i < caixas.size(); ++i) {
    SCOPED_TRACE("frame box " + std::to_string(i + 1));
    EXPECT_NEAR(caixas[i].xMm, kMoldura[i].x1 + 1.3, kTol);
    EXPECT_NEAR(caixas[i].yMm, kMoldura[i].y1 + 3, kTol);
    EXPECT_NEAR(caixas[i].wMm, kMoldura[i].x2 - kMoldura[i].x1, kTol);
    EXPECT_NEAR(caixas[i].hMm, kMoldura[i].y2 - kMoldura[i].y1, kTol);
  }

  // What it leaves behind; the page ends, the document is the caller's.
  EXPECT_EQ(m_cd, QStringLiteral("LOJA 0457"));
  EXPECT_EQ(m_codigo, QStringLiteral("PACK003"));
  EXPECT_EQ(janela.barra, QStringLiteral("PACK003"));
  EXPECT_FALSE(janela.qrcode.isNull());
  EXPECT_EQ(trabalho.fonte_etiqueta, QStringLiteral("Franklin Gothic Medium"));
  EXPECT_NEAR(trabalho.deslocamento_x, 1.3, 1e-5);
  EXPECT_NEAR(trabalho.deslocamento_y, 3, 1e-5);
  EXPECT_EQ(impressora().documentsEnded(), 0);
  EXPECT_TRUE(mensagens.messages().empty());
  EXPECT_FALSE(javaRodou());
}

TEST_F(NovoEtiPackTest, EveryVolumeIsAPageWithItsOwnVolumeAndPackCode) {
  // Volumes 3 to 5 of 12: the keys 3/12, 4/12 and 5/12 name the pack codes.
  imprime(3, 5);
  impressora().endDoc();

  const char* volumes[] = {"Volume: 03/12", "Volume: 04/12", "Volume: 05/12"};
  const auto figuras = impressora().ops(Kind::Picture);
  ASSERT_EQ(figuras.size(), 3u);
  for (int pagina = 1; pagina <= 3; ++pagina) {
    SCOPED_TRACE("page " + std::to_string(pagina));
    const QString codigo = QStringLiteral("PACK%1").arg(pagina + 2, 3, 10, QChar(u'0'));
    EXPECT_NE(texto(QString::fromUtf8(volumes[pagina - 1]), pagina), nullptr);
    EXPECT_NE(texto(codigo, pagina), nullptr);
    EXPECT_EQ(figuras[pagina - 1].page, pagina);
    EXPECT_EQ(figuras[pagina - 1].image,
              Picture::load(emTmp(codigo + QStringLiteral(".jpg"))).image());
  }
  EXPECT_EQ(impressora().ops(Kind::Box).size(), 3 * std::size(kMoldura));
  // Each page ended after its volume, and no blank page follows the last.
  EXPECT_EQ(impressora().ops(Kind::NewPage).size(), 2u);
  EXPECT_EQ(impressora().ops().back().page, 3);
  EXPECT_EQ(m_codigo, QStringLiteral("PACK005"));
}

// One outcome for the whole job: a page whose code is printed without its QR picture would
// be a carton no scanner can book, so no page is printed and the operator is told once.
TEST_F(NovoEtiPackTest, APageWithoutItsPictureStopsTheWholeJob) {
  struct Caso {
    const char* porque;
    std::function<void()> prepara;
  };
  const Caso casos[] = {
      // Only volume 3 is checked before the job; volume 4 has lost its picture since.
      {"a picture missing outside the lists' range",
       [&] {
         janela.vol1 = janela.vol2 = {QStringLiteral("3")};
         QFile::remove(emTmp(QStringLiteral("PACK004.jpg")));
       }},
      // The code would lead out of tmp to a picture that does exist.
      {"a code that names no picture",
       [&] {
         janela.eanpack[4] = QStringLiteral("1234567|../fora|5/12");
         gravaJpeg(pasta.file(QStringLiteral("fora.jpg")));
         preparaJavaQueGeraImagens();
       }},
      // A code too long for a file name is left out of the request.
      {"a pack code of 3 MB",
       [&] {
         janela.eanpack[4] = QStringLiteral("1234567|") + QString(3 << 20, u'7') + "|5/12";
         preparaJavaQueGeraImagens();
       }},
      {"a code one character too long for a picture name",
       [&] {
         janela.eanpack[4] = QStringLiteral("1234567|") + QString(252, u'7') + "|5/12";
         preparaJavaQueGeraImagens();
       }},
  };
  const QStringList eanpack = janela.eanpack;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.porque);
    janela.eanpack = eanpack;
    janela.vol1 = janela.vol2 = {QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
    for (int v = 3; v <= 5; ++v)
      gravaJpeg(emTmp(QStringLiteral("PACK%1.jpg").arg(v, 3, 10, QChar(u'0'))), v - 3);
    preparaJava(QStringLiteral("exit 9"));
    mensagens.clear();
    c.prepara();
    imprime(3, 5);
    ASSERT_EQ(mensagens.texts(), QStringList{kErroQr});
    EXPECT_EQ(mensagens.messages().back().icon, MsgIcon::Critical);
    EXPECT_TRUE(impressora().ops().empty());
  }
}

TEST_F(NovoEtiPackTest, ACodeOfTheLongestPictureNameStillGetsItsPicture) {
  const QString codigo(251, u'7');  // 251 + ".jpg": 255 bytes
  janela.eanpack[4] = QStringLiteral("1234567|") + codigo + "|5/12";
  preparaJavaQueGeraImagens();
  imprime(3, 5);
  EXPECT_TRUE(mensagens.messages().empty()) << mensagens.texts().join(u'|').toStdString();
  EXPECT_EQ(impressora().ops(Kind::Picture).size(), 3u);
  EXPECT_NE(texto(codigo, 3), nullptr);
}

TEST_F(NovoEtiPackTest, WhenTheQrPicturesCannotBeMadeNothingIsDrawn) {
  struct Caso {
    const char* porque;
    std::function<void()> prepara;
    QStringList mensagens;
  };
  const Caso casos[] = {
      {"no Java runtime",
       [&] { janela.java.clear(); },
       {QStringLiteral("O Caminho do arquivo Java.exe não foi definido!"), kErroQr}},
      {"the QR program does not end in time",
       [&] {
         QFile::remove(emTmp(QStringLiteral("PACK004.jpg")));
         preparaJava(QStringLiteral("exec sleep 60"));
         preparaQrJar();
         espera_qrcode_ms = 300;
       },
       {kErroQr}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.porque);
    mensagens.clear();
    c.prepara();
    imprime(3, 5);
    ASSERT_EQ(mensagens.texts(), c.mensagens);
    ASSERT_FALSE(c.mensagens.isEmpty());
    EXPECT_EQ(mensagens.messages().back().icon, MsgIcon::Critical);
    EXPECT_EQ(mensagens.messages().back().buttons, MsgButtons::Ok);
    EXPECT_TRUE(impressora().ops().empty());
  }
}

TEST_F(NovoEtiPackTest, ABlankPackCodeInTheRangeOfAProductWithCodesPrintsNothing) {
  // Volume 3's code is blank while the product's other volumes have theirs: no page at all.
  janela.eanpack[2] = QStringLiteral("1234567| |3/12");
  imprime(3, 4);

  ASSERT_EQ(mensagens.texts(),
            QStringList{"O volume 03/12 do produto 1234567 não tem código de pack no arquivo do "
                        "pedido. Nada foi impresso."});
  EXPECT_EQ(mensagens.messages().front().icon, MsgIcon::Exclamation);
  EXPECT_TRUE(impressora().ops().empty());

  // Out of the range it stops nothing.
  mensagens.clear();
  imprime(4, 5);
  EXPECT_TRUE(mensagens.messages().empty());
  EXPECT_EQ(impressora().ops(Kind::Picture).size(), 2u);
}

TEST_F(NovoEtiPackTest, AProductWithoutPackCodesStillPrintsWithoutQr) {
  // Every code of the product is blank: the product has no QR code, and prints as it is.
  for (int v = 1; v <= 12; ++v) janela.eanpack[v - 1] = QStringLiteral("1234567| |%1/12").arg(v);
  imprime(3, 4);

  EXPECT_FALSE(trabalho.imprime_qrcode);
  EXPECT_TRUE(mensagens.messages().empty());
  EXPECT_TRUE(impressora().ops(Kind::Picture).empty());
  EXPECT_EQ(impressora().ops(Kind::NewPage).size(), 1u);
}

TEST_F(NovoEtiPackTest, ARangeThatRunsBackwardsPrintsNothing) {
  imprime(5, 3);
  EXPECT_TRUE(impressora().ops().empty());
  EXPECT_TRUE(mensagens.messages().empty());
}

TEST_F(NovoEtiPackTest, WithoutTheDepartmentColumnEveryPageSaysAcessorios) {
  janela.comDepartamento = false;
  janela.departamento = QStringLiteral("FEMININO");
  preparaJavaQueGeraImagens();
  imprime(3, 4);

  for (int pagina = 1; pagina <= 2; ++pagina) {
    const PrintOp* o = texto(QStringLiteral("ACESSÓRIOS"), pagina);
    ASSERT_NE(o, nullptr);
    EXPECT_NEAR(o->yMm, 39 + 6, kTol);
  }
  EXPECT_EQ(texto(QStringLiteral("FEMININO")), nullptr);
  EXPECT_EQ(janela.departamento, QString());  // emptied after the job
  EXPECT_TRUE(javaRodou());                   // such an order always gets fresh pictures
  EXPECT_EQ(impressora().ops(Kind::Picture).size(), 2u);
}

TEST_F(NovoEtiPackTest, WithTheDepartmentColumnTheBoxIsPrintedAsItStands) {
  janela.departamento = QStringLiteral(" FEMININO ");
  imprime(3, 3);
  EXPECT_NE(texto(QStringLiteral(" FEMININO ")), nullptr);
  EXPECT_EQ(janela.departamento, QStringLiteral(" FEMININO "));
}

struct CasoCampanha {
  const char* campanha;
  std::vector<LinhaTexto> linhas;
  const char* porque;
};

TEST_F(NovoEtiPackTest, CampaignInOneOrTwoFittedLines) {
  const CasoCampanha casos[] = {
      {"PROMOCAO DE VERAO",
       {{"PROMOCAO", 24, true, true, 71.5, 18.5}, {"DE VERAO", 24, true, true, 71.5, 28.5}},
       "two lines"},
      {"LIQUIDA TOTAL",
       {{"TOTAL", 24, true, true, 71.5, 18.5}, {"LIQUIDA", 24, true, true, 71.5, 28.5}},
       "TOTAL is printed above LIQUIDA"},
      {"NATAL", {{"NATAL", 24, true, true, 70.5, 25}}, "one word: one line, in the middle"},
      {"   ", {}, "blank: no campaign"},
      // 15 bold characters are 69.9 mm at 24 pt; 27 steps of 0.2 bring them to 54.2 mm at 18.6.
      {"QUEIMA DE ESTOQUE INVERNO",
       {{"QUEIMA DE", 24, true, true, 71.5, 18.5},
        {"ESTOQUE INVERNO", 18.6, true, true, 71.5, 28.5}},
       "each line fitted on its own from 24 pt"},
      {"SALDO|50% OFF",
       {{"OFF", 24, true, true, 71.5, 18.5}, {"SALDO|50%", 24, true, true, 71.5, 28.5}},
       "a bar typed in the campaign stays text"},
  };
  for (const CasoCampanha& c : casos) {
    SCOPED_TRACE(c.porque);
    impressora().clear();
    janela.campanha = QString::fromUtf8(c.campanha);
    janela.iniciopromocao.clear();
    imprime(3, 3);
    // The campaign sits between the department and the supplier.
    const auto textos = impressora().texts();
    ASSERT_GE(textos.size(), 6 + c.linhas.size());
    for (size_t i = 0; i < c.linhas.size(); ++i) confereTexto(textos[5 + i], c.linhas[i]);
    EXPECT_EQ(textos[5 + c.linhas.size()].text, QStringLiteral("CALCADOS EXEMPLO"));
    impressora().endDoc();
  }
}

TEST_F(NovoEtiPackTest, TotalsOfFourDigitsAreFittedAndSetLower) {
  const LinhaTexto casos[] = {
      {"999", 44, false, false, 17, 110.3},
      // 4 characters are 31.0 mm at 44 pt; 29 steps of 0.3 bring them to 24.9 mm at 35.3.
      {"1000", 35.3, false, false, 17, 114.4},
      {"", 44, false, false, 17, 110.3},       // blank: as below 1000
      {"MIL", 44, false, false, 17, 110.3},    // not a number
      {"40000", 44, false, false, 17, 110.3},  // not a 16-bit number
  };
  for (const LinhaTexto& c : casos) {
    SCOPED_TRACE(c.texto);
    impressora().clear();
    m_total = QString::fromUtf8(c.texto);
    imprime(3, 3);
    const PrintOp* total = texto(m_total);
    ASSERT_NE(total, nullptr);
    confereTexto(*total, c);
    impressora().endDoc();
  }
}

TEST_F(NovoEtiPackTest, DepartmentSupplierAndDescriptionFits) {
  // 22 characters are 69.8 mm at 18 pt; 141 steps of 0.05 bring them to 42.49 mm at 10.95.
  janela.departamento = QStringLiteral("DEPARTAMENTO MASCULINO");
  // Cut to 26 characters after trimming, then fitted (26 characters fit 92 mm at 18 pt).
  janela.fornecedor1 = QStringLiteral("  CALCADOS EXEMPLO INDUSTRIA E COMERCIO LTDA ");
  janela.descricao1 = QStringLiteral(" SAPATENIS COURO LEGITIMO CAMURCA MARROM");
  imprime(3, 3);

  const PrintOp* departamento = texto(QStringLiteral("DEPARTAMENTO MASCULINO"));
  ASSERT_NE(departamento, nullptr);
  EXPECT_NEAR(departamento->font.sizePt, 10.95, 1e-9);
  EXPECT_LE(departamento->wMm, 42.5);
  const PrintOp* fornecedor = texto(QStringLiteral("CALCADOS EXEMPLO INDUSTRIA"));
  ASSERT_NE(fornecedor, nullptr);
  EXPECT_NEAR(fornecedor->font.sizePt, 18, 1e-9);
  EXPECT_NE(texto(QStringLiteral("SAPATENIS COURO LEGITIMO C")), nullptr);
}

TEST_F(NovoEtiPackTest, AShrunkDescriptionMustGoBelowNinetyMillimetres) {
  // A width given in millimetres by size: 90 mm as it comes is accepted; once shrunk, 90 mm
  // is not enough and the description goes down one more step.
  struct Caso {
    const char* porque;
    std::function<double(double)> larguraMm;
    double esperado;
  };
  const Caso casos[] = {
      {"90 mm at 17 pt: kept", [](double) { return 90.0; }, 17},
      {"95 mm, then 90, then 80",
       [](double pt) { return pt > 16.9   ? 95.0
                              : pt > 16.5 ? 90.0
                                          : 80.0; }, 16.4},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.porque);
    impressora().clear();
    impressora().setWidthMetric([&](const FontState& f, const QString& t) {
      if (t == janela.descricao1) return twipsQueMedem(c.larguraMm(f.sizePt));
      return RecordingPrinter::defaultWidthTwips(f, t);
    });
    ASSERT_EQ(units::twipsToMm(twipsQueMedem(90)), 90.0);
    imprime(3, 3);
    const PrintOp* descricao = texto(janela.descricao1);
    ASSERT_NE(descricao, nullptr);
    EXPECT_NEAR(descricao->font.sizePt, c.esperado, 1e-9);
    impressora().endDoc();
  }
}

TEST_F(NovoEtiPackTest, GridLinesAreFittedOnTheFirstVolumeOnly) {
  // 17 characters are 52.5 mm at 17.5 pt; 19 steps of 0.3 bring them to 35.4 mm at 11.8.
  janela.grade1 = QStringLiteral("34 35 36 37 38 39");
  // From the second page on the grid line would measure twice as wide: a fresh fit would
  // shrink it further, the remembered size does not.
  RecordingPrinter& p = impressora();
  p.setWidthMetric([&](const FontState& f, const QString& t) {
    const double w = RecordingPrinter::defaultWidthTwips(f, t);
    const bool paginaSeguinte = !p.ops(Kind::NewPage).empty() || p.ops(Kind::Box).size() >= 18;
    return t == janela.grade1 && paginaSeguinte ? 2 * w : w;
  });
  imprime(3, 5);

  for (int pagina = 1; pagina <= 3; ++pagina) {
    SCOPED_TRACE("page " + std::to_string(pagina));
    const PrintOp* o = texto(janela.grade1, pagina);
    ASSERT_NE(o, nullptr);
    EXPECT_NEAR(o->font.sizePt, 11.8, 1e-9);
    EXPECT_NEAR(o->yMm, 95 + 6, kTol);
  }
}

}  // namespace
