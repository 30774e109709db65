// The wait on the print scheduler as the operator lives it, on a private scheduler of this
// test's own behind the tests' IPP proxy: the keys of habit on the wait window, windows closed
// and the program ended during a hand-over, a job the scheduler accepted before a silence, and
// the reason given when the server closes the connection.

#include "tests/e2e/fila_com_falhas.h"

#include "tests/support/gerenciador_x11.h"

#include <QLabel>
#include <QWindow>

#include <optional>
#include <thread>

namespace {

// A window closed as the program's own code closes it: its platform window is asked to close,
// which Qt lets through even to a window under a modal one.
void fecha_pelo_programa(QWidget* janela) { janela->windowHandle()->close(); }

class EsperaNaFila : public FalhaNaFila {
 protected:
  // The box-front job of 27 pages (about 90 KB) on a print server that reads it at 5 KiB/s:
  // a hand-over of many seconds, with the wait's window shown and its progress moving.
  void documento_lento() {
    abre_na_fila(kTipoFrenteCaixa);
    c().txtnumero[0]->setText("27");
    c().txtnumero[1]->setText("27");
    scheduler::setAnswerTime(std::chrono::milliseconds(3000));
    por_proxy_na_rede().readRequestsAt(5 * 1024);
  }
};

// Return and Space on the wait's window, and Return on the print button as the wait begins,
// never stop a print nor start another: the job prints once. Escape stops the hand-over: the
// operator is told, and the job is cancelled by its number.
TEST_F(EsperaNaFila, TeclasDeHabitoNaoParamAImpressaoEscParaEla) {
  documento_lento();
  {
    int teclas = 0;
    // Return on the print button, as the operator presses it again at once.
    QTimer::singleShot(100, [this] { QTest::keyClick(janela_->windowHandle(), Qt::Key_Return); });
    const NaEspera emEspera(
        [&](QWidget* espera) {
          for (const Qt::Key k : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            QTest::keyClick(espera->windowHandle(), k);
            ++teclas;
          }
        },
        [](QWidget* espera) { return progresso(espera) > 0; });
    imprime();
    EXPECT_TRUE(emEspera.feito());
    EXPECT_EQ(teclas, 3);
  }
  nenhuma_mensagem();
  ASSERT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kGuardaMs)));
  EXPECT_EQ(vivos(), 1);

  mensagens_.clear();
  {
    const NaEspera emEspera(
        [](QWidget* espera) { QTest::keyClick(espera->windowHandle(), Qt::Key_Escape); },
        [](QWidget* espera) { return progresso(espera) > 0; });
    imprime();
    EXPECT_TRUE(emEspera.feito());
  }
  parada_pelo_operador(2);
}

// A wait whose window has no Cancelar (the list read) is not ended by Escape nor by closing
// its window: the click goes on and prints.
TEST_F(EsperaNaFila, EsperaSemCancelarNaoAcabaComEscNemFechando) {
  abre_na_fila(kTipoFrenteCaixa);
  // Answers 0.9 s late, well within the bound.
  scheduler::setAnswerTime(std::chrono::milliseconds(3000));
  por_proxy().delayAnswers(std::chrono::milliseconds(900));
  const NaEspera emEspera([](QWidget* espera) {
    QTest::keyClick(espera->windowHandle(), Qt::Key_Escape);
    fecha_pelo_programa(espera);
    EXPECT_TRUE(espera->isVisible());
  });
  imprime();
  EXPECT_TRUE(emEspera.feito());
  nenhuma_mensagem();
  sem_proxy();
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 1}, {kRaw, 0}}));
}

// Counts the program's quit requests that reach the application.
struct Saidas : QObject {
  Saidas() { qApp->installEventFilter(this); }
  ~Saidas() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* alvo, QEvent* e) override {
    if (e->type() != QEvent::Quit || alvo != qApp) return false;
    ++vezes;
    return true;
  }
  int vezes = 0;
};

// Processes events for a moment, as the program's event loop would.
void um_momento() { QTest::qWait(300); }

// The calibration window and the main window closed by the window manager while the test
// print waits on a slow scheduler, before the wait's window shows and while it shows: the
// same both times, each close refused (the print goes on and prints, nothing closes under it
// or afterwards by itself); the calibration window's own unloading and a close from the
// program's code are refused alike. Once the wait is over, the window manager's close closes
// each, the calibration window unloaded.
TEST_F(EsperaNaFila, JanelasFechadasPeloGerenciadorNaEsperaFicamAbertas) {
  if (!testtools::onX11()) GTEST_SKIP() << "needs an X display (the test command runs it on Xvfb)";
  abre_na_fila(kTipoFrenteCaixa);
  const LigaImpressoesTeste ligacao(janela());
  c().cmd_calibra->click();
  processa();
  QPointer<QWidget> calibragem = windows::find(QStringLiteral("FrmMargensCxZPL45"));
  ASSERT_NE(calibragem, nullptr);
  scheduler::setAnswerTime(std::chrono::milliseconds(3000));
  por_proxy().delayAnswers(std::chrono::milliseconds(1500));
  const struct {
    const char* caso;
    bool comAJanelaDeEspera;
  } casos[] = {{"before the wait's window shows", false}, {"while it shows", true}};
  int impressos = 0;
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    bool naEspera = false;
    bool abertas = false;
    const auto fecha = [&] {
      naEspera = scheduler::waiting() && (janela_de_espera() != nullptr) == caso.comAJanelaDeEspera;
      EXPECT_TRUE(testtools::closeAsWindowManager(calibragem));
      EXPECT_TRUE(testtools::closeAsWindowManager(janela_.get()));
      um_momento();
      // The program's own ways: the main window's closing unloads the calibration window.
      windows::close(QStringLiteral("FrmMargensCxZPL45"));
      janela_->windowHandle()->close();
      um_momento();
      abertas = calibragem && calibragem->isVisible() && janela_->isVisible();
    };
    std::optional<NaEspera> emEspera;
    if (caso.comAJanelaDeEspera) {
      emEspera.emplace([&](QWidget*) { fecha(); });
    } else {
      QTimer::singleShot(100, fecha);
    }
    mensagens_.clear();
    calibragem->findChild<QPushButton*>("cmd_teste")->click();
    ++impressos;
    EXPECT_TRUE(naEspera);
    EXPECT_TRUE(abertas);
    nenhuma_mensagem();
    um_momento();
    ASSERT_TRUE(calibragem);
    EXPECT_TRUE(calibragem->isVisible());
    EXPECT_TRUE(janela_->isVisible());
  }
  sem_proxy();
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, impressos}, {kRaw, 0}}));
  ASSERT_TRUE(testtools::closeAsWindowManager(calibragem));
  for (int i = 0; i < 50 && calibragem; ++i) um_momento();
  EXPECT_TRUE(calibragem.isNull());
  ASSERT_TRUE(testtools::closeAsWindowManager(janela_.get()));
  for (int i = 0; i < 50 && janela_->isVisible(); ++i) um_momento();
  EXPECT_FALSE(janela_->isVisible());
}

// The program asked to end during a hand-over, on its own (a quit, as the session's end asks
// it): refused, as a close is; the hand-over goes on to its end, the operator is told of no
// failure that did not happen, and the window stays. Asked again once the wait is over, the
// program ends.
TEST_F(EsperaNaFila, SaidaPedidaNaEsperaERecusada) {
  documento_lento();
  const Saidas saidas;
  int saidasNaEspera = -1;
  const NaEspera emEspera(
      [&](QWidget*) {
        QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
        um_momento();
        saidasNaEspera = saidas.vezes;
      },
      [](QWidget* espera) { return progresso(espera) > 0; });
  imprime();
  EXPECT_TRUE(emEspera.feito());
  EXPECT_EQ(saidasNaEspera, 0);
  nenhuma_mensagem();
  um_momento();
  EXPECT_EQ(saidas.vezes, 0);
  EXPECT_TRUE(janela_->isVisible());
  QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
  processa();
  EXPECT_EQ(saidas.vezes, 1);
  ASSERT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kGuardaMs)));
  sem_proxy();
  EXPECT_EQ(vivos(), 1);
}

// Once the scheduler has taken the document, the job is its own: a question about the queue
// that goes unanswered afterwards, the wait given up at its silence, neither cancels it nor
// makes the print a failure. What ends the click is that silence, a bound after the document's
// answer: the round's ceiling, which counts from the click's list read through every answer
// before the document's (and whatever a loaded machine adds to them), is out of reach. The
// wait given up is measured where it is, on the proxy's clock: from the unanswered question's
// arrival to the program's leaving its connection.
TEST_F(EsperaNaFila, TrabalhoAceitoNaoECanceladoPorUmSilencioDepois) {
  abre_na_fila(kTipoFrenteCaixa);
  scheduler::setRoundTime(std::chrono::milliseconds(kGuardaMs));
  auto& proxy = por_proxy();
  proxy.hold(kGetPrinterAttributes);
  imprime();
  nenhuma_mensagem();
  const QString vistos = pedidos_vistos();
  EXPECT_TRUE(vistos.contains(QStringLiteral("b!"))) << vistos.toStdString();
  const auto retido = deixado(proxy, kGetPrinterAttributes, true);
  ASSERT_TRUE(retido) << "the program stayed on the unanswered question's connection";
  // Given up at the silence, a bound after the document's answer, not at the ceiling: a guard
  // at a few bounds, not a measure.
  EXPECT_LT(
      std::chrono::duration_cast<std::chrono::milliseconds>(*retido->clientLeftAt - retido->seenAt)
          .count(),
      kDitoEmMs);
  ASSERT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kGuardaMs)));
  sem_proxy();
  EXPECT_EQ(vivos(), 1) << vistos.toStdString();
}

// A server that drops the connection at a request of the click, the job's creation or its
// document, after answering the ones before it: the operator is told it did not answer,
// never of a success (the answer to an earlier request) as the reason.
TEST_F(EsperaNaFila, ConexaoFechadaPeloServidorNaoDaSucessoComoMotivo) {
  const struct {
    const char* caso;
    int passam;  // requests answered before the one dropped (the list read's two)
    int largado;
  } casos[] = {
      {"the job's creation dropped", 2, kCreateJob},
      {"its document dropped", 3, kSendDocument},
  };
  abre_na_fila(kTipoFrenteCaixa);
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    por_proxy().dropAfter(caso.passam);
    mensagens_.clear();
    imprime();
    bool largado = false;
    for (const auto& r : proxy_->requests())
      largado = largado || (r.dropped && r.operation == caso.largado);
    EXPECT_TRUE(largado) << pedidos_vistos().toStdString();
    um_aviso(kSemResposta);
    sem_proxy();
  }
}

// The password window a queue's login brings up, once it is the window that takes the keys.
QWidget* janela_de_senha() {
  QWidget* janela = QApplication::activeModalWidget();
  if (!janela || !janela->isVisible()) return nullptr;
  for (const QLineEdit* campo : janela->findChildren<QLineEdit*>()) {
    if (campo->echoMode() == QLineEdit::Password) return janela;
  }
  return nullptr;
}

// A queue whose jobs need a login: the password window comes up over the wait, and the
// operator types the password two seconds later, as a person does, past the bound, and presses
// Return: the job prints, on a print server that takes the connection that follows a second
// late too (its queue of connections full meanwhile), the bound 1.5 s there: the time the
// operator took is no silence of the server's; and on one that asks for it only once it has the
// whole request, whose refusal is the program's to send the request again for, not libcups's
// (which does so only for a refusal that comes before the body). Escape there instead: the
// operator is told the password was not given, and nothing prints. Meanwhile the wait's window
// never covers the password window, and the pointer over it is the usual one, not the wait's.
TEST_F(EsperaNaFila, SenhaDigitadaSobreAEsperaImprime) {
  const struct {
    const char* caso;
    QByteArray digitada;  // empty: Escape
    bool conexaoTardia;
    bool depoisDoPedido;  // asked for only once the server has the request whole
    QStringList avisos;
    int impressos;  // jobs it prints
  } casos[] = {
      {"typed after two seconds", "segredo", false, false, {}, 1},
      {"typed after two seconds, the next connection taken a second late",
       "segredo",
       true,
       false,
       {},
       1},
      {"typed after two seconds, asked for once the server has the whole request",
       "segredo",
       false,
       true,
       {},
       1},
      {"Escape",
       {},
       false,
       false,
       {"Não foi possível imprimir na impressora etiquetas-pdf: o serviço de impressão (CUPS) "
        "pediu uma senha que não foi dada."},
       0},
  };
  abre_na_fila(kTipoFrenteCaixa);
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    if (caso.conexaoTardia) scheduler::setAnswerTime(std::chrono::milliseconds(1500));
    const int antes = vivos();
    auto& proxy = caso.conexaoTardia ? por_proxy_na_rede() : por_proxy();
    proxy.requirePassword("segredo", caso.depoisDoPedido);
    QElapsedTimer desde;
    bool respondida = false;
    bool coberta = false;
    bool ampulheta = false;  // the wait's cursor over the password window
    QTimer retomada;
    retomada.setSingleShot(true);
    QObject::connect(&retomada, &QTimer::timeout, [&proxy] { proxy.resumeAccepting(); });
    QTimer olho;
    QObject::connect(&olho, &QTimer::timeout, [&] {
      QWidget* senha = janela_de_senha();
      if (!senha || respondida) return;
      if (!desde.isValid()) {
        desde.start();
        // libcups connects again once the password is typed: the server's machine answers
        // that connection only when the kernel sends it again, a second on.
        if (caso.conexaoTardia) proxy.stopAccepting();
      }
      if (janela_de_espera()) coberta = true;
      const QCursor* cursor = QApplication::overrideCursor();
      if (cursor && cursor->shape() == Qt::WaitCursor) ampulheta = true;
      if (desde.elapsed() < 2000) return;
      respondida = true;
      if (caso.digitada.isEmpty()) {
        QTest::keyClick(senha->windowHandle(), Qt::Key_Escape);
        return;
      }
      for (const char letra : caso.digitada) QTest::keyClick(senha->windowHandle(), letra);
      QTest::keyClick(senha->windowHandle(), Qt::Key_Return);
      if (caso.conexaoTardia) retomada.start(300);
    });
    olho.start(50);
    mensagens_.clear();
    imprime();
    olho.stop();
    retomada.stop();
    EXPECT_TRUE(respondida);
    EXPECT_FALSE(coberta);
    EXPECT_FALSE(ampulheta);
    EXPECT_GE(proxy.passwordRefusals(), 1);
    EXPECT_EQ(mensagens_.texts(), caso.avisos);
    scheduler::setAnswerTime(kResposta);
    sem_proxy();
    EXPECT_EQ(vivos(), antes + caso.impressos);
  }
}

// A print server frozen, its connection reset, or its link gone down (nothing of ours
// acknowledged, what our kernel sends again included), in the middle of the document: the
// operator is told it did not answer, within the bound and a second of the document's start (the
// bound 2 s here), the job is cancelled by its number (not left waiting for a document that
// never comes), and the next click prints. A cancel the scheduler refuses then (it may still
// have been taking the document) is sent again by the next click, which cancels the job rather
// than leaving it held for the scheduler's own time-out. One the scheduler answers "not
// possible", as it does for a job that has ended (cancelled by an administrator meanwhile), is
// settled: no later read of the printers (the list opened, the next click) sends it again; so is
// one refused in HTTP (403, or a password asked for, as a remote scheduler that lets only a
// logged-in owner cancel), said once in its words: the job, without its document, never
// prints, and the scheduler ends it itself; a password its cancel is asked for beside a later
// read of the printers (the list opened) is never asked of the operator. Frozen while
// the window's thread is held up (from the document's request on, as a window a loaded machine
// stalls), with the conversation still writing the document or with its end written into our
// kernel and the answer awaited: the conversation's own wait finds the silence and ends the
// hand-over itself, and the connection is reset there and then, its end never left to reach
// the server; the server sees that connection end while the window is still held.
TEST_F(EsperaNaFila, DocumentoCortadoNoMeioCancelaOTrabalho) {
  enum class Corte { Congela, Reinicia, CaiOLink };
  enum class Cancelamento { Confirmado, Recusado, JaTerminado, Proibido, SenhaDepois };
  const struct {
    const char* caso;
    Corte corte;
    Cancelamento cancelamento;
    int depois;  // the cancels the later reads send: the list opened, the next click
    bool janelaRetida = false;
    // 100, about half a megabyte: far more than the server's kernel takes for it, however late
    // the server reads up to the cut on a loaded machine. 27, about 90 KB: all of it goes into
    // our kernel's buffers at once, its end included.
    int paginas = 100;
  } casos[] = {
      {"frozen", Corte::Congela, Cancelamento::Confirmado, 0},
      {"frozen, the window held up", Corte::Congela, Cancelamento::Confirmado, 0, true},
      {"frozen, its end written, the window held up", Corte::Congela, Cancelamento::Confirmado, 0,
       true, 27},
      {"reset", Corte::Reinicia, Cancelamento::Confirmado, 0},
      {"reset, its cancel refused", Corte::Reinicia, Cancelamento::Recusado, 2},
      {"reset, the job cancelled meanwhile by an administrator: its cancel not possible",
       Corte::Reinicia, Cancelamento::JaTerminado, 0},
      {"reset, its cancel forbidden in HTTP", Corte::Reinicia, Cancelamento::Proibido, 0},
      {"reset, its cancel unanswered, then asked a password", Corte::Reinicia,
       Cancelamento::SenhaDepois, 1},
      {"its link gone down", Corte::CaiOLink, Cancelamento::Confirmado, 0},
  };
  constexpr auto kLimite = std::chrono::milliseconds(2000);
  abre_na_fila(kTipoFrenteCaixa);
  int impressos = 0;
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    // The last case.
    if (caso.corte == Corte::CaiOLink && !testtools::IppProxy::canDropLinks())
      GTEST_SKIP() << "a link gone down: this machine refuses a socket filter to this user";
    scheduler::setAnswerTime(kLimite);
    c().txtnumero[0]->setText(QString::number(caso.paginas));
    c().txtnumero[1]->setText(QString::number(caso.paginas));
    auto& proxy = por_proxy_na_rede();
    switch (caso.corte) {
      case Corte::Congela:
        proxy.freezeAfterBodyBytes(40000);
        break;
      case Corte::Reinicia:
        proxy.resetAfterBodyBytes(40000);
        break;
      case Corte::CaiOLink:
        proxy.dropLinkAfterBodyBytes(40000);
        break;
    }
    // The server's kernel takes little of the document (its receive buffer cut to 4 KiB by a
    // read limit that does not slow it down): the conversation is still writing it at the cut.
    if (caso.janelaRetida) proxy.readRequestsAt(1 << 20);
    if (caso.cancelamento == Cancelamento::Recusado)
      proxy.answerWith(kCancelJob, IPP_STATUS_ERROR_NOT_AUTHORIZED, "Not authorized.");
    if (caso.cancelamento == Cancelamento::Proibido) proxy.answerHttpError(403, "/jobs/");
    if (caso.cancelamento == Cancelamento::SenhaDepois) proxy.hold(kCancelJob);
    if (caso.cancelamento == Cancelamento::JaTerminado) {
      // The administrator cancels the job as soon as it is made, straight on the scheduler.
      scheduler::setHandoverHook([](scheduler::HandoverStep passo, int job) {
        if (passo == scheduler::HandoverStep::JobCreated)
          testtools::run(QStringLiteral("cancel"), {QString::number(job)});
      });
    }
    // The window's thread held from the document's request until the server has seen the
    // program leave that request's connection, or for four bounds.
    const auto documentoDeixado = [&proxy] {
      for (const auto& r : proxy.requests()) {
        if (r.operation == kSendDocument) return r.clientLeftAt.has_value();
      }
      return false;
    };
    bool retida = false;
    bool fechadaNaRetencao = false;
    QTimer olho;
    QObject::connect(&olho, &QTimer::timeout, [&] {
      if (!caso.janelaRetida || retida || !proxy.firstSeen(kSendDocument)) return;
      retida = true;
      QElapsedTimer relogio;
      relogio.start();
      while (!documentoDeixado() && relogio.elapsed() < 4 * kLimite.count())
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      fechadaNaRetencao = documentoDeixado();
    });
    olho.start(20);
    const size_t antes = trabalhos_de(kPdf).size();
    mensagens_.clear();
    std::chrono::steady_clock::time_point dito;
    {
      // A frozen document taken for one still going out would be waited for without end.
      const Guarda guarda(proxy_, 10 * kLimite.count());
      imprime();
      dito = std::chrono::steady_clock::now();
      EXPECT_FALSE(guarda.passou());
    }
    olho.stop();
    scheduler::setHandoverHook({});
    // The document goes at the loopback's pace up to the cut: from its request on.
    const auto documento = proxy.firstSeen(kSendDocument);
    ASSERT_TRUE(documento);
    if (caso.janelaRetida) {
      EXPECT_TRUE(retida);
      EXPECT_TRUE(fechadaNaRetencao) << "the document's connection still open at the server after "
                                     << 4 * kLimite.count() << " ms of the window held";
    } else {
      EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(dito - *documento).count(),
                kLimite.count() + 1000);
    }
    scheduler::setAnswerTime(kResposta);
    ASSERT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kDitoEmMs)));
    // The cancels sent from here on, beside the later reads of the printers.
    const auto desde = std::chrono::steady_clock::now();
    const QString vistos = pedidos_vistos();
    const auto jobs = trabalhos_de(kPdf);
    ASSERT_EQ(jobs.size(), antes + 1) << vistos.toStdString();
    const int cortado = jobs.back().id;
    switch (caso.cancelamento) {
      case Cancelamento::Confirmado:
        um_aviso(kSemResposta);
        EXPECT_EQ(jobs.back().estado, IPP_JSTATE_CANCELED) << vistos.toStdString();
        break;
      case Cancelamento::Recusado:
        // The refusal in the scheduler's words; and at the next read (the list opened) it
        // is refused again, and asked again at the one after.
        um_aviso(kSemResposta.chopped(1) +
                 QStringLiteral("; o cancelamento do trabalho %1 foi recusado: Not authorized.")
                     .arg(cortado));
        proxy.answerWith(kCancelJob, IPP_STATUS_ERROR_NOT_AUTHORIZED, "Not authorized.");
        break;
      case Cancelamento::Proibido:
        um_aviso(kSemResposta.chopped(1) +
                 QStringLiteral("; o cancelamento do trabalho %1 foi recusado: o serviço de "
                                "impressão (CUPS) não está funcionando (HTTP 403 Forbidden).")
                     .arg(cortado));
        break;
      case Cancelamento::SenhaDepois:
        // Not answered: the job is left for the next read, whose cancel is then asked for a
        // password.
        um_aviso(kSemResposta);
        proxy.requirePassword("segredo", false, "/jobs/");
        break;
      case Cancelamento::JaTerminado:
        // In the scheduler's own words.
        um_aviso(kSemResposta.chopped(1) +
                 QStringLiteral("; o cancelamento do trabalho %1 foi recusado: Job #%1 is "
                                "already canceled - can't cancel.")
                     .arg(cortado));
        break;
    }
    // A password window shown from here on is noted, and answered as not given.
    int senhas = 0;
    QObject::disconnect(&olho, nullptr, nullptr, nullptr);
    QObject::connect(&olho, &QTimer::timeout, [&senhas] {
      if (QWidget* senha = janela_de_senha()) {
        ++senhas;
        QTest::keyClick(senha->windowHandle(), Qt::Key_Escape);
      }
    });
    olho.start(50);
    QTest::mouseClick(c().CMBPRINTER, Qt::LeftButton);
    processa();
    QTest::keyClick(c().CMBPRINTER->view(), Qt::Key_Escape);
    if (caso.cancelamento == Cancelamento::Recusado) {
      EXPECT_NE(estado_do_trabalho(cortado), IPP_JSTATE_CANCELED) << pedidos_vistos().toStdString();
    }
    mensagens_.clear();
    imprime();
    nenhuma_mensagem();
    olho.stop();
    EXPECT_EQ(senhas, 0);
    // Those refused in HTTP are noted at their head, before their operation is read.
    int cancelamentos = 0;
    for (const auto& r : proxy.requests()) {
      cancelamentos += (r.operation == kCancelJob || r.httpStatus == 403) && r.seenAt >= desde;
    }
    cancelamentos += proxy.passwordRefusals();
    EXPECT_EQ(cancelamentos, caso.depois) << pedidos_vistos().toStdString();
    sem_proxy();
    if (caso.cancelamento == Cancelamento::Proibido ||
        caso.cancelamento == Cancelamento::SenhaDepois) {
      // Left to the scheduler, which ends it at its own time-out; the test ends it now.
      EXPECT_NE(estado_do_trabalho(cortado), IPP_JSTATE_CANCELED);
      cupsCancelJob2(CUPS_HTTP_DEFAULT, kPdf.toUtf8().constData(), cortado, 0);
    }
    EXPECT_EQ(estado_do_trabalho(cortado), IPP_JSTATE_CANCELED) << vistos.toStdString();
    ++impressos;
    EXPECT_EQ(vivos(), impressos);
  }
}

// A web server that answers every request with an HTTP error, or a redirection elsewhere, is no
// print service answering "no printers": the click says the print service is not working, in
// the HTTP words, within the bound of its first request (no wait for a silence), having sent
// its one question's request twice at most; the list stays.
TEST_F(EsperaNaFila, ErroHttpEmTodosOsPedidosNaoENenhumaImpressora) {
  // Long enough that "within it" holds on a loaded machine.
  constexpr auto kLimite = std::chrono::milliseconds(3000);
  const struct {
    int http;
    const char* aviso;
  } casos[] = {
      {404,
       "Não foi possível imprimir na impressora etiquetas-pdf: o serviço de impressão (CUPS) "
       "não está funcionando (HTTP 404 Not Found)."},
      {400,
       "Não foi possível imprimir na impressora etiquetas-pdf: o serviço de impressão (CUPS) "
       "não está funcionando (HTTP 400 Bad Request)."},
      {302,
       "Não foi possível imprimir na impressora etiquetas-pdf: o serviço de impressão (CUPS) "
       "não está funcionando (HTTP 302 Found)."},
      // The words HTTP gives the status, where libcups has none or others.
      {300,
       "Não foi possível imprimir na impressora etiquetas-pdf: o serviço de impressão (CUPS) "
       "não está funcionando (HTTP 300 Multiple Choices)."},
      {307,
       "Não foi possível imprimir na impressora etiquetas-pdf: o serviço de impressão (CUPS) "
       "não está funcionando (HTTP 307 Temporary Redirect)."},
      {308,
       "Não foi possível imprimir na impressora etiquetas-pdf: o serviço de impressão (CUPS) "
       "não está funcionando (HTTP 308 Permanent Redirect)."},
      {505,
       "Não foi possível imprimir na impressora etiquetas-pdf: o serviço de impressão (CUPS) "
       "não está funcionando (HTTP 505 HTTP Version Not Supported)."},
      {503,
       "Não foi possível imprimir na impressora etiquetas-pdf: o serviço de impressão (CUPS) "
       "não está funcionando (HTTP 503 Service Unavailable)."},
      // None: the number alone. 429 (Too Many Requests, named in RFC 6585, not in RFC 9110's
      // table) lies between two named ones, and never takes the next one's words.
      {429,
       "Não foi possível imprimir na impressora etiquetas-pdf: o serviço de impressão (CUPS) "
       "não está funcionando (HTTP 429)."},
      {599,
       "Não foi possível imprimir na impressora etiquetas-pdf: o serviço de impressão (CUPS) "
       "não está funcionando (HTTP 599)."},
  };
  abre_na_fila(kTipoFrenteCaixa);
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.http);
    scheduler::setAnswerTime(kLimite);
    auto& proxy = por_proxy();
    proxy.answerHttpError(caso.http);
    mensagens_.clear();
    const auto clique = std::chrono::steady_clock::now();
    imprime();
    EXPECT_LT(ms_desde(inicio_da_espera(clique)), kLimite.count());
    um_aviso(QString::fromUtf8(caso.aviso));
    EXPECT_EQ(lista_de_impressoras(), (QStringList{kPdf, kRaw}));
    // The click's one question, the list read.
    EXPECT_LE(proxy.requests().size(), 2u);
    scheduler::setAnswerTime(kResposta);
    sem_proxy();
  }
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 0}, {kRaw, 0}}));
}

// The count shown while a document goes to a slow reader is what the reader took: never more
// than the proxy has read, but for what the reader's own kernel holds for it (its receive
// buffer, cut to 4 KiB here, which the kernel doubles) and a little framing; Cancelar stays
// as long as some of the document has not been taken.
TEST_F(EsperaNaFila, ProgressoContaOQueOServicoRecebeu) {
  documento_lento();
  testtools::IppProxy& proxy = *proxy_;
  int vistas = 0;
  int adiante = 0;
  qint64 excesso = 0;
  int semCancelar = 0;
  QTimer olho;
  QObject::connect(&olho, &QTimer::timeout, [&] {
    QWidget* espera = janela_de_espera();
    if (!espera) return;
    const qint64 lido = proxy.bytesReadFromClients();
    QString texto;
    for (const QLabel* l : espera->findChildren<QLabel*>()) texto += l->text();
    const qsizetype de = texto.lastIndexOf(u'\n');
    if (de < 0 || !texto.endsWith(u"KB enviados")) return;
    const qint64 kb = texto.mid(de + 1).section(u' ', 0, 0).toLongLong();
    const qint64 total = texto.mid(de + 1).section(u' ', 2, 2).toLongLong();
    ++vistas;
    if (kb * 1024 > lido + 8192) ++adiante;
    excesso = std::max(excesso, kb * 1024 - lido);
    if (kb < total && !cancelar(espera)) ++semCancelar;
  });
  olho.start(50);
  imprime();
  olho.stop();
  nenhuma_mensagem();
  EXPECT_GT(vistas, 20);
  EXPECT_EQ(adiante, 0) << excesso;
  EXPECT_EQ(semCancelar, 0);
  ASSERT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kGuardaMs)));
  sem_proxy();
  EXPECT_EQ(vivos(), 1);
}

// A hand-over frozen in the middle of its document, on a print server that then trickles every
// answer a byte at a time: the window stops waiting at the silence, and the cancel it then
// sends, whose answer trickles too, ends by its own deadline however the server goes on. The
// operator hears once that the scheduler did not answer, the window closes when asked, and the
// job, whose document never went whole, is cancelled beside the next click at the latest.
TEST_F(EsperaNaFila, CancelamentoAosPingosAcabaNoPrazo) {
  abre_na_fila(kTipoFrenteCaixa);
  // A document larger than what the server's kernel takes for it (cut to 4 KiB by a read
  // limit that does not slow it down): most of it stays on this side.
  c().txtnumero[0]->setText("27");
  c().txtnumero[1]->setText("27");
  testtools::IppProxy& proxy = por_proxy_na_rede();
  proxy.readRequestsAt(1 << 20);
  int trabalho = 0;
  // From the job's creation, when the server turns silent and trickling, on.
  QElapsedTimer relogio;
  scheduler::setHandoverHook([&](scheduler::HandoverStep passo, int numero) {
    if (passo != scheduler::HandoverStep::JobCreated) return;
    trabalho = numero;
    proxy.freezeAfterBodyBytes(1000);
    proxy.trickleAnswers(1, std::chrono::milliseconds(300));
    relogio.start();
  });
  imprime();
  ASSERT_TRUE(relogio.isValid());
  const qint64 levou = relogio.elapsed();
  scheduler::setHandoverHook({});
  um_aviso(kSemResposta);
  // The silence at the bound, then the cancel's deadline of a bound: a guard at a few times
  // that, against a wait without end.
  EXPECT_LT(levou, 6 * kResposta.count());
  bool cancelou = false;
  for (const auto& r : proxy.requests()) cancelou = cancelou || r.operation == kCancelJob;
  EXPECT_TRUE(cancelou) << pedidos_vistos().toStdString();
  ASSERT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kDitoEmMs)));
  sem_proxy();
  ASSERT_GT(trabalho, 0);
  mensagens_.clear();
  imprime();
  nenhuma_mensagem();
  EXPECT_EQ(estado_do_trabalho(trabalho), IPP_JSTATE_CANCELED);
  janela_->windowHandle()->close();
  processa();
  EXPECT_FALSE(janela_->isVisible());
}

// A scheduler that sends an answer's head and then nothing, on the click's first question (the
// list read): said at the bound, not at twice it, on a local socket, whose received bytes the
// kernel does not count, as over the network, whatever of the request it took as the head went
// out.
TEST_F(EsperaNaFila, CabecalhoSemCorpoDitoNoLimite) {
  constexpr auto kLimite = std::chrono::milliseconds(3000);
  abre_na_fila(kTipoFrenteCaixa);
  for (const bool rede : {false, true}) {
    SCOPED_TRACE(rede ? "network" : "local socket");
    scheduler::setAnswerTime(kLimite);
    testtools::IppProxy& proxy = rede ? por_proxy_na_rede() : por_proxy();
    proxy.pauseAfterHead(3 * kLimite);
    mensagens_.clear();
    imprime();
    const auto dito = std::chrono::steady_clock::now();
    um_aviso(kSemResposta);
    // The list read's first request: the printers'.
    const auto pedidos = proxy.requests();
    ASSERT_FALSE(pedidos.empty());
    const qint64 ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(dito - pedidos.front().seenAt)
            .count();
    EXPECT_GE(ms, kLimite.count() - 100);
    // Within about a second of it: a further count would take another whole bound.
    EXPECT_LT(ms, kLimite.count() + 2000);
    ASSERT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kGuardaMs)));
    sem_proxy();
  }
}

// The scheduler refusing the read of its printers, with words of its own: those words, whatever
// status it gives (an internal error and an unavailable service included, which libcups also
// gives its own failures).
TEST_F(EsperaNaFila, RecusaDaListaComAsPalavrasDoServico) {
  const struct {
    const char* caso;
    int status;
  } casos[] = {
      {"internal error", IPP_STATUS_ERROR_INTERNAL},
      {"service unavailable", IPP_STATUS_ERROR_SERVICE_UNAVAILABLE},
      {"bad request", IPP_STATUS_ERROR_BAD_REQUEST},
  };
  abre_na_fila(kTipoFrenteCaixa);
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    por_proxy().answerWith(kCupsGetPrinters, caso.status, "A lista de filas está em manutenção.");
    mensagens_.clear();
    imprime();
    um_aviso(
        QStringLiteral("Não foi possível imprimir na impressora etiquetas-pdf: A lista de "
                       "filas está em manutenção."));
    sem_proxy();
  }
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 0}, {kRaw, 0}}));
}

// Cancelar on a large document going to a slow reader over the network: the document stops
// there and then, not once the reader has drained all that was queued for it.
TEST_F(EsperaNaFila, CancelarCortaODocumentoNaHora) {
  abre_na_fila(kTipoFrenteCaixa);
  c().txtnumero[0]->setText("270");
  c().txtnumero[1]->setText("270");
  scheduler::setAnswerTime(std::chrono::milliseconds(3000));
  testtools::IppProxy& proxy = por_proxy_na_rede();
  proxy.readRequestsAt(64 * 1024);
  qint64 noClique = -1;
  const NaEspera emEspera(
      [&](QWidget* espera) {
        noClique = proxy.bytesReadFromClients();
        clica_cancelar(espera);
      },
      [](QWidget* espera) { return progresso(espera) >= 5 && cancelar(espera); });
  imprime();
  EXPECT_TRUE(emEspera.feito());
  // As long again as the reader takes to drain what the connection held (about 100 KiB).
  for (int i = 0; i < 7; ++i) um_momento();
  // Beyond what the reader's own kernel had taken already (4 KiB, doubled) and the cancel's
  // own request, nothing more of it went.
  EXPECT_LT(proxy.bytesReadFromClients() - noClique, 16 * 1024);
  parada_pelo_operador(1);
}

// A cancel the scheduler refuses is never said as done: once the whole document may have
// reached it and no answer to it came, whether the window gave up on that answer or the
// operator pressed Cancelar, the operator hears it was refused, in the scheduler's words, and
// that the job may have printed; and that job is not cancelled later.
TEST_F(EsperaNaFila, CancelamentoRecusadoNaoEDitoFeito) {
  const struct {
    const char* caso;
    bool operador;
    const char* aviso;  // %1: the job
  } casos[] = {
      {"the window gave up", false,
       "o serviço de impressão (CUPS) não respondeu; o cancelamento do trabalho %1 foi "
       "recusado, e ele pode ter sido impresso: Job cannot be canceled."},
      {"Cancelar", true,
       "o cancelamento foi pedido, mas o serviço de impressão (CUPS) o recusou, e o trabalho %1 "
       "pode ter sido impresso: Job cannot be canceled."},
  };
  abre_na_fila(kTipoFrenteCaixa);
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    testtools::IppProxy& proxy = por_proxy();
    proxy.withholdAnswer(kSendDocument);
    proxy.answerWith(kCancelJob, IPP_STATUS_ERROR_NOT_POSSIBLE, "Job cannot be canceled.");
    std::optional<NaEspera> emEspera;
    if (caso.operador) {
      emEspera.emplace(clica_cancelar, [](QWidget* espera) {
        return cancelar(espera) && texto_da_espera(espera).contains(u"Aguardando a resposta");
      });
    }
    // Long enough for the operator to see "Aguardando a resposta…" and press Cancelar, and for a
    // scheduler slowed by a loaded machine to make the job.
    scheduler::setAnswerTime(std::chrono::milliseconds(caso.operador ? 3000 : 2000));
    mensagens_.clear();
    imprime();
    if (emEspera) {
      EXPECT_TRUE(emEspera->feito());
    }
    scheduler::setAnswerTime(kResposta);
    ASSERT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kGuardaMs)));
    sem_proxy();
    const int trabalho = trabalhos_de(kPdf).back().id;
    um_aviso(QStringLiteral("Não foi possível imprimir na impressora etiquetas-pdf: ") +
             QString::fromUtf8(caso.aviso).arg(trabalho));
    mensagens_.clear();
    imprime();
    nenhuma_mensagem();
    EXPECT_NE(estado_do_trabalho(trabalho), IPP_JSTATE_CANCELED);
  }
}

// Cancelar once the whole document reached a print server that then takes no new connection:
// the cancel never goes, and the operator hears it could not be asked, not that it was, and that
// the job may still print.
TEST_F(EsperaNaFila, CancelamentoQueNaoFoiNaoEDitoPedido) {
  abre_na_fila(kTipoFrenteCaixa);
  testtools::IppProxy& proxy = por_proxy_na_rede();
  proxy.withholdAnswer(kSendDocument);
  // Long enough for the operator to see "Aguardando a resposta…" and press Cancelar.
  scheduler::setAnswerTime(std::chrono::milliseconds(3000));
  const NaEspera emEspera(
      [&proxy](QWidget* espera) {
        proxy.stopAccepting();
        clica_cancelar(espera);
      },
      [](QWidget* espera) {
        return cancelar(espera) && texto_da_espera(espera).contains(u"Aguardando a resposta");
      });
  mensagens_.clear();
  imprime();
  EXPECT_TRUE(emEspera.feito());
  scheduler::setAnswerTime(kResposta);
  ASSERT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kGuardaMs)));
  bool cancelou = false;
  for (const auto& r : proxy.requests()) cancelou = cancelou || r.operation == kCancelJob;
  EXPECT_FALSE(cancelou) << pedidos_vistos().toStdString();
  sem_proxy();
  um_aviso(QStringLiteral("Não foi possível imprimir na impressora etiquetas-pdf: o cancelamento "
                          "não pôde ser pedido ao serviço de impressão (CUPS); o trabalho %1 "
                          "ainda pode ser impresso quando ele voltar a responder.")
               .arg(trabalhos_de(kPdf).back().id));
}

// Cancelar once the document's end was written but before it got across to a slow reader: the
// end never reaches the scheduler, the operator hears nothing was printed, and the job is
// cancelled.
TEST_F(EsperaNaFila, CancelarComOFimAindaDesteLado) {
  documento_lento();
  bool escrito = false;
  scheduler::setHandoverHook([&](scheduler::HandoverStep passo, int) {
    escrito = escrito || passo == scheduler::HandoverStep::DocumentWritten;
  });
  const NaEspera emEspera(clica_cancelar, [&](QWidget* espera) {
    return escrito && cancelar(espera) && progresso(espera) < 90;
  });
  imprime();
  scheduler::setHandoverHook({});
  EXPECT_TRUE(emEspera.feito());
  parada_pelo_operador(1);
}

// A document the scheduler takes with attributes it changed or ignored (successful-ok-
// conflicting-attributes) is taken: the print goes as asked, with no message.
TEST_F(EsperaNaFila, DocumentoAceitoComAtributosEmConflito) {
  abre_na_fila(kTipoFrenteCaixa);
  por_proxy().answerStatus(kSendDocument, IPP_STATUS_OK_CONFLICTING);
  imprime();
  nenhuma_mensagem();
  sem_proxy();
  EXPECT_EQ(vivos(), 1);
}

}  // namespace
