// The earlier carton label on the real Qt device with the fonts the set-up installs: the QR
// pictures made by the real QR program, two pages written to a PDF, and each page's QR code
// read back by zbarimg as the pack code printed on that page.

#include "superseded/v0901_novo_etipack.h"

#include "tests/pack_tag/pack_tag_fixture.h"
#include "tests/superseded/pagina_corrugado.h"
#include "tests/support/tools.h"

#include "labels/print_job_state.h"
#include "platform/printers.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using pagina_corrugado::UmPdf;

class V0901PapelTest : public PackTagTest {};

TEST_F(V0901PapelTest, EveryPagesQrCodeReadsAsThePackCodePrintedOnIt) {
  const QString java = testtools::findTool(QStringLiteral("java"));
  ASSERT_FALSE(java.isEmpty()) << "no Java runtime on PATH; run scripts/setup.sh";
  ASSERT_TRUE(QFile::copy(QStringLiteral(QR_JAR), pasta.file(QStringLiteral("Qr.jar"))))
      << "no jar at " << QR_JAR;
  janela.java = QFileInfo(java).absolutePath();

  QTemporaryDir dir;
  const QString pdf = dir.filePath("caixas.pdf");
  printers::installBackend(std::make_unique<UmPdf>(pdf));
  trabalho.margem_pack_x = trabalho.margem_pack_y = 3;
  PrinterDevice& p = printers::current();
  p.setPaperSize(kPaperUserDefined);
  p.setWidthTwips(9000);
  p.setHeightTwips(9000);

  // An order without the department column, a line of another product between the two.
  janela.destino1 = QStringLiteral("LOJA 0457");
  janela.arquivo = QStringLiteral("4500123");
  janela.semana1 = QStringLiteral("12/B");
  janela.campanha = QStringLiteral("PROMOCAO DE VERAO");
  janela.fornecedor1 = QStringLiteral("CALCADOS EXEMPLO");
  janela.codigo1 = QStringLiteral("1234567");
  janela.descricao1 = QStringLiteral("TENIS CASUAL");
  janela.grade1 = QStringLiteral("33/34/35");
  janela.grade2 = QStringLiteral("1/2/1");
  janela.max = QStringLiteral("2");
  janela.eanpack = {QStringLiteral("1234567|17890000000031|1/2"),
                    QStringLiteral("7654321|27890000000099|1/1"),
                    QStringLiteral("1234567|PACK-0002|2/2")};

  QString letra = QStringLiteral("Z"), cd, codigo, cor = QStringLiteral("PRETO"),
          total = QStringLiteral("24");
  V0901Novo_EtiPack(janela, letra, cd, janela.arquivo, janela.codigo1, janela.fornecedor1,
                    janela.descricao1, cor, codigo, janela.grade1, janela.grade2, total, 1, 2,
                    janela.semana1);
  p.endDoc();
  EXPECT_TRUE(mensagens.messages().empty()) << mensagens.texts().join(u'|').toStdString();

  const auto tamanhos = testtools::pdfPageSizesPt(pdf);
  ASSERT_EQ(tamanhos.size(), 2u) << "the new page after the last volume feeds no blank label";
  const char* codigos[] = {"17890000000031", "PACK-0002"};
  const QString texto = testtools::pdfText(pdf);
  for (int pagina = 1; pagina <= 2; ++pagina) {
    SCOPED_TRACE("page " + std::to_string(pagina));
    EXPECT_NEAR(tamanhos[pagina - 1].width(), 9000 / 20.0, 0.01);
    const QImage imagem = testtools::renderPdfPage(pdf, pagina, 300);
    ASSERT_FALSE(imagem.isNull());
    const QString esperado = QString::fromLatin1(codigos[pagina - 1]);
    EXPECT_EQ(testtools::decodeBarcodes(imagem, 1), QStringList{"QR-Code:" + esperado});
    EXPECT_TRUE(texto.contains(esperado));
  }
}

}  // namespace
