// Silence as what the print server does not do, through the operator's door, on a private
// scheduler of this target's own behind the tests' IPP proxy: a server whose machine is gone (its
// connect left at the ceiling too), a reader slow but steady (the window's thread held up
// meanwhile, too) and one that stops, nothing sent once the window gave up, what the operator is
// told of a job cut short, a server that leaves after the whole document, a document refused in
// the scheduler's words, an answer trickled past the deadline, a job whose number came after the
// window gave up, and keys typed during a wait.

#include "tests/e2e/fila_com_falhas.h"

#include "labels/module1.h"

#include <QLabel>

#include <optional>
#include <thread>
#include <vector>

namespace {

class SilencioNaFila : public FalhaNaFila {};

// A print server whose machine has left the network: a connection's first packet is never
// answered (the proxy's queue of connections is full). A click hears of it within the bound and
// a second, and so does a start; with the server back, the next click prints, once.
TEST_F(SilencioNaFila, ServidorQueSaiuDaRedeDitoNoLimite) {
  abre_na_fila(kTipoFrenteCaixa);
  testtools::IppProxy& proxy = por_proxy_na_rede();
  proxy.stopAccepting();
  const auto clique = std::chrono::steady_clock::now();
  imprime();
  EXPECT_LT(ms_desde(clique), kResposta.count() + 1000);
  um_aviso(kSemResposta);
  EXPECT_EQ(proxy.connectionsTaken(), 0);

  // Started with the server gone: the window comes up within the bound and a second (and a
  // little for the window's own making).
  janela_.reset();
  printers::installBackend(std::make_unique<SystemPrinterBackend>());
  QElapsedTimer relogio;
  relogio.start();
  abre();
  EXPECT_LT(relogio.elapsed(), kResposta.count() + 1500);
  EXPECT_EQ(c().CMBPRINTER->count(), 0);

  proxy.resumeAccepting();
  carrega(kPedido, kTipoFrenteCaixa);
  c().txtnumero[0]->setText("1");
  mensagens_.clear();
  imprime();
  nenhuma_mensagem();
  ASSERT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kGuardaMs)));
  sem_proxy();
  // On the printer the list then shows, the default.
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 0}, {kRaw, 1}}));
}

// A click whose connection is never taken (the server's queue of connections full), given up at
// the round's ceiling long before the bound: the conversation it leaves stops connecting then,
// and ends within a second or two of the give-up rather than at the bound (6 s here).
TEST_F(SilencioNaFila, ConexaoDeixadaNoTetoParaDeConectar) {
  abre_na_fila(kTipoFrenteCaixa);
  scheduler::setAnswerTime(std::chrono::milliseconds(6000));
  scheduler::setRoundTime(std::chrono::milliseconds(1000));
  testtools::IppProxy& proxy = por_proxy_na_rede();
  proxy.stopAccepting();
  imprime();
  // Given up by now: the operator was told.
  um_aviso(kSemResposta);
  EXPECT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(2000)));
  EXPECT_EQ(proxy.connectionsTaken(), 0);
}

// A print server that takes the document steadily, about 1 KB a second over a narrow link or
// 2 KB a second on the local socket, is never silent: the operator waits as long as it takes, and
// stops it with Cancelar four bounds on. One that stops taking it is said to be silent within the
// bound and a second of its last take. The bound is 3 s here: a reader that slow opens its window a
// segment or so at a time, and the program's kernel learns of it only when its probes find the
// window open, a second or two later.
TEST_F(SilencioNaFila, LeitorLentoNaoESilencioOQueParaE) {
  constexpr auto kLimite = std::chrono::milliseconds(3000);
  const struct {
    const char* caso;
    bool para;
    bool rede;
    qsizetype porSegundo;
  } casos[] = {
      {"a steady reader", false, true, 1024},
      {"a reader that stops", true, true, 1024},
      // Freed a write at a time there, the document going out in 4 KiB pieces: one every two
      // seconds.
      {"a steady reader on the local socket", false, false, 2048},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    const bool para = caso.para;
    abre_na_fila(kTipoFrenteCaixa);
    c().txtnumero[0]->setText("30");
    c().txtnumero[1]->setText("30");
    scheduler::setAnswerTime(kLimite);
    testtools::IppProxy& proxy = caso.rede ? por_proxy_na_rede() : por_proxy();
    proxy.readRequestsAt(caso.porSegundo, testtools::IppProxy::SlowLink::Narrow);
    // What the proxy read, and when it last read more.
    qint64 lido = -1;
    auto lidoEm = std::chrono::steady_clock::now();
    std::optional<std::chrono::steady_clock::time_point> documento;
    bool cancelou = false;
    QTimer olho;
    QObject::connect(&olho, &QTimer::timeout, [&] {
      if (proxy.bytesReadFromClients() != lido) {
        lido = proxy.bytesReadFromClients();
        lidoEm = std::chrono::steady_clock::now();
      }
      if (!documento) documento = proxy.firstSeen(kSendDocument);
      if (!documento) return;
      // The reader that stops does so a bound into the document.
      if (para && ms_desde(*documento) >= kLimite.count()) proxy.freezeAfterBodyBytes(1);
      QWidget* espera = janela_de_espera();
      if (!espera) return;
      if (!para && !cancelou && ms_desde(*documento) >= 4 * kLimite.count()) {
        cancelou = true;
        clica_cancelar(espera);
      }
    });
    olho.start(50);
    const Guarda guarda(proxy_, 12 * kLimite.count());
    mensagens_.clear();
    imprime();
    olho.stop();
    EXPECT_FALSE(guarda.passou());
    ASSERT_TRUE(documento);
    if (para) {
      EXPECT_FALSE(cancelou);
      um_aviso(kSemResposta);
      EXPECT_LT(ms_desde(lidoEm), kLimite.count() + 1000);
    } else {
      EXPECT_TRUE(cancelou);
      um_aviso(
          QStringLiteral("Não foi possível imprimir na impressora etiquetas-pdf: a impressão "
                         "foi cancelada; nada foi impresso."));
    }
    scheduler::setAnswerTime(kResposta);
    ASSERT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kGuardaMs)));
    sem_proxy();
    janela_.reset();
  }
}

// A print server that takes the document slowly but steadily over a narrow link, 2 KB a second,
// while the window's thread is held up (as a loaded machine holds it) from the document's
// request until the server has answered it. The program's kernel, its send buffer full, has room
// for the next piece only every two seconds or so, past the bound (a second here), while it sees
// the server acknowledge what it reads about twice a second: with the window's looks stopped,
// only the conversation's own look, from libcups's wait for room, sees that, and it is no
// silence. The job prints once, with no message, its document whole. Once the server has read
// 16 KiB of the document at that pace (eight seconds, several waits for room past the bound),
// it reads the rest at once: what is left proves nothing more.
TEST_F(SilencioNaFila, LeitorLentoComAJanelaRetidaNaoESilencio) {
  constexpr auto kLimite = std::chrono::milliseconds(1000);
  constexpr qint64 kLidoDevagar = 16 * 1024;
  // The most the window's thread is held: a few times the slow reading's time.
  constexpr qint64 kRetidaNoMaximoMs = 30000;
  abre_na_fila(kTipoFrenteCaixa);
  // About 180 KB: far more than the two kernels take before the server has read it slowly.
  c().txtnumero[0]->setText("40");
  c().txtnumero[1]->setText("40");
  scheduler::setAnswerTime(kLimite);
  testtools::IppProxy& proxy = por_proxy_na_rede();
  proxy.readRequestsAt(2 * 1024, testtools::IppProxy::SlowLink::Narrow);
  // The document answered (the program then asks the queue's state), or its connection left.
  const auto documentoAcabado = [&proxy] {
    bool documento = false;
    for (const auto& r : proxy.requests()) {
      if (r.operation == kSendDocument && r.clientLeftAt) return true;
      documento = documento || r.operation == kSendDocument;
      if (documento && r.operation == kGetPrinterAttributes) return true;
    }
    return false;
  };
  bool retida = false;
  bool acabouNaRetencao = false;
  QTimer olho;
  QObject::connect(&olho, &QTimer::timeout, [&] {
    if (retida || !proxy.firstSeen(kSendDocument)) return;
    retida = true;
    const qint64 antes = proxy.bytesReadFromClients();
    bool depressa = false;
    QElapsedTimer relogio;
    relogio.start();
    while (!documentoAcabado() && relogio.elapsed() < kRetidaNoMaximoMs) {
      if (!depressa && proxy.bytesReadFromClients() - antes >= kLidoDevagar) {
        depressa = true;
        proxy.readRequestsAt(0);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    acabouNaRetencao = documentoAcabado();
  });
  olho.start(20);
  mensagens_.clear();
  {
    const Guarda guarda(proxy_, kRetidaNoMaximoMs + 10 * kLimite.count());
    imprime();
    EXPECT_FALSE(guarda.passou());
  }
  olho.stop();
  nenhuma_mensagem();
  EXPECT_TRUE(retida);
  EXPECT_TRUE(acabouNaRetencao) << "the document not answered after " << kRetidaNoMaximoMs
                                << " ms of the window held";
  scheduler::setAnswerTime(kResposta);
  ASSERT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kGuardaMs)));
  sem_proxy();
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 1}, {kRaw, 0}}));
  const auto feitos = trabalhos_de(kPdf);
  ASSERT_EQ(feitos.size(), 1u);
  EXPECT_NE(feitos.front().estado, IPP_JSTATE_CANCELED);
  // Whole: a PDF to its end, whose pages pdfinfo reads.
  QFile documento(QDir(pasta()).filePath(
      QStringLiteral("spool/d%1-001").arg(feitos.front().id, 5, 10, QLatin1Char('0'))));
  ASSERT_TRUE(documento.open(QIODevice::ReadOnly));
  EXPECT_TRUE(documento.readAll().trimmed().endsWith("%%EOF"));
  EXPECT_FALSE(testtools::pdfPageSizesPt(documento.fileName()).empty());
}

// "Aguardando a resposta…" is said only once the whole document has left this side: a job whose
// end was written into the connection of a reader taking 8 KB a second over a narrow link still
// shows what of it was sent, until the reader has nearly all of it (what follows on that
// connection is the queue's state, a few hundred bytes).
TEST_F(SilencioNaFila, AguardandoSoComODocumentoInteiroDoOutroLado) {
  constexpr auto kLimite = std::chrono::milliseconds(3000);
  abre_na_fila(kTipoFrenteCaixa);
  scheduler::setAnswerTime(kLimite);
  testtools::IppProxy& proxy = por_proxy_na_rede();
  proxy.readRequestsAt(8 * 1024, testtools::IppProxy::SlowLink::Narrow);
  std::optional<qint64> lidoAoAguardar;
  QTimer olho;
  QObject::connect(&olho, &QTimer::timeout, [&] {
    QWidget* espera = janela_de_espera();
    if (!lidoAoAguardar && espera && texto_da_espera(espera).contains(u"Aguardando a resposta"))
      lidoAoAguardar = proxy.bytesReadFromClients();
  });
  olho.start(20);
  const Guarda guarda(proxy_, 20 * kLimite.count());
  imprime();
  olho.stop();
  EXPECT_FALSE(guarda.passou());
  nenhuma_mensagem();
  ASSERT_TRUE(lidoAoAguardar);
  EXPECT_LT(proxy.bytesReadFromClients() - *lidoAoAguardar, 1024);
  scheduler::setAnswerTime(kResposta);
  ASSERT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kGuardaMs)));
  sem_proxy();
}

// Once the window gave up, nothing more is sent on that conversation: a question the server
// leaves unanswered (the list read's first or second, a hand-over's job making) is said at the
// bound, and the proxy sees no further connection nor request of it.
TEST_F(SilencioNaFila, NadaEnviadoDepoisDeDesistir) {
  const struct {
    const char* caso;
    int retido;
    int conexoes;             // the click's, in all
    std::vector<int> depois;  // the requests after the one held
  } casos[] = {
      {"the hand-over's job making", kCreateJob, 2, {}},
      {"the list read's first question", kCupsGetPrinters, 1, {}},
      {"the list read's default", kCupsGetDefault, 1, {}},
  };
  abre_na_fila(kTipoFrenteCaixa);
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    testtools::IppProxy& proxy = por_proxy_na_rede();
    proxy.hold(caso.retido);
    mensagens_.clear();
    imprime();
    um_aviso(kSemResposta);
    // The conversation ends by itself, then nothing comes for two bounds more.
    ASSERT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kGuardaMs)));
    QTest::qWait(2 * static_cast<int>(kResposta.count()));
    EXPECT_EQ(proxy.connectionsTaken(), caso.conexoes);
    std::vector<int> depois;
    bool retido = false;
    for (const auto& pedido : proxy.requests()) {
      if (retido) depois.push_back(pedido.operation);
      retido = retido || pedido.held;
    }
    EXPECT_TRUE(retido);
    EXPECT_EQ(depois, caso.depois) << pedidos_vistos().toStdString();
    sem_proxy();
  }
}

// What the operator is told once the whole document went and no answer to it came, by what the
// scheduler answered to the job's cancel: answered within half the bound, or steadily over one
// and a half times the bound (never silent, within the cancel's deadline), the job was
// cancelled and nothing printed; answered at one and a half times the bound (past the cancel's
// silence, within its deadline), too late: it may still print; refused, in the scheduler's
// words. Given up by the window, or stopped with Cancelar.
TEST_F(SilencioNaFila, OQueFoiFeitoDoTrabalhoComoOServicoRespondeu) {
  enum class Cancelamento { Pronto, AosPingos, Tarde, Recusado };
  const struct {
    const char* caso;
    bool operador;
    Cancelamento cancelamento;
    const char* aviso;  // %1: the job
  } casos[] = {
      {"given up, the cancel answered in half the bound", false, Cancelamento::Pronto,
       "o serviço de impressão (CUPS) não respondeu; o trabalho %1 foi cancelado e nada foi "
       "impresso."},
      {"given up, the cancel answered steadily over 1.5 times the bound", false,
       Cancelamento::AosPingos,
       "o serviço de impressão (CUPS) não respondeu; o trabalho %1 foi cancelado e nada foi "
       "impresso."},
      {"given up, the cancel answered at 1.5 times the bound", false, Cancelamento::Tarde,
       "o serviço de impressão (CUPS) não respondeu; o trabalho %1 ainda pode ser impresso "
       "quando ele voltar a responder."},
      {"given up, the cancel refused", false, Cancelamento::Recusado,
       "o serviço de impressão (CUPS) não respondeu; o cancelamento do trabalho %1 foi "
       "recusado, e ele pode ter sido impresso: Job #%1 is already completed - can't cancel."},
      {"Cancelar, the cancel answered in half the bound", true, Cancelamento::Pronto,
       "a impressão foi cancelada; o trabalho %1 foi cancelado no serviço de impressão (CUPS)."},
      {"Cancelar, the cancel answered steadily over 1.5 times the bound", true,
       Cancelamento::AosPingos,
       "a impressão foi cancelada; o trabalho %1 foi cancelado no serviço de impressão (CUPS)."},
      {"Cancelar, the cancel answered at 1.5 times the bound", true, Cancelamento::Tarde,
       "o cancelamento foi pedido, mas o serviço de impressão (CUPS) não o confirmou; o trabalho "
       "%1 ainda pode ser impresso quando ele voltar a responder."},
      {"Cancelar, the cancel refused", true, Cancelamento::Recusado,
       "o cancelamento foi pedido, mas o serviço de impressão (CUPS) o recusou, e o trabalho %1 "
       "pode ter sido impresso: Job #%1 is already completed - can't cancel."},
  };
  // The queue holds the jobs it takes: none prints before its cancel comes, however fast the
  // scheduler runs its filters.
  fila("disable", kPdf);
  abre_na_fila(kTipoFrenteCaixa);
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    // Long enough for the operator to see "Aguardando a resposta…" and press Cancelar, and for a
    // scheduler slowed by a loaded machine to make the job.
    const auto limite = std::chrono::milliseconds(caso.operador ? 3000 : 2000);
    scheduler::setAnswerTime(limite);
    // A steady answer over the network, where the kernel counts what the server sends as it comes.
    testtools::IppProxy& proxy =
        caso.cancelamento == Cancelamento::AosPingos ? por_proxy_na_rede() : por_proxy();
    proxy.withholdAnswer(kSendDocument);
    int trabalho = 0;
    scheduler::setHandoverHook([&](scheduler::HandoverStep passo, int job) {
      if (passo == scheduler::HandoverStep::JobCreated) trabalho = job;
    });
    if (caso.cancelamento == Cancelamento::Recusado) {
      // Refused as the scheduler refuses a job that has printed, in its words.
      proxy.answerWith(kCancelJob, IPP_STATUS_ERROR_NOT_POSSIBLE,
                       "Job #" + QByteArray::number(trabalhos_de(kPdf).size() + 1) +
                           " is already completed - can't cancel.");
    }
    // Only the cancel's answer is late: it is the first to start once the document went.
    bool atrasou = caso.cancelamento == Cancelamento::Recusado;
    QTimer olho;
    QObject::connect(&olho, &QTimer::timeout, [&] {
      if (atrasou || !proxy.firstSeen(kSendDocument)) return;
      atrasou = true;
      if (caso.cancelamento == Cancelamento::AosPingos) {
        // Its answer, some 390 bytes with the head, in ten pieces a sixth of the bound apart.
        proxy.trickleAnswers(40, limite / 6);
      } else {
        proxy.delayAnswers(caso.cancelamento == Cancelamento::Pronto ? limite / 2 : limite * 3 / 2);
      }
    });
    olho.start(20);
    std::optional<NaEspera> emEspera;
    if (caso.operador) {
      emEspera.emplace(clica_cancelar, [](QWidget* espera) {
        return cancelar(espera) && texto_da_espera(espera).contains(u"Aguardando a resposta");
      });
    }
    const Guarda guarda(proxy_, 30 * limite.count());
    mensagens_.clear();
    imprime();
    olho.stop();
    scheduler::setHandoverHook({});
    EXPECT_FALSE(guarda.passou());
    if (emEspera) {
      EXPECT_TRUE(emEspera->feito());
    }
    ASSERT_GT(trabalho, 0);
    um_aviso(QStringLiteral("Não foi possível imprimir na impressora etiquetas-pdf: ") +
             QString::fromUtf8(caso.aviso).arg(trabalho));
    scheduler::setAnswerTime(kResposta);
    ASSERT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kGuardaMs)));
    sem_proxy();
  }
}

// A server that takes the whole document and leaves without answering it, and answers nothing
// more (the cancel the program sends is dropped): the operator hears the job may still print,
// and that job is left to the scheduler: the next click prints and does not cancel it.
TEST_F(SilencioNaFila, ServidorQueSaiDepoisDoDocumentoInteiro) {
  abre_na_fila(kTipoFrenteCaixa);
  testtools::IppProxy& proxy = por_proxy();
  proxy.withholdAnswer(kSendDocument, 1, true);
  // From the document's end on, as the conversation writes it: a timer of the window's would
  // let a cancel through to the scheduler whenever a loaded machine ran it late.
  scheduler::setHandoverHook([&proxy](scheduler::HandoverStep passo, int) {
    if (passo == scheduler::HandoverStep::DocumentWritten) proxy.dropNewRequests(true);
  });
  {
    const Guarda guarda(proxy_, 20 * kResposta.count());
    imprime();
    EXPECT_FALSE(guarda.passou());
  }
  scheduler::setHandoverHook({});
  bool cancelamento = false;
  for (const auto& r : proxy.requests())
    cancelamento = cancelamento || (r.operation == kCancelJob && r.dropped);
  EXPECT_TRUE(cancelamento) << pedidos_vistos().toStdString();
  ASSERT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kGuardaMs)));
  sem_proxy();
  const int trabalho = trabalhos_de(kPdf).back().id;
  um_aviso(QStringLiteral("Não foi possível imprimir na impressora etiquetas-pdf: o serviço de "
                          "impressão (CUPS) não respondeu; o trabalho %1 ainda pode ser impresso "
                          "quando ele voltar a responder.")
               .arg(trabalho));
  mensagens_.clear();
  imprime();
  nenhuma_mensagem();
  EXPECT_NE(estado_do_trabalho(trabalho), IPP_JSTATE_CANCELED);
  EXPECT_EQ(trabalhos_de(kPdf).size(), 2u);
}

// A local scheduler that stops reading once the whole document is in its socket, its end still
// unread (frozen, say), has it to read when it goes on: the job may print, so it is cancelled,
// and the operator hears it was, and that nothing printed.
TEST_F(SilencioNaFila, DocumentoInteiroNoSocketLocalECancelado) {
  abre_na_fila(kTipoFrenteCaixa);
  c().txtnumero[1]->setText("0");
  testtools::IppProxy& proxy = por_proxy();
  int trabalho = 0;
  scheduler::setHandoverHook([&](scheduler::HandoverStep passo, int job) {
    if (passo == scheduler::HandoverStep::JobCreated) trabalho = job;
    // Once the document went into the socket, the scheduler reads no more of it, its end
    // included.
    if (passo == scheduler::HandoverStep::DocumentWritten) proxy.freezeAfterBodyBytes(1);
  });
  const Guarda guarda(proxy_, 20 * kResposta.count());
  imprime();
  scheduler::setHandoverHook({});
  EXPECT_FALSE(guarda.passou());
  ASSERT_GT(trabalho, 0);
  um_aviso(QStringLiteral("Não foi possível imprimir na impressora etiquetas-pdf: o serviço de "
                          "impressão (CUPS) não respondeu; o trabalho %1 foi cancelado e nada foi "
                          "impresso.")
               .arg(trabalho));
  ASSERT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kGuardaMs)));
  sem_proxy();
  EXPECT_EQ(estado_do_trabalho(trabalho), IPP_JSTATE_CANCELED);
}

// The scheduler refusing the document with words of its own, as it answers the document's
// request before taking its body, or once it has taken it whole: those words, never that it did
// not answer; the job made for a document that never reached it is cancelled.
TEST_F(SilencioNaFila, DocumentoRecusadoComAsPalavrasDoServico) {
  const struct {
    const char* caso;
    bool inteiro;
  } casos[] = {{"before its body", false}, {"once it had it whole", true}};
  abre_na_fila(kTipoFrenteCaixa);
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    const size_t antes = trabalhos_de(kPdf).size();
    por_proxy().answerWith(kSendDocument, IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED,
                           "O formato do documento não é aceito por esta fila.", caso.inteiro);
    mensagens_.clear();
    imprime();
    um_aviso(
        QStringLiteral("Não foi possível imprimir na impressora etiquetas-pdf: O formato do "
                       "documento não é aceito por esta fila."));
    ASSERT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kGuardaMs)));
    sem_proxy();
    const auto feitos = trabalhos_de(kPdf);
    ASSERT_EQ(feitos.size(), antes + 1);
    if (!caso.inteiro) {
      EXPECT_EQ(feitos.back().estado, IPP_JSTATE_CANCELED);
    }
  }
}

// An answer to the document that trickles, a byte every 0.3 of the bound (never a silence), is
// ended by the round's deadline, not waited for without end; the operator hears of it. The
// document is read at 64 KiB/s, so that its answer starts well after its request is seen.
TEST_F(SilencioNaFila, RespostaAoDocumentoAosPingosParaNoPrazo) {
  abre_na_fila(kTipoFrenteCaixa);
  c().txtnumero[0]->setText("27");
  c().txtnumero[1]->setText("27");
  scheduler::setRoundTime(std::chrono::milliseconds(4000));
  testtools::IppProxy& proxy = por_proxy_na_rede();
  proxy.readRequestsAt(64 * 1024);
  QTimer olho;
  QObject::connect(&olho, &QTimer::timeout, [&] {
    if (proxy.firstSeen(kSendDocument)) proxy.trickleAnswers(1, kResposta * 3 / 10);
  });
  olho.start(20);
  const Guarda guarda(proxy_, 20 * kResposta.count());
  imprime();
  olho.stop();
  EXPECT_FALSE(guarda.passou());
  // From the job's creation (after the labels were drawn, which a slow build makes long): what
  // is left of the round's ceiling, the document going out (about 150 KB at 64 KiB/s, not
  // counted), the cancel's own deadline, and a little.
  const auto criacao = proxy.firstSeen(kCreateJob);
  ASSERT_TRUE(criacao);
  EXPECT_LT(ms_desde(*criacao), 4000 + 3000 + 2 * kResposta.count() + 2000);
  ASSERT_EQ(mensagens_.messages().size(), 1u) << mensagens_.texts().join('|').toStdString();
  EXPECT_TRUE(mensagens_.messages().front().text.startsWith(
      QStringLiteral("Não foi possível imprimir na impressora etiquetas-pdf: o serviço de "
                     "impressão (CUPS) não respondeu; o trabalho ")))
      << mensagens_.texts().join('|').toStdString();
  ASSERT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kGuardaMs)));
  sem_proxy();
}

// A job whose number the conversation learns only after the window gave up on it (the
// conversation's thread held up there for three bounds, the server silent meanwhile): the
// operator hears the scheduler did not answer, and the next click's first question cancels
// that job before it prints its own.
TEST_F(SilencioNaFila, TrabalhoNumeradoDepoisDeDesistirCanceladoNaProxima) {
  abre_na_fila(kTipoFrenteCaixa);
  int numerado = 0;
  scheduler::setJobNumberedHook([&numerado](int job) {
    numerado = job;
    std::this_thread::sleep_for(3 * kResposta);
  });
  imprime();
  scheduler::setJobNumberedHook({});
  um_aviso(kSemResposta);
  ASSERT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kGuardaMs)));
  ASSERT_GT(numerado, 0);
  EXPECT_NE(estado_do_trabalho(numerado), IPP_JSTATE_CANCELED);
  mensagens_.clear();
  imprime();
  nenhuma_mensagem();
  EXPECT_EQ(estado_do_trabalho(numerado), IPP_JSTATE_CANCELED);
  const auto feitos = trabalhos_de(kPdf);
  ASSERT_EQ(feitos.size(), 2u);
  EXPECT_NE(feitos.back().estado, IPP_JSTATE_CANCELED);
}

// Keys typed on a window while its print waits for the hand-over, before the wait's own window
// shows, reach no window: a Tab and digits where the focus would go land nowhere, and the
// buttons' mnemonics (Alt+I on the print button and on a calibration window's test print, Alt+G
// on its saving of the margins) press nothing: one job, and a margin typed is not saved.
TEST_F(SilencioNaFila, TeclasNaEsperaNaoChegamAJanela) {
  abre_na_fila(kTipoFrenteCaixa);
  const LigaImpressoesTeste ligacao(janela());
  const QKeyCombination teclas[] = {Qt::Key_Tab, Qt::Key_4,           Qt::Key_5,
                                    Qt::Key_6,   Qt::ALT | Qt::Key_G, Qt::ALT | Qt::Key_I};
  const auto margens = [] {
    QFile ini(caminho_arquivo_ini());
    return ini.open(QIODevice::ReadOnly) ? QString::fromUtf8(ini.readAll()) : QString();
  };
  for (const bool calibragem : {false, true}) {
    SCOPED_TRACE(calibragem ? "a calibration window's test print" : "the main window's print");
    QWidget* janela = janela_.get();
    QAbstractButton* botao = c().cmd_printacessorio;
    if (calibragem) {
      c().cmd_calibra->click();
      processa();
      janela = windows::find(QStringLiteral("FrmMargensCxZPL45"));
      ASSERT_NE(janela, nullptr);
      botao = janela->findChild<QPushButton*>(QStringLiteral("cmd_teste"));
      // A margin the file does not have yet, which saving would write.
      janela->findChild<QLineEdit*>(QStringLiteral("txtmargem1"))->setText(QStringLiteral("3"));
    }
    const auto textos = [janela] {
      QStringList todos;
      for (const QLineEdit* e : janela->findChildren<QLineEdit*>()) todos << e->text();
      return todos;
    };
    const QStringList antes = textos();
    const QString margensAntes = margens();
    const size_t feitos = trabalhos_de().size();
    testtools::IppProxy& proxy = por_proxy();
    // The list read is answered at once; from the job's creation on, every answer 0.3 s late.
    scheduler::setHandoverHook([&proxy](scheduler::HandoverStep passo, int) {
      if (passo == scheduler::HandoverStep::JobCreated)
        proxy.delayAnswers(std::chrono::milliseconds(300));
    });
    // Typed as soon as the proxy has the document and holds its answer back, on the window that
    // has the keyboard.
    bool digitou = false;
    bool naEspera = false;
    QTimer olho;
    QObject::connect(&olho, &QTimer::timeout, [&] {
      if (digitou || !proxy.firstSeen(kSendDocument)) return;
      digitou = true;
      naEspera =
          scheduler::waiting() && !janela_de_espera() && QApplication::activeWindow() == janela;
      for (const QKeyCombination tecla : teclas)
        QTest::keyClick(janela->windowHandle(), tecla.key(), tecla.keyboardModifiers());
    });
    olho.start(10);
    mensagens_.clear();
    botao->click();
    processa();
    olho.stop();
    scheduler::setHandoverHook({});
    EXPECT_TRUE(digitou);
    EXPECT_TRUE(naEspera);
    nenhuma_mensagem();
    EXPECT_EQ(textos(), antes);
    EXPECT_EQ(margens(), margensAntes);
    ASSERT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kGuardaMs)));
    sem_proxy();
    EXPECT_EQ(trabalhos_de().size(), feitos + 1);
  }
}

}  // namespace
