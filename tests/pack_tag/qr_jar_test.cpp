// Gera_QrCode with the real QR program: the request it writes is read by Qr.jar, started by
// the system's Java runtime in the program folder, and every picture is read back by zbarimg.

#include "pack_tag_fixture.h"

#include "pack_tag/gera_qrcode.h"

#include "labels/print_job_state.h"
#include "platform/files.h"
#include "tests/support/tools.h"

#include <QFile>
#include <QFileInfo>

namespace {

class QrJarTest : public PackTagTest {};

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

}  // namespace
