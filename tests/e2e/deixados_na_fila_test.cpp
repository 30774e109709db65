// Jobs left to cancel by hand-overs cut short, as later clicks cancel them: each beside the
// click's own questions, on a conversation of its own, so that a cancel the scheduler never
// answers holds up no print and no Cancelar of the operator's; and only the program's own job,
// though the scheduler numbered its jobs again from 1.

#include "tests/e2e/fila_com_falhas.h"

#include <QScopeGuard>

#include <thread>

namespace {

constexpr int kGetJobAttributes = 0x0009;

class DeixadosNaFila : public FalhaNaFila {
 protected:
  // Leaves a job to cancel: a hand-over whose job's number the conversation learns only after
  // the window gave up on it (its thread held there for three bounds). Its number.
  int deixa_um_trabalho() {
    int numerado = 0;
    scheduler::setJobNumberedHook([&numerado](int job) {
      numerado = job;
      std::this_thread::sleep_for(3 * kResposta);
    });
    mensagens_.clear();
    imprime();
    scheduler::setJobNumberedHook({});
    um_aviso(kSemResposta);
    EXPECT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kGuardaMs)));
    mensagens_.clear();
    return numerado;
  }
  // A job another program queued held on the label queue, with lp, of this name: its number.
  static int outro_trabalho(const QString& nome) {
    QTemporaryFile arquivo;
    if (!arquivo.open()) return 0;
    arquivo.write("%!PS\nshowpage\n");
    arquivo.close();
    const auto saida = testtools::run(QStringLiteral("lp"),
                                      {"-d", kPdf, "-H", "hold", "-t", nome, arquivo.fileName()});
    const auto jobs = trabalhos_de(kPdf);
    return saida && !jobs.empty() ? jobs.back().id : 0;
  }
  // `cliques` clicks that print with no message, each waited for to its left cancels' end.
  void imprime_sem_aviso(int cliques) {
    for (int clique = 1; clique <= cliques; ++clique) {
      SCOPED_TRACE(clique);
      mensagens_.clear();
      imprime();
      nenhuma_mensagem();
      ASSERT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kGuardaMs)));
    }
  }
};

// Three jobs left, and the first cancel sent for them never answered, then none: every later
// click prints once with no message, the two other jobs are cancelled at the first, and the third
// at a click once the server answers again.
TEST_F(DeixadosNaFila, CancelamentoSemRespostaNaoSeguraOClique) {
  abre_na_fila(kTipoFrenteCaixa);
  // While they are left, the clicks that leave the later ones cannot cancel the earlier.
  por_proxy().hold(kGetJobAttributes, testtools::IppProxy::kEvery);
  std::vector<int> deixados;
  for (int i = 0; i < 3; ++i) deixados.push_back(deixa_um_trabalho());
  sem_proxy();
  const auto cancelados = [&deixados] {
    int n = 0;
    for (const int job : deixados) n += estado_do_trabalho(job) == IPP_JSTATE_CANCELED;
    return n;
  };
  ASSERT_EQ(cancelados(), 0);
  testtools::IppProxy& proxy = por_proxy();
  // The first cancel the first click sends is never answered; then none the next two send.
  proxy.hold(kCancelJob);
  for (int clique = 1; clique <= 3; ++clique) {
    SCOPED_TRACE(clique);
    mensagens_.clear();
    imprime();
    nenhuma_mensagem();
    EXPECT_EQ(vivos(), clique);
    ASSERT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kGuardaMs)));
    EXPECT_EQ(cancelados(), 2) << pedidos_vistos().toStdString();
    proxy.hold(kCancelJob, testtools::IppProxy::kEvery);
  }
  sem_proxy();
  imprime();
  nenhuma_mensagem();
  ASSERT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kGuardaMs)));
  EXPECT_EQ(cancelados(), 3);
  EXPECT_EQ(vivos(), 4);
}

// Cancelar on a hand-over whose whole document reached a paused queue and whose answer never
// came, while a job left earlier has its cancel unanswered: the operator's own cancel goes, is
// confirmed, and the job never prints.
TEST_F(DeixadosNaFila, CancelarDoOperadorComUmCancelamentoDeixadoSemResposta) {
  abre_na_fila(kTipoFrenteCaixa);
  const int deixado = deixa_um_trabalho();
  fila("disable", kPdf);
  testtools::IppProxy& proxy = por_proxy();
  proxy.hold(kCancelJob);
  proxy.withholdAnswer(kSendDocument);
  // Long enough for the operator to see "Aguardando a resposta…" and press Cancelar.
  scheduler::setAnswerTime(std::chrono::milliseconds(3000));
  const NaEspera emEspera(clica_cancelar, [&proxy](QWidget* espera) {
    return cancelar(espera) && texto_da_espera(espera).contains(u"Aguardando a resposta") &&
           proxy.firstSeen(kCancelJob, true);
  });
  imprime();
  EXPECT_TRUE(emEspera.feito());
  scheduler::setAnswerTime(kResposta);
  ASSERT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kGuardaMs)));
  sem_proxy();
  const int trabalho = trabalhos_de(kPdf).back().id;
  ASSERT_NE(trabalho, deixado);
  um_aviso(QStringLiteral("Não foi possível imprimir na impressora etiquetas-pdf: a impressão foi "
                          "cancelada; o trabalho %1 foi cancelado no serviço de impressão (CUPS).")
               .arg(trabalho));
  EXPECT_EQ(estado_do_trabalho(trabalho), IPP_JSTATE_CANCELED);
  EXPECT_NE(estado_do_trabalho(deixado), IPP_JSTATE_CANCELED);
}

// A job left, whose cancel the scheduler carries out but whose answer never comes: the next
// click sees the job ended and does not send its cancel again.
TEST_F(DeixadosNaFila, CancelamentoFeitoSemRespostaNaoVaiDeNovo) {
  abre_na_fila(kTipoFrenteCaixa);
  const int deixado = deixa_um_trabalho();
  testtools::IppProxy& proxy = por_proxy();
  proxy.withholdAnswer(kCancelJob);
  imprime_sem_aviso(1);
  const auto desde = std::chrono::steady_clock::now();
  imprime_sem_aviso(1);
  EXPECT_FALSE(visto_desde(proxy, kCancelJob, desde)) << pedidos_vistos().toStdString();
  sem_proxy();
  EXPECT_EQ(estado_do_trabalho(deixado), IPP_JSTATE_CANCELED);
}

// A job left; the scheduler then made anew without its history (a print server rebuilt), so
// that its numbers began again from 1, and another program queued a held job of the same
// number and name: the next click leaves that job alone, and no later click asks after it.
TEST_F(DeixadosNaFila, SoOProprioTrabalhoECancelado) {
  abre_na_fila(kTipoFrenteCaixa);
  const int deixado = deixa_um_trabalho();
  const QStringList nome = atributo_do_trabalho(deixado, "job-name");
  ASSERT_EQ(nome.size(), 1);
  ASSERT_TRUE(agenda({"start", pasta()}));
  QDir(pasta()).mkpath(QStringLiteral("home"));
  int outro = 0;
  while (outro < deixado) {
    outro = outro_trabalho(nome.front());
    ASSERT_GT(outro, 0);
  }
  ASSERT_EQ(outro, deixado);
  ASSERT_EQ(atributo_do_trabalho(outro, "job-name"), nome);
  testtools::IppProxy& proxy = por_proxy();
  imprime_sem_aviso(2);
  int perguntas = 0;
  for (const auto& r : proxy.requests())
    perguntas += r.operation == kGetJobAttributes || r.operation == kCancelJob;
  // Asked after once, at the first click; cancelled never.
  EXPECT_EQ(perguntas, 1) << pedidos_vistos().toStdString();
  sem_proxy();
  EXPECT_EQ(estado_do_trabalho(outro), IPP_JSTATE_HELD);
}

// A job left; then the program pointed at another print server, made a moment before, whose job
// of that number, made by then, is another's (of another name): left alone, and not asked after
// again.
TEST_F(DeixadosNaFila, OutroServidorComOMesmoNumeroDeixadoEmPaz) {
  const QString outraPasta = pasta() + QStringLiteral("-outro");
  ASSERT_TRUE(agenda({"start", outraPasta}));
  const auto para = qScopeGuard([&outraPasta] {
    agenda({"stop", outraPasta});
    qputenv("CUPS_SERVER", QDir(pasta()).filePath("cups.sock").toLocal8Bit());
    cupsSetServer(nullptr);
  });
  // The scheduler the program, lp and the test's own questions reach.
  const auto servidor = [](const QString& pasta) {
    const QByteArray socket = QDir(pasta).filePath("cups.sock").toLocal8Bit();
    qputenv("CUPS_SERVER", socket);
    cupsSetServer(socket.constData());
  };
  servidor(outraPasta);
  const int outro = outro_trabalho(QStringLiteral("outro"));
  servidor(pasta());
  abre_na_fila(kTipoFrenteCaixa);
  const int deixado = deixa_um_trabalho();
  ASSERT_EQ(outro, deixado);
  servidor(outraPasta);
  imprime_sem_aviso(2);
  EXPECT_EQ(estado_do_trabalho(outro), IPP_JSTATE_HELD);
  servidor(pasta());
  EXPECT_NE(estado_do_trabalho(deixado), IPP_JSTATE_CANCELED);
}

}  // namespace
