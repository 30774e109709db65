// The print button on real paper: the operator chooses the private cups-pdf queue in the
// printer list and presses the button; the PDF that Qt sent (kept by the scheduler) has the
// label pages, and what came out of the queue reads back with zbarimg to each size's EAN or
// each carton volume's pack code. Cartons run the real QR program with the installed java.

#include "tests/app/impressao_fixture.h"

#include "labels/module1.h"
#include "labels/print_job_state.h"
#include "platform/printers.h"
#include "platform/profile.h"

#include "tests/support/pedido_gerado.h"
#include "tests/support/tools.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <optional>

namespace {

// Dots per inch of the pages read back: a module of the narrowest symbol is several dots.
constexpr int kDpi = 600;
// Twips to PDF points.
constexpr double kPtPorTwip = 1.0 / 20;

class Papel : public ImpressaoTeste {
 protected:
  void SetUp() override {
    ImpressaoTeste::SetUp();
    fila_ = testtools::cupsQueue();
    if (fila_.isEmpty()) GTEST_SKIP();
    printers::installBackend(std::make_unique<SystemPrinterBackend>());
    ASSERT_TRUE(printers::installed().contains(fila_)) << "the queue is not among the printers";
    prepara_pasta();
  }

  // The real QR program in the program folder, run with the installed java.
  void usa_programa_qr() {
    QFile::remove(pasta_.file("Qr.jar"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QR_JAR), pasta_.file("Qr.jar")));
    const QString java = QStandardPaths::findExecutable(QStringLiteral("java"));
    ASSERT_FALSE(java.isEmpty()) << "java is not installed; run scripts/setup.sh";
    const QString pastaJava = QFileInfo(QFileInfo(java).canonicalFilePath()).path();
    ASSERT_TRUE(profile::writeString("Impressora", "Java", pastaJava, pasta_.file(kArquivoIni)));
  }

  // Loads the order, chooses the queue in the printer list and names the job's document.
  void abre_na_fila(const QString& tipo, const QString& numero, const char* trabalho) {
    abre();
    carrega(numero, tipo);
    c().CMBPRINTER->setCurrentText(fila_);
    ASSERT_EQ(c().CMBPRINTER->currentText(), fila_);
    documento_ = QStringLiteral("etiquetas-e2e-%1-%2-%3")
                     .arg(QString::fromLatin1(trabalho))
                     .arg(QCoreApplication::applicationPid())
                     .arg(QDateTime::currentMSecsSinceEpoch());
    printers::device(static_cast<int>(printers::installed().indexOf(fila_)))
        ->setDocumentName(documento_);
    mensagens_.clear();
  }

  // Prints and waits for the queue. Each page is read back in two parts, left and right of
  // the second column's margin (the whole page when that is 0): the codes of each label, in
  // print order, as zbarimg reads them.
  QStringList imprime_e_le(const QSizeF& paginaTwips, int paginas, double coluna2Mm) {
    imprime();
    EXPECT_TRUE(mensagens_.messages().empty()) << mensagens_.texts().join('|').toStdString();
    const auto trabalho = testtools::waitForCupsJob(documento_);
    if (!trabalho) return {};
    const auto tamanhos = testtools::pdfPageSizesPt(trabalho->keptPdf);
    EXPECT_EQ(tamanhos.size(), static_cast<size_t>(paginas));
    for (const QSizeF& t : tamanhos) {
      EXPECT_NEAR(t.width(), paginaTwips.width() * kPtPorTwip, 0.01);
      EXPECT_NEAR(t.height(), paginaTwips.height() * kPtPorTwip, 0.01);
    }
    QStringList lidos;
    for (int pagina = 1; pagina <= paginas; ++pagina) {
      const QImage imagem = testtools::renderPdfPage(trabalho->outputPdf, pagina, kDpi);
      EXPECT_FALSE(imagem.isNull()) << "page " << pagina;
      const int corte = static_cast<int>(coluna2Mm / 25.4 * kDpi);
      std::vector<QImage> partes{imagem};
      if (corte > 0) {
        partes = {imagem.copy(0, 0, corte, imagem.height()),
                  imagem.copy(corte, 0, imagem.width() - corte, imagem.height())};
      }
      for (const QImage& parte : partes) {
        const QStringList codigos = testtools::decodeBarcodes(parte, 1);
        if (!codigos.isEmpty()) lidos << codigos.join(',');
      }
    }
    return lidos;
  }

  static QStringList ean(const QStringList& codigos) {
    QStringList lidos;
    for (const QString& c : codigos) lidos << QStringLiteral("EAN-13:") + c;
    return lidos;
  }

  QString fila_;
  QString documento_;
};

void quantidades(Controles& c, const QStringList& valores) {
  for (int j = 0; j < kCelulasGrade; ++j) c.txtnumero[j]->setText(valores.value(j));
}

TEST_F(Papel, FrenteDeCaixa) {
  abre_na_fila(kTipoFrenteCaixa, kPedido, "frente");
  quantidades(c(), {"1", "2"});
  const QString e33 = ean13("789123403310"), e34 = ean13("789123403410");
  EXPECT_EQ(imprime_e_le(QSizeF(9000, 2660), 2, kFrenteCol2), ean({e33, e34, e34}));
  EXPECT_TRUE(impressora_padrao_atual());
}

TEST_F(Papel, Oculta) {
  abre_na_fila(kTipoOculta, kPedido, "oculta");
  escolhe(c().cmb_referencia, 1);  // SANDALIA TIRAS COURO
  quantidades(c(), {"", "1", "1"});
  const QString e36 = ean13("789987636001"), e37 = ean13("789987637001");
  EXPECT_EQ(imprime_e_le(QSizeF(9000, 1200), 2, kOcultaCol2), ean({e36, e36, e37, e37}));
}

TEST_F(Papel, CorrugadoComOProgramaQr) {
  usa_programa_qr();
  const QString resto = QStringLiteral(";TENIS BRASIL IND;BRANCO;TENIS CASUAL LONA;");
  escreve_pedido_na_pasta(
      "PEDIDO 88 CORRUGADO.txt",
      {"LOJA MARBETA 22 - PEDIDO 88 - CORRUGADO",
       "QTDE;ITEM;MASTER;FORNECEDOR;COR;DESCRICAO;EAN;PRE PACK;GRADE 1;GRADE 2;TOTAL;SEMANA;"
       "DESTINO;VOLUME",
       "15;1;3456789000" + resto + "7895550000111;17895550000118;P M G;5 7 3;15;25/1;LOJA 022;1/3",
       "15;2;3456789000" + resto + "7895550000128;17895550000118;P M G;5 7 3;15;25/1;LOJA 022;2/3",
       "15;3;3456789000" + resto +
           "7895550000135;17895550000118;P M G;5 7 3;15;25/1;LOJA 022;3/3"});
  abre_na_fila(kTipoCorrugado, "88", "corrugado");
  ASSERT_EQ(c().cmb_vol2->currentText(), "3");
  // One page per volume, each with the QR code of its own pack code.
  EXPECT_EQ(
      imprime_e_le(QSizeF(9000, 9000), 3, 0),
      (QStringList{"QR-Code:7895550000111", "QR-Code:7895550000128", "QR-Code:7895550000135"}));
  EXPECT_TRUE(impressora_padrao_atual());
}

TEST_F(Papel, Tag) {
  abre_na_fila(kTipoTag, kPedido, "tag");
  escolhe(c().cmb_referencia, 1);  // SANDALIA TIRAS COURO
  c().cmbcabedal->setCurrentIndex(0);
  c().cmbforro->setCurrentIndex(1);
  c().cmbsola->setCurrentIndex(2);
  quantidades(c(), {"1", "1"});
  const QString e35 = ean13("789987635001"), e36 = ean13("789987636001");
  EXPECT_EQ(imprime_e_le(QSizeF(12000, kAlturaTagTwips), 2, kTagCol2), ean({e35, e35, e36, e36}));
}

// A job of real size: 504 box-front labels of one priced product (14 sizes of 36 pairs),
// two across, 252 pages; a page at the start, in the middle and at the end reads back to the
// sizes the labels of those places belong to.
TEST_F(Papel, FrenteDeCaixaDeQuinhentasEQuatroEtiquetas) {
  escreve_pedido_na_pasta("PEDIDO 990002 FRENTE.txt", pedido_gerado::pedido(2));
  abre_na_fila(kTipoFrenteCaixa, "990002", "grande");
  escolhe(c().cmb_referencia, 1);  // the priced product
  ASSERT_EQ(c().txtpreco->text(), "199,90");
  quantidades(c(), QStringList(pedido_gerado::kTamanhos, QStringLiteral("36")));
  imprime();
  EXPECT_TRUE(mensagens_.messages().empty()) << mensagens_.texts().join('|').toStdString();
  const auto trabalho = testtools::waitForCupsJob(documento_);
  ASSERT_TRUE(trabalho);
  const auto tamanhos = testtools::pdfPageSizesPt(trabalho->keptPdf);
  ASSERT_EQ(tamanhos.size(), 252u);
  // cups-pdf writes a job this long for a while after its file appears.
  QElapsedTimer espera;
  espera.start();
  while (testtools::pdfPageSizesPt(trabalho->outputPdf).size() != 252u && espera.elapsed() < 120000)
    QThread::msleep(500);
  EXPECT_NEAR(tamanhos.back().width(), 9000 * kPtPorTwip, 0.01);
  EXPECT_NEAR(tamanhos.back().height(), 2660 * kPtPorTwip, 0.01);
  // Label k (from 0) is on page k / 2 + 1 and belongs to size k / 36.
  const auto ean_do_tamanho = [](int tamanho) {
    return QStringLiteral("EAN-13:") + ean13(pedido_gerado::linha(1, tamanho).section(u';', 5, 5));
  };
  const int corte = static_cast<int>(kFrenteCol2 / 25.4 * kDpi);
  for (const int pagina : {1, 126, 252}) {
    SCOPED_TRACE(pagina);
    const QImage imagem = testtools::renderPdfPage(trabalho->outputPdf, pagina, kDpi);
    ASSERT_FALSE(imagem.isNull());
    const int primeira = (pagina - 1) * 2;
    EXPECT_EQ(testtools::decodeBarcodes(imagem.copy(0, 0, corte, imagem.height()), 1),
              QStringList{ean_do_tamanho(primeira / 36)});
    EXPECT_EQ(testtools::decodeBarcodes(
                  imagem.copy(corte, 0, imagem.width() - corte, imagem.height()), 1),
              QStringList{ean_do_tamanho((primeira + 1) / 36)});
  }
  EXPECT_TRUE(impressora_padrao_atual());
}

}  // namespace
