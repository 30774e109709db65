// Gera_QrCode with the real QR program: the request it writes is read by Qr.jar, started by
// the system's Java runtime in the program folder, and every picture is read back by zbarimg.

#include "pack_tag_fixture.h"

#include "pack_tag/gera_qrcode.h"

#include "labels/print_job_state.h"
#include "platform/files.h"
#include "tests/support/tools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

namespace {

class QrJarTest : public PackTagTest {
 protected:
  // The system's Java runtime in lbljava, and Qr.jar in `programa`.
  void usaProgramaQr(const QString& programa) {
    const QString java = testtools::findTool(QStringLiteral("java"));
    ASSERT_FALSE(java.isEmpty()) << "no Java runtime on PATH; run scripts/setup.sh";
    ASSERT_TRUE(QDir().mkpath(programa + QStringLiteral("/tmp")));
    QFile::remove(programa + QStringLiteral("/Qr.jar"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QR_JAR), programa + QStringLiteral("/Qr.jar")))
        << "no jar at " << QR_JAR;
    janela.java = QFileInfo(java).absolutePath();
  }
};

TEST_F(QrJarTest, TheRealProgramMakesOnePictureOfEachPackCode) {
  const QString java = testtools::findTool(QStringLiteral("java"));
  ASSERT_FALSE(java.isEmpty()) << "no Java runtime on PATH; run scripts/setup.sh";
  ASSERT_TRUE(QFile::copy(QStringLiteral(QR_JAR), pasta.file(QStringLiteral("Qr.jar"))))
      << "no jar at " << QR_JAR;
  janela.java = QFileInfo(java).absolutePath();

  // An order without the department column: the product's lines, one of another product.
  janela.codigo1 = QStringLiteral("1234567");
  janela.eanpack = {
      QStringLiteral("1234567|17890000000031|1/3"), QStringLiteral("7654321|27890000000099|1/1"),
      QStringLiteral("1234567|PACK-0002|2/3"), QStringLiteral("1234567|17890000000055|3/3")};
  pasta.writeBytes(QStringLiteral("tmp/antiga.jpg"), "velha");

  ASSERT_TRUE(Gera_QrCode(janela)) << mensagens.texts().join(u'\n').toStdString();
  EXPECT_TRUE(mensagens.messages().empty());

  for (const char* codigo : {"17890000000031", "PACK-0002", "17890000000055"}) {
    SCOPED_TRACE(codigo);
    const QString imagem = emTmp(QString::fromLatin1(codigo) + QStringLiteral(".jpg"));
    ASSERT_TRUE(files::fileExists(imagem));
    EXPECT_EQ(testtools::decodeBarcodesInFile(imagem),
              QStringList{QStringLiteral("QR-Code:") + QString::fromLatin1(codigo)});
  }
  EXPECT_FALSE(files::fileExists(emTmp(QStringLiteral("27890000000099.jpg"))));
  EXPECT_FALSE(files::fileExists(emTmp(QStringLiteral("antiga.jpg"))));
}

// The program folder's path is written as XML text: "&" and "<" escaped, a letter outside
// Windows-1252 as a character reference. The QR program reads back the real folder.
TEST_F(QrJarTest, AnyProgramFolderGetsItsPictures) {
  for (const QString& nome : {QStringLiteral("Etiquetas P&D"), QStringLiteral("Etiquetas <loja 1>"),
                              QStringLiteral("Etiquetas São Paulo é"), QStringLiteral("Этикетки ж"),
                              QStringLiteral("a&amp;b &#1078; ]]>")}) {
    SCOPED_TRACE(nome.toStdString());
    const QString programa = pasta.file(nome);
    usaProgramaQr(programa);
    files::setProgramFolder(programa);
    janela.codigo1 = QStringLiteral("1234567");
    janela.eanpack = {QStringLiteral("1234567|PACK-0001|1/1")};
    const bool feito = Gera_QrCode(janela);
    files::setProgramFolder(pasta.path());
    EXPECT_TRUE(feito) << mensagens.texts().join(u'\n').toStdString();
    const QString imagem = programa + QStringLiteral("/tmp/PACK-0001.jpg");
    ASSERT_TRUE(files::fileExists(imagem));
    EXPECT_EQ(testtools::decodeBarcodesInFile(imagem), QStringList{"QR-Code:PACK-0001"});
  }
}

// Under the C locale the QR program is started with the locale it needs, in a process group
// of its own: when the wait ends, nothing of it runs on and no picture comes after.
TEST_F(QrJarTest, StoppedAtItsWaitUnderTheCLocaleNothingRunsOn) {
  usaProgramaQr(pasta.path());
  const QByteArray lang = qgetenv("LANG"), lcAll = qgetenv("LC_ALL");
  qputenv("LANG", "C");
  qputenv("LC_ALL", "C");
  janela.codigo1 = QStringLiteral("1234567");
  for (int v = 1; v <= 3000; ++v)
    janela.eanpack << QStringLiteral("1234567|PACK-%1-ÇÃ|%1/3000").arg(v);
  espera_qrcode_ms = 1500;
  Gera_QrCode(janela);
  lang.isNull() ? qunsetenv("LANG") : qputenv("LANG", lang);
  lcAll.isNull() ? qunsetenv("LC_ALL") : qputenv("LC_ALL", lcAll);

  // Every process working in the program folder is stopped: none can write a picture later.
  const QString programa = QDir(pasta.path()).canonicalPath();
  for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    if (pid.toInt() <= 0) continue;
    const QString pastaAtual = QFileInfo(QStringLiteral("/proc/%1/cwd").arg(pid)).symLinkTarget();
    if (pastaAtual != programa) continue;
    EXPECT_TRUE(testtools::processStopped(pid.toLongLong()))
        << "process " << pid.toStdString() << " still runs";
  }
}

}  // namespace
