#include "pack_tag_fixture.h"

#include "pack_tag/gera_qrcode.h"
#include "pack_tag/requisicao_qrcode.h"

#include "labels/print_job_state.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tests/support/tools.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>

namespace {

const QString kSemJava = QStringLiteral("O Caminho do arquivo Java.exe não foi definido!");

class GeraQrCodeTest : public PackTagTest {
 protected:
  void SetUp() override {
    PackTagTest::SetUp();
    janela.codigo1 = QStringLiteral(" 1234567 ");
  }

  // Three volumes of the product and one line of another product.
  void pedidoSemDepartamento() {
    janela.comDepartamento = false;
    janela.eanpack = {QStringLiteral("1234567|111|1/3"), QStringLiteral("7654321|999|1/1"),
                      QStringLiteral("1234567| 222 |2/3"), QStringLiteral("1234567|333|3/3")};
    janela.vol1 = janela.vol2 = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
  }

  // Another product's line sits among the product's: a lookup by position would give volume 3
  // that product's code. Each volume's code is the product's own entry for it.
  void pedidoComDepartamento() {
    janela.comDepartamento = true;
    janela.max = QStringLiteral("5");
    janela.eanpack = {QStringLiteral("1234567|111|1/5"), QStringLiteral("1234567|222|2/5"),
                      QStringLiteral("7654321|999|1/1"), QStringLiteral("1234567|333|3/5"),
                      QStringLiteral("1234567|444|4/5")};
    janela.vol1 = {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    janela.vol2 = {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
  }

  QStringList codigosDaRequisicao() const {
    QStringList codigos;
    const QString xml = QString::fromLatin1(pasta.readBytes(QStringLiteral("tmp/qr.xml")));
    for (const QString& linha : xml.split(QStringLiteral("\r\n"))) {
      if (linha.startsWith(QStringLiteral("   <codigo>"))) {
        codigos << linha.mid(11).chopped(9);
      }
    }
    return codigos;
  }
  // Runs the QR program with a wait that starts at 2 s and doubles until the program wrote a
  // number into `arquivo` before the wait ended, however busy the machine (128 s at most, a
  // hang guard): the wait itself is what is tested, so no fixed one is long enough. The
  // result of the last run.
  bool geraAteEscrever(const QString& arquivo) {
    for (espera_qrcode_ms = 2000;; espera_qrcode_ms *= 2) {
      QFile::remove(arquivo);
      const bool gerou = Gera_QrCode(janela);
      QFile f(arquivo);
      if (f.open(QIODevice::ReadOnly) && f.readAll().trimmed().toLongLong() > 0) return gerou;
      if (espera_qrcode_ms >= 128000) {
        ADD_FAILURE() << "the program never wrote " << arquivo.toStdString();
        return gerou;
      }
    }
  }
  bool temRequisicao() const { return files::fileExists(emTmp(QStringLiteral("qr.xml"))); }
  void imagemAntiga() { pasta.writeBytes(QStringLiteral("tmp/antiga.jpg"), "velha"); }
  bool temImagemAntiga() const { return files::fileExists(emTmp(QStringLiteral("antiga.jpg"))); }
};

TEST_F(GeraQrCodeTest, WithoutTheJavaRuntimeSaysSoAndTouchesNothing) {
  // The Java folder must hold the runtime; a blank folder counts as one without it.
  for (const bool pastaEmBranco : {true, false}) {
    SCOPED_TRACE(pastaEmBranco ? "blank Java folder" : "folder without java");
    mensagens.clear();
    janela.java = pastaEmBranco ? QStringLiteral("  ") : pastaExterna.path();
    pedidoSemDepartamento();
    imagemAntiga();
    trabalho.imprime_qrcode = true;

    EXPECT_FALSE(Gera_QrCode(janela));
    ASSERT_EQ(mensagens.messages().size(), 1u);
    EXPECT_EQ(mensagens.messages()[0].text, kSemJava);
    EXPECT_EQ(mensagens.messages()[0].icon, MsgIcon::Critical);
    EXPECT_EQ(mensagens.messages()[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(mensagens.messages()[0].title, kDefaultMessageTitle);
    EXPECT_TRUE(temImagemAntiga());
    EXPECT_FALSE(temRequisicao());
    EXPECT_TRUE(trabalho.imprime_qrcode);
  }
}

TEST_F(GeraQrCodeTest, DepartmentProductWithBlankPackCodesPrintsWithoutQr) {
  preparaJavaQueGeraImagens();
  pedidoComDepartamento();
  // Volumes 2 to 4 of the product, all blank; the other product's code is not the product's.
  janela.eanpack[1] = QStringLiteral("1234567|  |2/5");
  janela.eanpack[3] = QStringLiteral("1234567||3/5");
  janela.eanpack[4] = QStringLiteral("1234567|   |4/5");
  imagemAntiga();
  trabalho.imprime_qrcode = true;

  EXPECT_TRUE(Gera_QrCode(janela));
  EXPECT_FALSE(trabalho.imprime_qrcode);
  EXPECT_TRUE(temImagemAntiga());
  EXPECT_FALSE(temRequisicao());
  EXPECT_FALSE(javaRodou());
  EXPECT_TRUE(mensagens.messages().empty());
}

TEST_F(GeraQrCodeTest, DepartmentProductWhosePicturesExistUsesThem) {
  preparaJavaQueGeraImagens();
  pedidoComDepartamento();
  struct Caso {
    const char* porque;
    QString master;
  };
  // Only the product's own entries of the range are tested: 222, 333 and 444, not 999.
  for (const Caso& c :
       {Caso{"every picture of the product exists", QStringLiteral("1234567")},
        Caso{"no entry of the range is the product's", QStringLiteral("5555555")}}) {
    SCOPED_TRACE(c.porque);
    janela.codigo1 = c.master;
    pasta.writeBytes(QStringLiteral("tmp/222.jpg"), "222");
    pasta.writeBytes(QStringLiteral("tmp/333.jpg"), "333");
    pasta.writeBytes(QStringLiteral("tmp/444.jpg"), "444");
    trabalho.imprime_qrcode = true;

    EXPECT_TRUE(Gera_QrCode(janela));
    EXPECT_TRUE(trabalho.imprime_qrcode);
    EXPECT_EQ(pasta.readBytes(QStringLiteral("tmp/222.jpg")), "222");
    EXPECT_FALSE(temRequisicao());
    EXPECT_FALSE(javaRodou());
  }
}

TEST_F(GeraQrCodeTest, WithoutQrJarTheRequestIsWrittenAndTheResultIsFalse) {
  preparaJava(QString());
  pedidoSemDepartamento();
  imagemAntiga();

  EXPECT_FALSE(Gera_QrCode(janela));
  ASSERT_EQ(mensagens.messages().size(), 1u);
  EXPECT_EQ(mensagens.messages()[0].text,
            QStringLiteral("O arquivo Qr.jar não foi localizado na pasta do programa [") +
                pasta.path() + u']');
  EXPECT_EQ(mensagens.messages()[0].icon, MsgIcon::None);
  EXPECT_EQ(mensagens.messages()[0].buttons, MsgButtons::Ok);
  EXPECT_FALSE(temImagemAntiga());
  EXPECT_EQ(codigosDaRequisicao(), (QStringList{"111", "222", "333"}));
  EXPECT_FALSE(javaRodou());
}

TEST_F(GeraQrCodeTest, RunsJavaDirectlyInTheProgramFolderAndRemakesEveryPicture) {
  preparaJavaQueGeraImagens();
  pedidoSemDepartamento();
  pasta.writeBytes(QStringLiteral("tmp/111.jpg"), "velha");  // made by an earlier job
  imagemAntiga();
  trabalho.imprime_qrcode = true;

  EXPECT_TRUE(Gera_QrCode(janela));
  // Fixed arguments, no shell: the folder's ";" and "$(id)" ran nothing.
  EXPECT_EQ(argumentosJava(), (QStringList{"-jar", "Qr.jar"}));
  EXPECT_EQ(pastaDeTrabalhoJava(), QDir(pasta.path()).canonicalPath());
  EXPECT_FALSE(QFile::exists(QDir(pastaExterna.path()).filePath("INVADIDO")));
  EXPECT_FALSE(QFile::exists(pasta.file("INVADIDO")));
  // Without the department column the product's lines, all of them, in list order.
  EXPECT_EQ(codigosDaRequisicao(), (QStringList{"111", "222", "333"}));
  EXPECT_NE(pasta.readBytes(QStringLiteral("tmp/111.jpg")), "velha");
  EXPECT_FALSE(temImagemAntiga());
  EXPECT_TRUE(trabalho.imprime_qrcode);
  EXPECT_TRUE(mensagens.messages().empty());
}

TEST_F(GeraQrCodeTest, DepartmentRequestHoldsTheProductsOwnVolumesOnce) {
  preparaJavaQueGeraImagens();
  pedidoComDepartamento();
  pasta.writeBytes(QStringLiteral("tmp/333.jpg"), "333");

  EXPECT_TRUE(Gera_QrCode(janela));
  // Volumes 2 to 4 of the product; the other product's line between them is not its volume.
  EXPECT_EQ(codigosDaRequisicao(), (QStringList{"222", "333", "444"}));
  EXPECT_TRUE(javaRodou());
}

// The project's sample order: each product numbers its own volumes from 1. The second
// product's volumes are its own entries, never the first product's at the same position.
TEST_F(GeraQrCodeTest, DepartmentProductsNumberingTheirOwnVolumes) {
  preparaJavaQueGeraImagens();
  janela.comDepartamento = true;
  janela.eanpack = {QStringLiteral("1111111|A1|1/2"), QStringLiteral("1111111|A2|2/2"),
                    QStringLiteral("2222222|B1|1/3"), QStringLiteral("2222222|B2|2/3"),
                    QStringLiteral("2222222|B3|3/3")};
  janela.codigo1 = QStringLiteral("2222222");
  janela.max = QStringLiteral("3");
  janela.vol1 = janela.vol2 = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
  pasta.writeBytes(QStringLiteral("tmp/A1.jpg"), "A1");
  pasta.writeBytes(QStringLiteral("tmp/A2.jpg"), "A2");
  trabalho.imprime_qrcode = true;

  EXPECT_TRUE(Gera_QrCode(janela));
  EXPECT_EQ(codigosDaRequisicao(), (QStringList{"B1", "B2", "B3"}));
  for (const char* c : {"B1", "B2", "B3"})
    EXPECT_TRUE(files::fileExists(emTmp(c + QStringLiteral(".jpg"))));
  EXPECT_FALSE(faltam_qrcodes(janela, 1, 3));
}

TEST_F(GeraQrCodeTest, DepartmentBlankCodeAmongMissingPicturesIsWrittenEmpty) {
  preparaJavaQueGeraImagens();
  pedidoComDepartamento();
  janela.eanpack[3] = QStringLiteral("1234567||3/5");  // volume 3, between the missing 222 and 444
  trabalho.imprime_qrcode = true;

  EXPECT_TRUE(Gera_QrCode(janela));
  EXPECT_TRUE(trabalho.imprime_qrcode);
  EXPECT_EQ(codigosDaRequisicao(), (QStringList{"222", "", "444"}));
}

// Every code of the request that names a picture must have it: a carton whose code is printed
// never goes out without its QR code.
TEST_F(GeraQrCodeTest, EveryRequestedPictureDecides) {
  struct Caso {
    const char* porque;
    const char* corpo;  // what the stand-in does
    bool semDepartamento;
    bool produtoNoPedido;
    bool esperado;
  };
  const Caso casos[] = {
      {"every picture made", "for c in 111 222 333; do cp tmp/qr.xml tmp/$c.jpg; done", true, true,
       true},
      {"the first picture made, the later ones not", "cp tmp/qr.xml tmp/111.jpg", true, true,
       false},
      {"the program made nothing", "true", true, true, false},
      {"the program failed", "exit 3", true, true, false},
      {"a later picture only", "cp tmp/qr.xml tmp/333.jpg", true, true, false},
      // An empty request, "<qrcode>" and "</qrcode>": the program still runs; no page has a
      // code, so no picture is missing.
      {"no line of the product", "true", true, false, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.porque);
    preparaJava(QString::fromUtf8(c.corpo));
    preparaQrJar();
    pedidoSemDepartamento();
    if (!c.produtoNoPedido) janela.codigo1 = QStringLiteral("5555555");

    EXPECT_EQ(Gera_QrCode(janela), c.esperado);
    EXPECT_TRUE(javaRodou());
    if (!c.produtoNoPedido) {
      EXPECT_EQ(pasta.readBytes(QStringLiteral("tmp/qr.xml")), "<qrcode>\r\n</qrcode>\r\n");
    }
    QFile::remove(pastaJava + QStringLiteral("/java.args"));
  }
}

// A program that does not end (its own end is an hour off, past any wait of the test) is
// stopped when the wait ends, and the result is false.
TEST_F(GeraQrCodeTest, AProgramThatDoesNotEndIsStoppedAndTheResultIsFalse) {
  const QString pid = pastaExterna.filePath(QStringLiteral("pid"));
  // It even writes the picture first: a program that had to be stopped is not trusted.
  preparaJava(
      QStringLiteral("cp tmp/qr.xml tmp/111.jpg; echo $$ > '%1'; exec sleep 3600").arg(pid));
  preparaQrJar();
  pedidoSemDepartamento();

  EXPECT_FALSE(geraAteEscrever(pid));
  EXPECT_TRUE(mensagens.messages().empty());  // the carton label reports it

  QFile f(pid);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const pid_t processo = static_cast<pid_t>(f.readAll().trimmed().toInt());
  ASSERT_GT(processo, 0);
  errno = 0;
  EXPECT_EQ(::kill(processo, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

TEST_F(GeraQrCodeTest, TheRequestIsExactlyTheAgreedFormat) {
  ASSERT_TRUE(grava_requisicao({QStringLiteral("123"), QString()}));
  const QByteArray destino = (pasta.path() + QStringLiteral("/tmp/")).toUtf8();
  // Windows-1252 without mark or declaration, CR LF after every line, three blanks before the
  // inner lines; a blank code is an empty element.
  EXPECT_EQ(pasta.readBytes(QStringLiteral("tmp/qr.xml")),
            "<qrcode>\r\n"
            "<pack>\r\n"
            "   <codigo>123</codigo>\r\n"
            "   <destino>" +
                destino +
                "</destino>\r\n"
                "</pack>\r\n"
                "<pack>\r\n"
                "   <codigo></codigo>\r\n"
                "   <destino>" +
                destino +
                "</destino>\r\n"
                "</pack>\r\n"
                "</qrcode>\r\n");
}

TEST_F(GeraQrCodeTest, TheDestinationDoublesBackslashesAndKeepsEverythingElse) {
  files::setProgramFolder(QStringLiteral("/opt/Etiquetas Lojas\\Ação"));
  const QString destino = destino_requisicao();
  const QByteArray linha = text::toCp1252(linhas_requisicao({QStringLiteral("1")}).at(3));
  files::setProgramFolder(pasta.path());
  EXPECT_EQ(destino, QStringLiteral("/opt/Etiquetas Lojas\\\\Ação/tmp/"));
  EXPECT_EQ(linha, QByteArray("   <destino>/opt/Etiquetas Lojas\\\\A\xe7\xe3o/tmp/</destino>"));
}

TEST_F(GeraQrCodeTest, CodesThatCouldLeaveTmpOrBreakTheRequestNameNoPicture) {
  struct Caso {
    QString codigo;
    bool valido;
  };
  const Caso casos[] = {
      {QStringLiteral("17890000000031"), true},
      {QStringLiteral("PACK-01_A €"), true},  // any text Windows-1252 holds
      {QStringLiteral("../../etc/x"), false},
      {QStringLiteral("a/b"), false},
      {QStringLiteral("a\\b"), false},
      {QStringLiteral(".."), false},
      {QStringLiteral("."), false},
      {QStringLiteral("x</codigo><destino>/tmp/</destino><codigo>y"), false},
      {QStringLiteral("a&b"), false},
      {QStringLiteral("a\tb"), false},
      {QStringLiteral("a\u007Fb"), false},  // DEL, a control byte like the others
      {QStringLiteral("包"), false},        // would be written as "?"
      {QString(), false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo.toStdString());
    EXPECT_EQ(codigo_tem_imagem(c.codigo), c.valido);
    EXPECT_EQ(imagem_qrcode(c.codigo).isEmpty(), !c.valido);
    if (c.valido) {
      EXPECT_EQ(imagem_qrcode(c.codigo), emTmp(c.codigo + QStringLiteral(".jpg")));
    }
    const QStringList linhas = linhas_requisicao({c.codigo});
    // Left out of the request, except the blank code, which stays an empty element.
    EXPECT_EQ(linhas.size(), c.valido || c.codigo.isEmpty() ? 6 : 2);
  }
}

// Whatever the QR program started is stopped with it when the wait ends, whether it ended by
// itself or had to be stopped; it runs under a UTF-8 locale, so it needs no second run.
TEST_F(GeraQrCodeTest, NothingTheProgramStartedRunsOnAfterTheWait) {
  const QString locale = pastaExterna.filePath(QStringLiteral("locale"));
  const struct {
    const char* porque;
    QString corpo;
    int esperaMs;
    bool esperado;
  } casos[] = {
      {"it ended by itself", "for c in 111 222 333; do cp tmp/qr.xml tmp/$c.jpg; done; true",
       kEsperaQrcodePadraoMs, true},
      {"it was stopped", QStringLiteral("exec sleep 3600"), 0, false},  // the wait grows
  };
  const QString filho = pastaExterna.filePath(QStringLiteral("filho"));
  for (const auto& c : casos) {
    SCOPED_TRACE(c.porque);
    // A child of its own that would write a picture after the wait; its pid in `filho`.
    preparaJava(QStringLiteral("echo \"$LC_ALL\" > '%1'\n"
                               "(sleep 3600; echo tarde > tmp/TARDE.jpg) &\necho $! > '%2'\n")
                    .arg(locale, filho) +
                c.corpo);
    preparaQrJar();
    pedidoSemDepartamento();
    espera_qrcode_ms = c.esperaMs;

    EXPECT_EQ(c.esperaMs > 0 ? Gera_QrCode(janela) : geraAteEscrever(filho), c.esperado);
    QFile pid(filho);
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    const qint64 processo = pid.readAll().trimmed().toLongLong();
    ASSERT_GT(processo, 0);
    EXPECT_TRUE(testtools::processStopped(processo));
    if (!testtools::processStopped(processo)) ::kill(static_cast<pid_t>(processo), SIGKILL);
    QFile f(locale);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().trimmed(), "C.UTF-8");
  }
}

// The program folder's path as XML text: the request stays well-formed and names the real
// folder, whatever letters the path holds.
TEST_F(GeraQrCodeTest, TheDestinationIsWrittenAsXmlText) {
  const struct {
    QString pasta;
    QByteArray destino;  // as the request's bytes hold it
  } casos[] = {
      {QStringLiteral("/opt/P&D"), "/opt/P&amp;D/tmp/"},
      {QStringLiteral("/opt/<loja>"), "/opt/&lt;loja&gt;/tmp/"},
      {QStringLiteral("/opt/a]]>b"), "/opt/a]]&gt;b/tmp/"},
      {QStringLiteral("/opt/Ação é"), "/opt/A\xe7\xe3o \xe9/tmp/"},  // Windows-1252 as it is
      {QStringLiteral("/opt/Этикетки ж"),
       "/opt/&#1069;&#1090;&#1080;&#1082;&#1077;&#1090;&#1082;&#1080; &#1078;/tmp/"},
      {QStringLiteral("/opt/𝄞"), "/opt/&#119070;/tmp/"},  // beyond 16 bits: one reference
      {QStringLiteral("/opt/a&amp;b"), "/opt/a&amp;amp;b/tmp/"},
      // Found by the request's fuzz target: a line end or tab written as it is would be read
      // back as "\n", another folder.
      {QStringLiteral("/opt/Etiquetas\r\n"), "/opt/Etiquetas&#13;&#10;/tmp/"},
      {QStringLiteral("/opt/a\tb"), "/opt/a&#9;b/tmp/"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.pasta.toStdString());
    files::setProgramFolder(c.pasta);
    const QByteArray linha = text::toCp1252(linhas_requisicao({QStringLiteral("1")}).at(3));
    files::setProgramFolder(pasta.path());
    EXPECT_EQ(linha, "   <destino>" + c.destino + "</destino>");
  }
}

TEST_F(GeraQrCodeTest, CodesTooLongForAPictureNameAreLeftOut) {
  const struct {
    QString codigo;
    bool valido;
  } casos[] = {
      {QString(251, u'7'), true},  // "<code>.jpg": 255 bytes
      {QString(252, u'7'), false},
      {QString(125, u'é') + u'x', true},  // 251 bytes in the system's names
      {QString(126, u'é'), false},
      {QString(3 << 20, u'7'), false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo.size());
    EXPECT_EQ(codigo_tem_imagem(c.codigo), c.valido);
    EXPECT_EQ(linhas_requisicao({c.codigo}).size(), c.valido ? 6 : 2);
  }
}

}  // namespace
