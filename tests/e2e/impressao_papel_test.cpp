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
    ASSERT_TRUE(printers::lastRead().names.contains(fila_))
        << "the queue is not among the printers";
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
    printers::device(static_cast<int>(printers::lastRead().names.indexOf(fila_)))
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
    // What came out of the queue has the same pages: the scheduler gave the driver the page
    // the job named, not one a point short.
    const auto saidas = testtools::pdfPageSizesPt(trabalho->outputPdf);
    EXPECT_EQ(saidas.size(), static_cast<size_t>(paginas));
    for (const QSizeF& t : saidas) {
      EXPECT_NEAR(t.width(), paginaTwips.width() * kPtPorTwip, 0.01) << "out of the queue";
      EXPECT_NEAR(t.height(), paginaTwips.height() * kPtPorTwip, 0.01) << "out of the queue";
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
  escreve_pedido_88({"7895550000111", "7895550000128", "7895550000135"});
  abre_na_fila(kTipoCorrugado, "88", "corrugado");
  ASSERT_EQ(c().cmb_vol2->currentText(), "3");
  // One page per volume, each with the QR code of its own pack code.
  EXPECT_EQ(
      imprime_e_le(QSizeF(9000, 9000), 3, 0),
      (QStringList{"QR-Code:7895550000111", "QR-Code:7895550000128", "QR-Code:7895550000135"}));
  EXPECT_TRUE(impressora_padrao_atual());
}

// The sample order with the DEPARTAMENTO mark: each product numbers its own volumes from 1,
// and every page's QR code reads back as that product's pack code, the one its page prints.
TEST_F(Papel, CorrugadoDoPedidoComDepartamento) {
  usa_programa_qr();
  const struct {
    int produto;
    const char* trabalho;
    QString codigo;
    int volumes;
  } produtos[] = {{0, "departamento-1", "7891234033108", 3},
                  {1, "departamento-2", "7899876350012", 2}};
  for (const auto& produto : produtos) {
    SCOPED_TRACE(produto.trabalho);
    abre_na_fila(kTipoCorrugado, kPedido, produto.trabalho);
    escolhe(c().cmb_referencia1, produto.produto);
    c().cmb_vol1->setCurrentIndex(0);
    c().cmb_vol2->setCurrentIndex(c().cmb_vol2->count() - 1);
    mensagens_.clear();
    EXPECT_EQ(imprime_e_le(QSizeF(9000, 9000), produto.volumes, 0),
              QStringList(produto.volumes, "QR-Code:" + produto.codigo));
  }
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

// What reaches paper stays on its label: one job of each kind on the queue, each page of what
// came out rendered at 300 dpi, and no ink left of the first column's label, between the two
// labels or right of the second one. The rows where the layouts' own fixed positions put ink
// past the label whatever the font are left out, each with its reason. Cartons and hang tags
// are one piece across the page: nothing may touch the page's right edge.
class TintaNaEtiqueta : public Papel {
 protected:
  static constexpr int kDpiTinta = 300;

  struct Faixa {
    double de, ate;  // mm
  };

  // Dark pixels of a page outside the labels' x ranges, leaving out the rows of `semConferir`.
  static int tinta_fora(const QImage& pagina, const std::vector<Faixa>& etiquetas,
                        const std::vector<Faixa>& semConferir = {}) {
    const double pxPorMm = kDpiTinta / 25.4;
    auto dentro = [](double mm, const std::vector<Faixa>& faixas) {
      for (const Faixa& f : faixas) {
        if (mm >= f.de && mm <= f.ate) return true;
      }
      return false;
    };
    int fora = 0;
    for (int y = 0; y < pagina.height(); ++y) {
      if (dentro((y + 0.5) / pxPorMm, semConferir)) continue;
      for (int x = 0; x < pagina.width(); ++x) {
        if (qGray(pagina.pixel(x, y)) <= 128 && !dentro((x + 0.5) / pxPorMm, etiquetas)) ++fora;
      }
    }
    return fora;
  }

  // Prints, waits for the queue and renders each page that came out.
  std::vector<QImage> paginas_impressas(int paginas) {
    imprime();
    EXPECT_TRUE(mensagens_.messages().empty()) << mensagens_.texts().join('|').toStdString();
    const auto trabalho = testtools::waitForCupsJob(documento_);
    if (!trabalho) return {};
    std::vector<QImage> imagens;
    for (int pagina = 1; pagina <= paginas; ++pagina) {
      imagens.push_back(testtools::renderPdfPage(trabalho->outputPdf, pagina, kDpiTinta));
      EXPECT_FALSE(imagens.back().isNull()) << "page " << pagina;
    }
    return imagens;
  }
};

TEST_F(TintaNaEtiqueta, FrenteDeCaixaComCabecalho) {
  abre_na_fila(kTipoFrenteCaixa, kPedido, "tinta-frente");
  c().Frame2->show();
  quantidades(c(), {"1"});
  const std::vector<Faixa> etiquetas{{kFrenteCol1, kFrenteCol1 + 40},
                                     {kFrenteCol2, kFrenteCol2 + 40}};
  for (const QImage& pagina : paginas_impressas(2)) EXPECT_EQ(tinta_fora(pagina, etiquetas), 0);
}

TEST_F(TintaNaEtiqueta, OcultaComCabecalho) {
  abre_na_fila(kTipoOculta, kPedido, "tinta-oculta");
  c().Frame2->show();
  quantidades(c(), {"1"});
  const std::vector<Faixa> etiquetas{{kOcultaCol1, kOcultaCol1 + 40},
                                     {kOcultaCol2, kOcultaCol2 + 40}};
  const auto paginas = paginas_impressas(2);
  ASSERT_EQ(paginas.size(), 2u);
  EXPECT_EQ(tinta_fora(paginas[0], etiquetas), 0) << "header";
  // Left out: the reference's row (Calibri 20 bold 28 mm into a label whose origin is 2.3 or
  // 5 mm in: three digits need 10.7 mm) and, in the right column, the bars (the picture
  // starts 5 + 9.3 mm in and at the built-in factor its bars take 26.8 of its 35 mm).
  EXPECT_EQ(
      tinta_fora(paginas[1], etiquetas,
                 {{kOcultaTopo - 1, kOcultaTopo + 7.5}, {kOcultaTopo + 9.8, kOcultaTopo + 18.2}}),
      0)
      << "labels";
}

TEST_F(TintaNaEtiqueta, Acessorio) {
  abre_na_fila(kTipoAcessorio, kPedido, "tinta-acessorio");
  c().TXTPARES->setText("2");
  const std::vector<Faixa> etiquetas{{kOcultaCol1, kOcultaCol1 + 40},
                                     {kOcultaCol2, kOcultaCol2 + 40}};
  // Left out: the price's row. Its Calibri 12 cents are placed by their width at 5 pt, so
  // they end past the label in both columns, and in the right one the reais too.
  for (const QImage& pagina : paginas_impressas(1))
    EXPECT_EQ(tinta_fora(pagina, etiquetas, {{kOcultaTopo - 1.1, kOcultaTopo + 7.5}}), 0);
}

TEST_F(TintaNaEtiqueta, TagNaoPassaDaBordaDaPagina) {
  abre_na_fila(kTipoTag, kPedido, "tinta-tag");
  escolhe(c().cmb_referencia, 1);
  quantidades(c(), {"1"});
  const double tagMm = 12000 / 1440.0 * 25.4;
  for (const QImage& pagina : paginas_impressas(1))
    EXPECT_EQ(tinta_fora(pagina, {{0, tagMm - 0.5}}), 0);
}

TEST_F(TintaNaEtiqueta, CorrugadoNaoPassaDaBordaDaPagina) {
  abre_na_fila(kTipoCorrugado, "1400050832", "tinta-corrugado");
  c().cmb_vol2->setCurrentText("1");
  const double cartonMm = 9000 / 1440.0 * 25.4;
  for (const QImage& pagina : paginas_impressas(1))
    EXPECT_EQ(tinta_fora(pagina, {{0, cartonMm - 0.5}}), 0);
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
