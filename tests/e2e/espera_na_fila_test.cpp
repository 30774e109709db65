// The wait on the print scheduler as the operator lives it, on a private scheduler of this
// test's own behind the tests' IPP proxy: the keys of habit on the wait window, windows closed
// and the program ended during a hand-over, a job the scheduler accepted before a silence, and
// the reason given when the server closes the connection.

#include "tests/e2e/fila_com_falhas.h"

#include <QLabel>
#include <QWindow>

namespace {

// A window closed as the window manager closes it: its platform window is asked to close,
// which hands the close to the widget as a spontaneous one.
void fecha_como_o_gerenciador(QWidget* janela) { janela->windowHandle()->close(); }

// Does `acao` once, the first time the wait's window shows and `pronto` holds.
class NaEspera {
 public:
  explicit NaEspera(
      std::function<void(QWidget*)> acao,
      std::function<bool(QWidget*)> pronto = [](QWidget*) { return true; })
      : acao_(std::move(acao)), pronto_(std::move(pronto)) {
    QObject::connect(&relogio_, &QTimer::timeout, [this] {
      if (feito_) return;
      QWidget* espera = janela_de_espera();
      if (!espera || !pronto_(espera)) return;
      feito_ = true;
      acao_(espera);
    });
    relogio_.start(50);
  }
  bool feito() const { return feito_; }

 private:
  std::function<void(QWidget*)> acao_;
  std::function<bool(QWidget*)> pronto_;
  QTimer relogio_;
  bool feito_ = false;
};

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
  // The jobs of the label queue that are not cancelled and have their document.
  static int vivos() {
    int n = 0;
    for (const Trabalho& job : trabalhos_de(kPdf))
      n += job.estado != IPP_JSTATE_CANCELED && job.kbytes > 0;
    return n;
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
  por_proxy().delayAnswers(std::chrono::milliseconds(900));
  const NaEspera emEspera([](QWidget* espera) {
    QTest::keyClick(espera->windowHandle(), Qt::Key_Escape);
    fecha_como_o_gerenciador(espera);
    EXPECT_TRUE(espera->isVisible());
  });
  imprime();
  EXPECT_TRUE(emEspera.feito());
  nenhuma_mensagem();
  sem_proxy();
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 1}, {kRaw, 0}}));
}

// The calibration window closed (by the window manager, and unloaded as the main window's own
// closing unloads it), then the main window, while the test print waits on a slow scheduler:
// nothing is closed under the wait, which prints; both close once it is over.
TEST_F(EsperaNaFila, JanelasFechadasDuranteAEsperaFechamDepois) {
  abre_na_fila(kTipoFrenteCaixa);
  const LigaImpressoesTeste ligacao(janela());
  c().cmd_calibra->click();
  processa();
  QPointer<QWidget> calibragem = windows::find(QStringLiteral("FrmMargensCxZPL45"));
  ASSERT_NE(calibragem, nullptr);
  scheduler::setAnswerTime(std::chrono::milliseconds(3000));
  por_proxy().delayAnswers(std::chrono::milliseconds(1500));
  bool abertasNaEspera = false;
  QTimer::singleShot(150, [&] {
    fecha_como_o_gerenciador(calibragem);
    // As the main window's own closing unloads the calibration windows.
    windows::close(QStringLiteral("FrmMargensCxZPL45"));
    fecha_como_o_gerenciador(janela_.get());
    processa();
    abertasNaEspera = calibragem && calibragem->isVisible() && janela_->isVisible();
  });
  mensagens_.clear();
  calibragem->findChild<QPushButton*>("cmd_teste")->click();
  EXPECT_TRUE(abertasNaEspera);
  nenhuma_mensagem();
  processa();
  EXPECT_TRUE(calibragem.isNull() || !calibragem->isVisible());
  EXPECT_FALSE(janela_->isVisible());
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

// The program asked to end (its last window closed, a quit) during a hand-over: the hand-over
// goes on to its end, the operator is told of no failure that did not happen, the accepted job
// is not cancelled, and the program ends once the wait is over.
TEST_F(EsperaNaFila, ProgramaEncerradoDuranteAEntregaTerminaDepois) {
  documento_lento();
  const Saidas saidas;
  int saidasNaEspera = -1;
  const NaEspera emEspera(
      [&](QWidget*) {
        fecha_como_o_gerenciador(janela_.get());
        QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
        processa();
        saidasNaEspera = saidas.vezes;
      },
      [](QWidget* espera) { return progresso(espera) > 0; });
  imprime();
  EXPECT_TRUE(emEspera.feito());
  EXPECT_EQ(saidasNaEspera, 0);
  nenhuma_mensagem();
  processa();
  EXPECT_EQ(saidas.vezes, 1);
  EXPECT_FALSE(janela_->isVisible());
  ASSERT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kGuardaMs)));
  sem_proxy();
  EXPECT_EQ(vivos(), 1);
}

// Once the scheduler has taken the document, the job is its own: a question about the queue
// that goes unanswered afterwards, even past the ceiling, neither cancels it nor makes the
// print a failure.
TEST_F(EsperaNaFila, TrabalhoAceitoNaoECanceladoPorUmSilencioDepois) {
  abre_na_fila(kTipoFrenteCaixa);
  scheduler::setRoundTime(std::chrono::milliseconds(2900));
  auto& proxy = por_proxy();
  proxy.delayAnswers(std::chrono::milliseconds(700));
  proxy.hold(kGetPrinterAttributes);
  imprime();
  nenhuma_mensagem();
  const QString vistos = pedidos_vistos();
  EXPECT_TRUE(vistos.contains(QStringLiteral("b!"))) << vistos.toStdString();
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
    int passam;  // requests answered before the one dropped (the list read's three)
    int largado;
  } casos[] = {
      {"the job's creation dropped", 3, kCreateJob},
      {"its document dropped", 4, kSendDocument},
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
// operator types the password two seconds later, as a person does, and presses Return: the
// job prints. Escape there instead: the operator is told the password was not given, and
// nothing prints. Meanwhile the wait's window never covers the password window.
TEST_F(EsperaNaFila, SenhaDigitadaSobreAEsperaImprime) {
  const struct {
    const char* caso;
    QByteArray digitada;  // empty: Escape
    QStringList avisos;
    int impressos;  // jobs printed by then
  } casos[] = {
      {"typed after two seconds", "segredo", {}, 1},
      {"Escape",
       {},
       {"Não foi possível imprimir na impressora etiquetas-pdf: o serviço de impressão (CUPS) "
        "pediu uma senha que não foi dada."},
       1},
  };
  abre_na_fila(kTipoFrenteCaixa);
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    auto& proxy = por_proxy();
    proxy.requirePassword("segredo");
    QElapsedTimer desde;
    bool respondida = false;
    bool coberta = false;
    QTimer olho;
    QObject::connect(&olho, &QTimer::timeout, [&] {
      QWidget* senha = janela_de_senha();
      if (!senha || respondida) return;
      if (!desde.isValid()) desde.start();
      if (janela_de_espera()) coberta = true;
      if (desde.elapsed() < 2000) return;
      respondida = true;
      if (caso.digitada.isEmpty()) {
        QTest::keyClick(senha->windowHandle(), Qt::Key_Escape);
        return;
      }
      for (const char letra : caso.digitada) QTest::keyClick(senha->windowHandle(), letra);
      QTest::keyClick(senha->windowHandle(), Qt::Key_Return);
    });
    olho.start(50);
    mensagens_.clear();
    imprime();
    olho.stop();
    EXPECT_TRUE(respondida);
    EXPECT_FALSE(coberta);
    EXPECT_GE(proxy.passwordRefusals(), 1);
    EXPECT_EQ(mensagens_.texts(), caso.avisos);
    sem_proxy();
    EXPECT_EQ(vivos(), caso.impressos);
  }
}

// A print server frozen, or its connection reset, in the middle of the document: the operator
// is told it did not answer, the job is cancelled by its number (not left waiting for a
// document that never comes), and the next click prints.
TEST_F(EsperaNaFila, DocumentoCortadoNoMeioCancelaOTrabalho) {
  const struct {
    const char* caso;
    bool congela;
  } casos[] = {{"frozen", true}, {"reset", false}};
  abre_na_fila(kTipoFrenteCaixa);
  c().txtnumero[0]->setText("27");
  c().txtnumero[1]->setText("27");
  int impressos = 0;
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    auto& proxy = por_proxy_na_rede();
    if (caso.congela) {
      proxy.freezeAfterBodyBytes(40000);
    } else {
      proxy.resetAfterBodyBytes(40000);
    }
    const size_t antes = trabalhos_de(kPdf).size();
    mensagens_.clear();
    imprime();
    um_aviso(kSemResposta);
    ASSERT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kDitoEmMs)));
    const QString vistos = pedidos_vistos();
    sem_proxy();
    const auto jobs = trabalhos_de(kPdf);
    ASSERT_EQ(jobs.size(), antes + 1) << vistos.toStdString();
    EXPECT_EQ(jobs.back().estado, IPP_JSTATE_CANCELED) << vistos.toStdString();
    mensagens_.clear();
    imprime();
    nenhuma_mensagem();
    ++impressos;
    EXPECT_EQ(vivos(), impressos);
  }
}

// A web server that answers every request with an HTTP error is no print service answering
// "no printers": the click says the print service is not working, and the list stays.
TEST_F(EsperaNaFila, ErroHttpEmTodosOsPedidosNaoENenhumaImpressora) {
  abre_na_fila(kTipoFrenteCaixa);
  por_proxy().answerHttpError(404);
  imprime();
  um_aviso(QStringLiteral(
      "Não foi possível imprimir na impressora etiquetas-pdf: o serviço de impressão (CUPS) não "
      "está funcionando (HTTP 404 Not Found)."));
  EXPECT_EQ(lista_de_impressoras(), (QStringList{kPdf, kRaw}));
  sem_proxy();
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

}  // namespace
