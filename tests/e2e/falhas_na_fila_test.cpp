// A print that cannot happen, on a real scheduler: the operator's print button (clicked, or
// Enter on it) and the calibration windows' test button, with the private scheduler of the
// test command started afresh for each case in this test's build folder, whose queues the case
// deletes, rejects or pauses, or which it stops while the window is open. Each case reads the
// one message the operator gets and the jobs of every queue.

#include "tests/app/impressao_fixture.h"

#include "app/liga_impressoes_teste.h"
#include "labels/print_job_state.h"
#include "platform/forms.h"
#include "platform/printers.h"

#include "tests/support/tools.h"

#include <QDir>
#include <QProcess>
#include <QPushButton>

#include <map>

namespace {

const QString kPdf = QStringLiteral("etiquetas-pdf");
const QString kRaw = QStringLiteral("etiquetas-raw");

class FalhaNaFila : public ImpressaoTeste {
 protected:
  void SetUp() override {
    ImpressaoTeste::SetUp();
    // Run where the test command runs its scheduler; skipped (or failed) as those tests are.
    if (testtools::cupsQueue().isEmpty()) GTEST_SKIP();
    servidorAntes_ = qgetenv("CUPS_SERVER");
    ASSERT_TRUE(agenda({"start", pasta()}));
    qputenv("CUPS_SERVER", QDir(pasta()).filePath("cups.sock").toLocal8Bit());
    iniciado_ = true;
    prepara_pasta();
    printers::installBackend(std::make_unique<SystemPrinterBackend>());
  }

  void TearDown() override {
    janela_.reset();
    if (iniciado_) {
      agenda({"stop", pasta()});
      qputenv("CUPS_SERVER", servidorAntes_);
    }
    ImpressaoTeste::TearDown();
  }

  static QString pasta() { return QStringLiteral(CUPS_FALHAS_DIR); }

  // The test command's scheduler script with these arguments; true when it succeeded.
  static bool agenda(const QStringList& argumentos) {
    QProcess p;
    // The scheduler it starts keeps its output: the script's goes to a file, not a pipe.
    p.setStandardOutputFile(pasta() + QStringLiteral(".log"), QIODevice::Append);
    p.setStandardErrorFile(pasta() + QStringLiteral(".log"), QIODevice::Append);
    p.start(QStringLiteral("bash"), QStringList{QStringLiteral(CUPS_SCRIPT)} + argumentos);
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }
  static void fila(const char* acao, const QString& nome) {
    ASSERT_TRUE(agenda({"queue", pasta(), QString::fromLatin1(acao), nome})) << acao;
  }

  // The jobs of each queue, every state included, as the scheduler lists them.
  static std::map<QString, int> trabalhos() {
    std::map<QString, int> contagem{{kPdf, 0}, {kRaw, 0}};
    const auto saida = testtools::run(QStringLiteral("lpstat"), {"-W", "all", "-o"});
    EXPECT_TRUE(saida);
    for (const QByteArray& linha : saida.value_or(QByteArray()).split('\n')) {
      const QString trabalho = QString::fromUtf8(linha.split(' ').first());
      if (trabalho.isEmpty()) continue;
      ++contagem[trabalho.left(trabalho.lastIndexOf(u'-'))];
    }
    return contagem;
  }

  // The window on the sample order, the label queue chosen in the printer list.
  void abre_na_fila(const QString& tipo, const QString& numero = kPedido) {
    abre();
    carrega(numero, tipo);
    c().CMBPRINTER->setCurrentText(kPdf);
    ASSERT_EQ(c().CMBPRINTER->currentText(), kPdf);
    c().txtnumero[0]->setText("1");
    c().txtnumero[1]->setText("2");
    mensagens_.clear();
  }

  QByteArray servidorAntes_;
  bool iniciado_ = false;
};

using Jobs = std::map<QString, int>;

TEST_F(FalhaNaFila, FilaEscolhidaApagadaAntesDoCliqueNaoImprimeEmOutra) {
  abre_na_fila(kTipoFrenteCaixa);
  fila("delete", kPdf);
  imprime();
  um_aviso(
      "A impressora etiquetas-pdf não está mais instalada. Escolha outra impressora. Nada "
      "foi impresso.");
  EXPECT_EQ(c().CMBPRINTER->findText(kPdf), -1);
  EXPECT_EQ(c().CMBPRINTER->count(), 1);
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 0}, {kRaw, 0}}));
}

TEST_F(FalhaNaFila, FilaQueRecusaTrabalhosAvisaComOTextoDoServico) {
  abre_na_fila(kTipoOculta);
  fila("reject", kPdf);
  foca(c().cmd_printacessorio);
  tecla(c().cmd_printacessorio, Qt::Key_Return);
  um_aviso(
      "Não foi possível imprimir na impressora etiquetas-pdf: Destination \"etiquetas-pdf\" "
      "is not accepting jobs.");
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 0}, {kRaw, 0}}));
}

TEST_F(FalhaNaFila, ServicoParadoComAJanelaAbertaAvisa) {
  abre_na_fila(kTipoFrenteCaixa);
  ASSERT_TRUE(agenda({"stop", pasta()}));
  imprime();
  um_aviso(
      "Não foi possível imprimir na impressora etiquetas-pdf: o serviço de impressão (CUPS) "
      "não respondeu.");
  // The list is not emptied for a scheduler that does not answer, and a second click is told
  // the same.
  EXPECT_EQ(c().CMBPRINTER->currentText(), kPdf);
  mensagens_.clear();
  imprime();
  um_aviso(
      "Não foi possível imprimir na impressora etiquetas-pdf: o serviço de impressão (CUPS) "
      "não respondeu.");
  ASSERT_TRUE(agenda({"resume", pasta()}));
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 0}, {kRaw, 0}}));
}

TEST_F(FalhaNaFila, FilaPausadaGuardaOTrabalhoSemAviso) {
  abre_na_fila(kTipoFrenteCaixa);
  fila("disable", kPdf);
  foca(c().cmd_printacessorio);
  tecla(c().cmd_printacessorio, Qt::Key_Return);
  EXPECT_TRUE(mensagens_.messages().empty()) << mensagens_.texts().join('|').toStdString();
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 1}, {kRaw, 0}}));
}

TEST_F(FalhaNaFila, ImpressaoDeTesteSemImpressoraAvisa) {
  fila("delete", kPdf);
  fila("delete", kRaw);
  abre();
  const LigaImpressoesTeste ligacao(janela());
  const struct {
    QString tipo;
    QString numero;
    QString janela;
  } casos[] = {{kTipoFrenteCaixa, kPedido, "FrmMargensCxZPL45"},
               {kTipoOculta, kPedido, "FrmMargensOcultaZPL2"},
               {kTipoCorrugado, kPedido, "FrmMargensPackZPL"},
               {kTipoTag, kPedido, "FrmCalibraTag"}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.janela.toStdString());
    carrega(caso.numero, caso.tipo);
    c().cmd_calibra->click();
    processa();
    QWidget* calibragem = windows::find(caso.janela);
    ASSERT_NE(calibragem, nullptr);
    mensagens_.clear();
    calibragem->findChild<QPushButton*>("cmd_teste")->click();
    processa();
    um_aviso("Nenhuma impressora instalada. Instale a impressora de etiquetas e tente novamente.");
    windows::close(caso.janela);
  }
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 0}, {kRaw, 0}}));
}

TEST_F(FalhaNaFila, CorrugadoComVolumeRecusadoNaCargaNaoImprime) {
  escreve_pedido_88({"7895550000111", "7895550000128", "78955|50000135"});
  abre();
  carrega("88", kTipoCorrugado);
  c().CMBPRINTER->setCurrentText(kPdf);
  c().cmb_vol1->setCurrentText("1");
  c().cmb_vol2->setCurrentText("3");
  mensagens_.clear();
  imprime();
  um_aviso(
      "O volume 3/3 do produto 3456789000 não tem código de pack no arquivo do pedido. Nada "
      "foi impresso.");
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 0}, {kRaw, 0}}));
}

}  // namespace
