// A print that cannot happen, or that comes back, on a real scheduler: the operator's print
// button (clicked, or Enter on it), the printer list opened, and the calibration windows' test
// button, with the private scheduler of the test command started afresh for each case in this
// test's build folder, whose queues the case deletes, adds, rejects or pauses (with or without
// a reason), or which it stops and starts again while the window is open. Each case reads the
// one message the operator gets and the jobs of every queue.

#include "tests/app/impressao_fixture.h"

#include "app/liga_impressoes_teste.h"
#include "labels/print_job_state.h"
#include "platform/forms.h"
#include "platform/printers.h"

#include "tests/support/tools.h"

#include <QAbstractItemView>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <cups/cups.h>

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
    raizAntes_ = qgetenv("CUPS_SERVERROOT");
    ASSERT_TRUE(agenda({"start", pasta()}));
    qputenv("CUPS_SERVER", QDir(pasta()).filePath("cups.sock").toLocal8Bit());
    // The saved options (queue instances) the cases give are read from the scheduler's folder.
    qputenv("CUPS_SERVERROOT", QDir(pasta()).filePath("root").toLocal8Bit());
    iniciado_ = true;
    prepara_pasta();
    printers::installBackend(std::make_unique<SystemPrinterBackend>());
  }

  void TearDown() override {
    janela_.reset();
    if (iniciado_) {
      agenda({"stop", pasta()});
      qputenv("CUPS_SERVER", servidorAntes_);
      qputenv("CUPS_SERVERROOT", raizAntes_);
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
  static void fila(const char* acao, const QString& nome, const QString& motivo = QString()) {
    QStringList argumentos{"queue", pasta(), QString::fromLatin1(acao), nome};
    if (!motivo.isEmpty()) argumentos << motivo;
    ASSERT_TRUE(agenda(argumentos)) << acao;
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

  // The one message the operator got, with its icon, under "ATENÇÃO!!!".
  void uma_mensagem(const QString& texto, MsgIcon icone) const {
    ASSERT_EQ(mensagens_.messages().size(), 1u) << mensagens_.texts().join('|').toStdString();
    const RecordedMessage& m = mensagens_.messages().front();
    EXPECT_EQ(m.text, texto);
    EXPECT_EQ(m.icon, icone);
    EXPECT_EQ(m.title, "ATENÇÃO!!!");
  }
  void nenhuma_mensagem() const {
    EXPECT_TRUE(mensagens_.messages().empty()) << mensagens_.texts().join('|').toStdString();
  }
  QStringList lista_de_impressoras() {
    QStringList nomes;
    for (int i = 0; i < c().CMBPRINTER->count(); ++i) nomes << c().CMBPRINTER->itemText(i);
    return nomes;
  }

  QByteArray servidorAntes_;
  QByteArray raizAntes_;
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

TEST_F(FalhaNaFila, FilaQueRecusaTrabalhosAvisaComOTextoDoServicoEOMotivo) {
  const struct {
    const QString& fila;
    QString motivo;
    QString aviso;
  } casos[] = {
      {kPdf,
       {},
       "Não foi possível imprimir na impressora etiquetas-pdf: Destination \"etiquetas-pdf\" is "
       "not accepting jobs."},
      {kRaw, "Em manutenção",
       "Não foi possível imprimir na impressora etiquetas-raw: Destination \"etiquetas-raw\" is "
       "not accepting jobs. Motivo: Em manutenção."},
  };
  abre_na_fila(kTipoOculta);
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.fila.toStdString());
    fila("reject", caso.fila, caso.motivo);
    c().CMBPRINTER->setCurrentText(caso.fila);
    mensagens_.clear();
    foca(c().cmd_printacessorio);
    tecla(c().cmd_printacessorio, Qt::Key_Return);
    um_aviso(caso.aviso);
  }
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
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 0}, {kRaw, 0}}));
  // The scheduler back: the next click prints on the chosen queue, no restart.
  ASSERT_TRUE(agenda({"resume", pasta()}));
  mensagens_.clear();
  imprime();
  nenhuma_mensagem();
  EXPECT_EQ(c().CMBPRINTER->currentText(), kPdf);
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 1}, {kRaw, 0}}));
}

TEST_F(FalhaNaFila, ProgramaIniciadoComOServicoParadoImprimeQuandoEleVolta) {
  ASSERT_TRUE(agenda({"stop", pasta()}));
  printers::installBackend(std::make_unique<SystemPrinterBackend>());
  abre();
  carrega(kPedido, kTipoFrenteCaixa);
  c().txtnumero[0]->setText("1");
  EXPECT_EQ(c().CMBPRINTER->count(), 0);
  mensagens_.clear();
  imprime();
  um_aviso("Não foi possível imprimir: o serviço de impressão (CUPS) não respondeu.");
  // The scheduler started: the empty list is filled as at start-up (no default: the last
  // queue) and the job goes to the queue it shows.
  ASSERT_TRUE(agenda({"resume", pasta()}));
  mensagens_.clear();
  imprime();
  nenhuma_mensagem();
  EXPECT_EQ(lista_de_impressoras(), (QStringList{kPdf, kRaw}));
  EXPECT_EQ(c().CMBPRINTER->currentText(), kRaw);
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 0}, {kRaw, 1}}));
}

TEST_F(FalhaNaFila, TodasAsFilasApagadasEUmaAdicionadaImprimeNela) {
  const QString nova = QStringLiteral("etiquetas-nova");
  abre_na_fila(kTipoFrenteCaixa);
  fila("delete", kPdf);
  fila("delete", kRaw);
  imprime();
  um_aviso("Nenhuma impressora instalada. Instale a impressora de etiquetas e tente novamente.");
  EXPECT_EQ(c().CMBPRINTER->count(), 0);
  fila("add", nova);
  mensagens_.clear();
  imprime();
  nenhuma_mensagem();
  EXPECT_EQ(lista_de_impressoras(), QStringList{nova});
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 0}, {kRaw, 0}, {nova, 1}}));
}

TEST_F(FalhaNaFila, FilaAdicionadaComOProgramaAbertoApareceAoAbrirALista) {
  const QString nova = QStringLiteral("etiquetas-nova");
  abre_na_fila(kTipoFrenteCaixa);
  fila("add", nova);
  // The operator opens the list: the new queue is there, the chosen one still chosen.
  QTest::mouseClick(c().CMBPRINTER, Qt::LeftButton);
  processa();
  EXPECT_EQ(lista_de_impressoras(), (QStringList{nova, kPdf, kRaw}));
  EXPECT_EQ(c().CMBPRINTER->currentText(), kPdf);
  // Chosen in the open list, it prints.
  QTest::keyClick(c().CMBPRINTER->view(), Qt::Key_Up);
  QTest::keyClick(c().CMBPRINTER->view(), Qt::Key_Return);
  processa();
  ASSERT_EQ(c().CMBPRINTER->currentText(), nova);
  imprime();
  nenhuma_mensagem();
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 0}, {kRaw, 0}, {nova, 1}}));
}

TEST_F(FalhaNaFila, FilaPausadaGuardaOTrabalhoEAvisaUmaVez) {
  const struct {
    const QString& fila;
    QString motivo;
    QString aviso;
    Jobs depois;
  } casos[] = {
      {kPdf,
       {},
       "A impressora etiquetas-pdf está pausada: o trabalho ficou na fila e será impresso quando "
       "ela for retomada.",
       {{kPdf, 1}, {kRaw, 0}}},
      {kRaw,
       "Fita acabou",
       "A impressora etiquetas-raw está pausada: o trabalho ficou na fila e será impresso quando "
       "ela for retomada. Motivo: Fita acabou.",
       {{kPdf, 1}, {kRaw, 1}}},
  };
  abre_na_fila(kTipoFrenteCaixa);
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.fila.toStdString());
    fila("disable", caso.fila, caso.motivo);
    c().CMBPRINTER->setCurrentText(caso.fila);
    mensagens_.clear();
    foca(c().cmd_printacessorio);
    tecla(c().cmd_printacessorio, Qt::Key_Return);
    // Handed over and held: one job, said once.
    uma_mensagem(caso.aviso, MsgIcon::Information);
    EXPECT_EQ(trabalhos(), caso.depois);
  }
}

// A queue instance ("queue/instance") names options saved for a queue: the job goes to the
// queue, with the instance's options.
TEST_F(FalhaNaFila, InstanciaDeFilaImprimeNaFilaComAsSuasOpcoes) {
  const QString instancia = kRaw + QStringLiteral("/prioritaria");
  ASSERT_TRUE(agenda({"instance", pasta(), instancia, "job-priority=77"}));
  abre_na_fila(kTipoFrenteCaixa);
  c().CMBPRINTER->setCurrentText(instancia);
  ASSERT_EQ(c().CMBPRINTER->currentText(), instancia);
  imprime();
  nenhuma_mensagem();
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 0}, {kRaw, 1}}));
  cups_job_t* jobs = nullptr;
  const int n =
      cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, kRaw.toLocal8Bit().constData(), 0, CUPS_WHICHJOBS_ALL);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(jobs[0].priority, 77);
  cupsFreeJobs(n, jobs);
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

TEST_F(FalhaNaFila, CorrugadoComVolumeSemCodigoNaoImprime) {
  const struct {
    const char* caso;
    QStringList codigos;
    QString aviso;
  } casos[] = {
      {"the third refused at load",
       {"7895550000111", "7895550000128", "78955|50000135"},
       "O volume 3/3 do produto 3456789000 não tem código de pack no arquivo do pedido. Nada "
       "foi impresso."},
      {"the second blank",
       {"7895550000111", "", "7895550000135"},
       "O volume 2/3 do produto 3456789000 não tem código de pack no arquivo do pedido. Nada "
       "foi impresso."},
  };
  abre();
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    escreve_pedido_88(caso.codigos);
    carrega("88", kTipoCorrugado);
    c().CMBPRINTER->setCurrentText(kPdf);
    c().cmb_vol1->setCurrentText("1");
    c().cmb_vol2->setCurrentText("3");
    mensagens_.clear();
    imprime();
    um_aviso(caso.aviso);
  }
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 0}, {kRaw, 0}}));
}

}  // namespace
