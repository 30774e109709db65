// The earlier carton label with its QR code on the recording printer: a page's texts with
// their fonts, fits and places, the frame, one page per volume with the picture of the pack
// code printed on it, the volume texts, the campaign and department rules, and the jobs that
// print nothing because a page would lack its QR picture.

#include "superseded/v0901_novo_etipack.h"

#include "tests/pack_tag/pack_tag_fixture.h"
#include "tests/superseded/pagina_corrugado.h"

#include "labels/module1.h"
#include "labels/print_job_state.h"
#include "platform/printers.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#include <functional>

namespace {

using Kind = PrintOp::Kind;
using namespace pagina_corrugado;
const QString kErroQr = QStringLiteral("Erro ao Gerar o QRcode");

class V0901Test : public PackTagTest {
 protected:
  void novo_trabalho() override {
    PackTagTest::novo_trabalho();
    mensagens.clear();
    janela.eanpack.clear();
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
    janela.codigo1 = QStringLiteral(" 1234567 ");
    janela.descricao1 = QStringLiteral("TENIS CASUAL");
    janela.grade1 = QStringLiteral("33/34/35");
    janela.grade2 = QStringLiteral("1/2/1");
    janela.max = QStringLiteral("12");
    // An order with the department column; the product's volumes 1 to 12 carry PACK001 to
    // PACK012, listed after a line of another product.
    janela.comDepartamento = true;
    janela.eanpack << QStringLiteral("7654321|OUTRO|3/12");
    for (int v = 1; v <= 12; ++v) {
      janela.eanpack << QStringLiteral("1234567|PACK%1|%2/12").arg(v, 3, 10, QChar(u'0')).arg(v);
    }
    janela.vol1 = janela.vol2 = {QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
    // The pictures of volumes 2 to 5 exist, so the request finds nothing to make.
    for (int v = 2; v <= 5; ++v) gravaJpeg(emTmp(pack(v) + QStringLiteral(".jpg")), v % 4);
    preparaJava(QStringLiteral("exit 9"));
  }

  static QString pack(int v) { return QStringLiteral("PACK%1").arg(v, 3, 10, QChar(u'0')); }

  void imprime(int inicio, int fim) {
    QString letra = QStringLiteral("M"), pedido = janela.arquivo, master = janela.codigo1;
    m_cd = QStringLiteral("anterior");
    m_codigo = QStringLiteral("anterior");
    V0901Novo_EtiPack(janela, letra, m_cd, pedido, master, janela.fornecedor1, janela.descricao1,
                      m_cor, m_codigo, janela.grade1, janela.grade2, m_total,
                      static_cast<std::int16_t>(inicio), static_cast<std::int16_t>(fim),
                      janela.semana1);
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

// A page's texts in drawing order for the panel of SetUp, volume 3. Every text in "ARIAL";
// x and y from the text origin, y the top of the line. The recording printer gives every
// character half the size in width (a tenth more in bold): nothing here needs fitting.
const LinhaTexto kPagina[] = {
    {"LOJA 0457", 34, true, true, 48, 2},
    {"Pedido:", 16, false, true, 20.5, 16.6},
    {"4500123", 20, false, true, 21.2, 22.8},
    {"Semana CD: 12/B", 12, false, true, 21.5, 31.7},
    {"CALCADOS", 18, false, true, 21.2, 38},
    {"PROMOCAO", 24, true, true, 70, 18.5},  // the campaign in two lines
    {"DE VERAO", 24, true, true, 70, 28.5},
    {"Início: 01/03", 16, false, true, 70, 39},  // the start trimmed
    {"CALCADOS EXEMPLO", 18, false, true, 47.7, 50.5},
    {"Cód. Master:", 16, false, true, 21.5, 62.6},
    {" 1234567 ", 22, true, true, 20.5, 68.3},  // the master code as the panel holds it
    {"Cor:", 16, false, true, 70, 62.6},
    {"PRETO", 18, false, true, 70, 68.8},
    {"Descrição:", 16, false, true, 48, 78},
    {"TENIS CASUAL", 17, false, true, 47.5, 84.8},
    {"33/34/35", 17.5, false, true, 21.7, 95},
    {"1/2/1", 17.5, false, true, 21.7, 104},
    {"Total:", 12, false, false, 5, 120},
    {"240", 44, false, false, 17, 110.3},
    {"Volume: 03/12", 16, false, true, 21, 130},
    {"PACK003", 12, false, true, 70, 130},  // after the QR picture
};

// The frame, corner to corner from the frame origin, in drawing order.
const Caixa kMoldura[] = {
    {2, 4, 2.4, 140},      {98.6, 4, 99, 140},    {2, 4, 99, 4.4},       {2, 19, 99, 19.4},
    {46, 19, 46.3, 49},    {2, 34, 46.3, 34.4},   {2, 48.4, 99, 49},     {2, 40, 46.3, 40.4},
    {2, 64, 99, 64.4},     {46, 64, 46.3, 79.9},  {2, 79.9, 99, 80.3},   {2, 95, 99, 95.4},
    {2, 105, 46.3, 105.3}, {2, 130, 46.3, 130.3}, {2, 113, 46.3, 113.3}, {46, 95, 46.3, 140},
    {2, 139.6, 99, 140},
};

TEST_F(V0901Test, OneVolumeIsOnePageAsTheLabelDescribesIt) {
  imprime(3, 3);

  const auto textos = impressora().texts();
  ASSERT_EQ(textos.size(), std::size(kPagina));
  for (size_t i = 0; i < textos.size(); ++i) confere(textos[i], kPagina[i]);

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

  confere_moldura(impressora().ops(Kind::Box), kMoldura);

  // What it leaves behind: the page ended, the document the caller's.
  EXPECT_EQ(m_cd, QStringLiteral("LOJA 0457"));
  EXPECT_EQ(m_codigo, QStringLiteral("PACK003"));
  EXPECT_EQ(janela.barra, QStringLiteral("PACK003"));
  EXPECT_FALSE(janela.qrcode.isNull());
  EXPECT_EQ(janela.departamento, QStringLiteral("CALCADOS"));
  EXPECT_EQ(trabalho.fonte_etiqueta, QStringLiteral("Franklin Gothic Medium"));
  EXPECT_NEAR(trabalho.deslocamento_x, 1.3, 1e-5);
  EXPECT_NEAR(trabalho.deslocamento_y, 3, 1e-5);
  EXPECT_EQ(impressora().font().name, QStringLiteral("ARIAL"));
  EXPECT_EQ(impressora().font().sizePt, 12);
  EXPECT_EQ(impressora().documentsEnded(), 0);
  EXPECT_TRUE(mensagens.messages().empty());
  EXPECT_FALSE(javaRodou());
}

TEST_F(V0901Test, AtTheOriginThreeThreeTheFrameSpansTheLabel) {
  trabalho.margem_pack_x = trabalho.margem_pack_y = 3;
  imprime(3, 3);
  double esquerda = 1e9, direita = -1e9, topo = 1e9, base = -1e9;
  for (const PrintOp& c : impressora().ops(Kind::Box)) {
    esquerda = std::min(esquerda, c.xMm);
    direita = std::max(direita, c.xMm + c.wMm);
    topo = std::min(topo, c.yMm);
    base = std::max(base, c.yMm + c.hMm);
  }
  EXPECT_NEAR(esquerda, 2.3, kTol);
  EXPECT_NEAR(direita, 99.3, kTol);
  EXPECT_NEAR(topo, 4, kTol);
  EXPECT_NEAR(base, 140, kTol);
  const PrintOp* destino = texto(QStringLiteral("LOJA 0457"));
  ASSERT_NE(destino, nullptr);
  EXPECT_NEAR(destino->xMm + destino->wMm / 2, 51, kTol);
  EXPECT_NEAR(destino->yMm, 5, kTol);
}

TEST_F(V0901Test, EveryPageCarriesThePictureOfThePackCodePrintedOnIt) {
  // A second entry for volume 4: the first one's code is used.
  janela.eanpack << QStringLiteral("1234567|DUPLO|4/12");
  imprime(2, 5);

  const auto figuras = impressora().ops(Kind::Picture);
  ASSERT_EQ(figuras.size(), 4u);
  const char* volumes[] = {"Volume: 02/12", "Volume: 03/12", "Volume: 04/12", "Volume: 05/12"};
  for (int pagina = 1; pagina <= 4; ++pagina) {
    SCOPED_TRACE("page " + std::to_string(pagina));
    const QString codigo = pack(pagina + 1);
    EXPECT_NE(texto(QString::fromUtf8(volumes[pagina - 1]), pagina), nullptr);
    EXPECT_NE(texto(codigo, pagina), nullptr);
    EXPECT_EQ(figuras[pagina - 1].page, pagina);
    EXPECT_EQ(figuras[pagina - 1].image,
              Picture::load(emTmp(codigo + QStringLiteral(".jpg"))).image());
  }
  // A new page after every volume, the last one too (held back until something is drawn).
  EXPECT_EQ(impressora().ops(Kind::Box).size(), 4 * std::size(kMoldura));
  EXPECT_EQ(m_codigo, QStringLiteral("PACK005"));
  impressora().endDoc();
  EXPECT_EQ(impressora().ops(Kind::NewPage).size(), 3u);
}

TEST_F(V0901Test, AVolumeWithoutAPackCodePrintsWithoutAPicture) {
  // Volume 7 has no entry of this product: its page has no code and no picture, and the
  // picture of the page before is not repeated.
  janela.eanpack.removeAt(7);
  gravaJpeg(emTmp(QStringLiteral("PACK006.jpg")));
  imprime(6, 7);

  const auto figuras = impressora().ops(Kind::Picture);
  ASSERT_EQ(figuras.size(), 1u);
  EXPECT_EQ(figuras[0].page, 1);
  EXPECT_NE(texto(QString(), 2), nullptr);  // the empty pack-code line
  EXPECT_EQ(m_codigo, QString());
  EXPECT_TRUE(janela.qrcode.isNull());
  EXPECT_TRUE(mensagens.messages().empty());
}

TEST_F(V0901Test, AJobInWhichAPageWouldLackItsPictureSaysSoOnceAndPrintsNothing) {
  const QString kSemQrJar = QStringLiteral("<sem Qr.jar>");
  struct Caso {
    const char* porque;
    std::function<void()> prepara;
    QStringList mensagens;
  };
  const Caso casos[] = {
      {"no Java runtime: the request fails",
       [&] { janela.java.clear(); },
       {QStringLiteral("O Caminho do arquivo Java.exe não foi definido!"), kErroQr}},
      {"the request finds nothing to make but volume 6's picture is missing", [] {}, {kErroQr}},
      {"volume 4's picture cannot be read",
       [&] { pasta.writeBytes(QStringLiteral("tmp/PACK004.jpg"), "nada"); },
       {kErroQr}},
      {"volume 5's code leads out of tmp to a picture that exists",
       [&] {
         janela.eanpack[5] = QStringLiteral("1234567|../fora|5/12");
         gravaJpeg(pasta.file(QStringLiteral("fora.jpg")));
       },
       // The request runs the QR program for the volumes it can name, and this folder lacks it.
       {kSemQrJar, kErroQr}},
      {"volume 5's code names a folder",
       [&] {
         janela.eanpack[5] = QStringLiteral("1234567|sub/PACK005|5/12");
         QDir().mkpath(emTmp(QStringLiteral("sub")));
         gravaJpeg(emTmp(QStringLiteral("sub/PACK005.jpg")));
       },
       {kSemQrJar, kErroQr}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.porque);
    novo_trabalho();
    trabalho.fonte_etiqueta = QStringLiteral("Estrangelo Edessa");
    c.prepara();
    imprime(3, std::string(c.porque).find("volume 6") != std::string::npos ? 6 : 5);
    QStringList esperadas = c.mensagens;
    esperadas.replaceInStrings(
        kSemQrJar, QStringLiteral("O arquivo Qr.jar não foi localizado na pasta do programa [") +
                       pasta.path() + u']');
    ASSERT_EQ(mensagens.texts(), esperadas);
    ASSERT_FALSE(esperadas.isEmpty());
    EXPECT_EQ(mensagens.messages().back().icon, MsgIcon::Critical);
    EXPECT_EQ(mensagens.messages().back().buttons, MsgButtons::Ok);
    EXPECT_TRUE(impressora().ops().empty());
    EXPECT_EQ(trabalho.fonte_etiqueta, QStringLiteral("Estrangelo Edessa"));
    EXPECT_EQ(trabalho.deslocamento_x, 0);
    EXPECT_EQ(m_codigo, QStringLiteral("anterior"));
  }
}

TEST_F(V0901Test, NoPageWhenTheFirstVolumeIsPastTheLast) {
  imprime(5, 3);
  EXPECT_TRUE(impressora().ops().empty());
  EXPECT_EQ(trabalho.fonte_etiqueta, QStringLiteral("Franklin Gothic Medium"));
  EXPECT_NEAR(trabalho.deslocamento_x, 1.3, 1e-5);
  EXPECT_NEAR(trabalho.deslocamento_y, 3, 1e-5);
  EXPECT_TRUE(mensagens.messages().empty());
}

TEST_F(V0901Test, TheVolumeTextFollowsTheLengthOfTheLastVolumesCaption) {
  struct Caso {
    const char* max;
    int volume, fim;
    const char* texto;
  } casos[] = {
      {"12", 3, 3, "Volume: 03/12"},    {"5", 3, 3, "Volume: 3/5"},
      {"120", 7, 7, "Volume: 007/120"}, {"1200", 7, 7, "Volume: 007/1200"},
      {"", 7, 9, "Volume: 7/9"},        {"12", 123, 123, "Volume: 123/12"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.max);
    novo_trabalho();
    janela.max = QString::fromLatin1(c.max);
    imprime(c.volume, c.fim);
    EXPECT_NE(texto(QString::fromLatin1(c.texto)), nullptr);
  }
}

TEST_F(V0901Test, TheCampaignTakesOneLineOrTwo) {
  struct Caso {
    const char* campanha;
    std::vector<LinhaTexto> linhas;
  };
  // 18 characters are 83.8 mm in bold at 24 pt: after 42 steps, at 15.6 pt, still 54.5 mm.
  const Caso casos[] = {
      {"   ", {}},
      {"LIQUIDA", {{"LIQUIDA", 24, true, true, 70.5, 25}}},
      {"PROMOCAOIMPERDIVEL", {{"PROMOCAOIMPERDIVEL", 15.6, true, true, 70.5, 25}}},
      // "DO" would make line 1 nine characters, not below half the length plus one.
      {"SEMANA DO CLIENTE",
       {{"SEMANA", 24, true, true, 70, 18.5}, {"DO CLIENTE", 24, true, true, 70, 28.5}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.campanha);
    novo_trabalho();
    janela.campanha = QString::fromLatin1(c.campanha);
    imprime(3, 3);
    const auto textos = impressora().texts();
    // The campaign stands between the department and the start of the promotion.
    auto depois = std::find_if(textos.begin(), textos.end(),
                               [](const PrintOp& o) { return o.text == u"CALCADOS"; });
    ASSERT_NE(depois, textos.end());
    for (const LinhaTexto& l : c.linhas) {
      ++depois;
      ASSERT_NE(depois, textos.end());
      confere(*depois, l);
    }
    ++depois;
    ASSERT_NE(depois, textos.end());
    EXPECT_EQ(depois->text, QStringLiteral("Início: 01/03"));
  }
}

TEST_F(V0901Test, TheDepartmentIsAccessoriesWhenTheOrderHasNoDepartmentColumn) {
  janela.comDepartamento = false;
  janela.vol1 = janela.vol2 = {};
  // Without the column every code of the product is asked for: the stand-in makes them.
  preparaJavaQueGeraImagens();
  imprime(3, 3);
  EXPECT_NE(texto(QStringLiteral("ACESSÓRIOS")), nullptr);
  EXPECT_EQ(texto(QStringLiteral("CALCADOS")), nullptr);
  EXPECT_EQ(janela.departamento, QString());
  EXPECT_TRUE(mensagens.messages().empty());
  EXPECT_EQ(impressora().ops(Kind::Picture).size(), 1u);
}

TEST_F(V0901Test, LongTextsAreCutAndShrunk) {
  // Supplier: 40 characters, cut to 26 after trimming: 82.6 mm at 18 pt, fits.
  janela.fornecedor1 = QStringLiteral("  ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD");
  // Description: 26 characters are 78 mm at 17 pt: fits; 30 would be cut to 26.
  janela.descricao1 = QStringLiteral("SAPATO SOCIAL MASCULINO COURO");
  // A grid line of 400 characters shrinks 0.3 pt a step and stops at 1 pt; the second line
  // is fitted by itself.
  janela.grade1 = QString(400, u'3');
  janela.iniciopromocao = QStringLiteral("   ");
  imprime(3, 3);

  const PrintOp* fornecedor = texto(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
  ASSERT_NE(fornecedor, nullptr);
  EXPECT_NEAR(fornecedor->font.sizePt, 18, 1e-9);
  const PrintOp* descricao = texto(QStringLiteral("SAPATO SOCIAL MASCULINO CO"));
  ASSERT_NE(descricao, nullptr);
  EXPECT_NEAR(descricao->font.sizePt, 17, 1e-9);
  const PrintOp* grade1 = texto(janela.grade1);
  ASSERT_NE(grade1, nullptr);
  EXPECT_NEAR(grade1->font.sizePt, 1.0, 1e-9);
  const PrintOp* grade2 = texto(QStringLiteral("1/2/1"));
  ASSERT_NE(grade2, nullptr);
  EXPECT_NEAR(grade2->font.sizePt, 17.5, 1e-9);
  for (const PrintOp& o : impressora().texts()) EXPECT_FALSE(o.text.startsWith(u"Início"));
}

}  // namespace
