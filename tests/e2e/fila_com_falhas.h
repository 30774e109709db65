#pragma once
// The fixture of the print scheduler's failure cases: a private scheduler started afresh for
// each case in the target's own build folder (CUPS_FALHAS_DIR), the window on the sample order,
// the tests' IPP proxy between them when a case asks for it, and what the scheduler holds
// afterwards. Included by each file of the targets' cases.

#include "tests/app/impressao_fixture.h"

#include "app/liga_impressoes_teste.h"
#include "labels/print_job_state.h"
#include "platform/forms.h"
#include "platform/print_scheduler.h"
#include "platform/printers.h"
#include "platform/qt_printer.h"
#include "platform/scheduler_wait.h"

#include "tests/support/ipp_proxy.h"
#include "tests/support/tools.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include <cups/cups.h>

#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// Names in a failure message as text, not as UTF-16 units; inline, as more than one file of a
// target may include this.
inline void PrintTo(const QString& texto, std::ostream* os) {
  *os << '"' << texto.toStdString() << '"';
}

namespace {

const QString kPdf = QStringLiteral("etiquetas-pdf");
const QString kRaw = QStringLiteral("etiquetas-raw");

// A question to the scheduler is given this long here (8 s in the program)...
constexpr std::chrono::milliseconds kResposta{1000};
// ...and a click, a list opened or a start that meets a scheduler answering nothing must end
// well before this: a guard against a hang (libcups alone waits 60 s a try), not a measure.
constexpr qint64 kGuardaMs = 60000;
// A silence the operator must hear of within about the bound is guarded at a few times it.
constexpr qint64 kDitoEmMs = 5 * kResposta.count();

const QString kSemResposta = QStringLiteral(
    "Não foi possível imprimir na impressora etiquetas-pdf: o serviço de impressão (CUPS) não "
    "respondeu.");

// IPP operations the proxy tells apart.
constexpr int kCreateJob = 0x0005;
constexpr int kSendDocument = 0x0006;
constexpr int kGetPrinterAttributes = 0x000B;
constexpr int kCupsGetDefault = 0x4001;
constexpr int kCupsGetPrinters = 0x4002;
constexpr int kCancelJob = 0x0008;

// Milliseconds since `desde`.
[[maybe_unused]] qint64 ms_desde(std::chrono::steady_clock::time_point desde) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               desde)
      .count();
}

// When the proxy first saw a request of this operation, from `desde` on; none yet if it has not.
[[maybe_unused]] std::optional<std::chrono::steady_clock::time_point> visto_desde(
    const testtools::IppProxy& proxy, int operacao, std::chrono::steady_clock::time_point desde) {
  for (const auto& r : proxy.requests()) {
    if (r.operation == operacao && r.seenAt >= desde) return r.seenAt;
  }
  return std::nullopt;
}

// The first request of this operation the proxy saw (the first held one, with `retido`), once
// the client has left the connection it came on, as the proxy's thread notes when it sees it go:
// waited for as long as a click's guard; none if the client had not left by then.
[[maybe_unused]] std::optional<testtools::IppProxy::Request> deixado(
    const testtools::IppProxy& proxy, int operacao, bool retido = false) {
  std::optional<testtools::IppProxy::Request> pedido;
  const bool saiu = QTest::qWaitFor(
      [&] {
        pedido.reset();
        for (const auto& r : proxy.requests()) {
          if (r.operation != operacao || (retido && !r.held)) continue;
          pedido = r;
          break;
        }
        return pedido && pedido->clientLeftAt;
      },
      static_cast<int>(kGuardaMs));
  return saiu ? pedido : std::nullopt;
}

class FalhaNaFila : public ImpressaoTeste {
 protected:
  void SetUp() override {
    ImpressaoTeste::SetUp();
    // Run where the test command runs its scheduler; skipped (or failed) as those tests are.
    if (testtools::cupsQueue().isEmpty()) GTEST_SKIP();
    servidorAntes_ = qgetenv("CUPS_SERVER");
    raizAntes_ = qgetenv("CUPS_SERVERROOT");
    homeAntes_ = qgetenv("HOME");
    // The scheduler logs each connection it takes, for the cases that count them.
    qputenv("ETIQUETAS_CUPS_LOG_LEVEL", "debug");
    ASSERT_TRUE(agenda({"start", pasta()}));
    qunsetenv("ETIQUETAS_CUPS_LOG_LEVEL");
    // The user's own saved options are the case's: none unless it writes some.
    QDir(pasta()).mkpath(QStringLiteral("home"));
    qputenv("HOME", QDir(pasta()).filePath("home").toLocal8Bit());
    scheduler::setAnswerTime(kResposta);
    qputenv("CUPS_SERVER", QDir(pasta()).filePath("cups.sock").toLocal8Bit());
    // The saved options (queue instances) the cases give are read from the scheduler's folder.
    qputenv("CUPS_SERVERROOT", QDir(pasta()).filePath("root").toLocal8Bit());
    iniciado_ = true;
    prepara_pasta();
    printers::installBackend(std::make_unique<SystemPrinterBackend>());
  }

  void TearDown() override {
    // Conversations the window stopped waiting for end before the next case starts.
    EXPECT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kGuardaMs)));
    janela_.reset();
    if (proxy_) {
      proxy_.reset();
      cupsSetServer(nullptr);
    }
    if (iniciado_) {
      agenda({"stop", pasta()});
      qputenv("CUPS_SERVER", servidorAntes_);
      qputenv("CUPS_SERVERROOT", raizAntes_);
      qputenv("HOME", homeAntes_);
      scheduler::setAnswerTime(std::chrono::milliseconds(8000));
      scheduler::setRoundTime(std::chrono::milliseconds(0));
      scheduler::setHandoverHook({});
    }
    ImpressaoTeste::TearDown();
  }

  static QString pasta() { return QStringLiteral(CUPS_FALHAS_DIR); }

  // The test command's scheduler script with these arguments; true when it succeeded.
  static bool agenda(const QStringList& argumentos) {
    return testtools::queueScript(QStringLiteral(CUPS_SCRIPT), argumentos,
                                  pasta() + QStringLiteral(".log"));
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

  // The connections the scheduler took since it started, from its log; the log is whole once
  // it has stopped.
  static int conexoes() {
    QFile log(QDir(pasta()).filePath("log/error_log"));
    if (!log.open(QIODevice::ReadOnly)) return -1;
    return static_cast<int>(log.readAll().count("] Accepted from "));
  }

  // From here on the program reaches the scheduler through a proxy of the test's own; the
  // test's own questions (lpstat, and its libcups calls once sem_proxy() is called) go
  // straight to the scheduler.
  testtools::IppProxy& por_proxy() {
    const QString caminho = QDir(pasta()).filePath("proxy.sock");
    proxy_ = std::make_unique<testtools::IppProxy>(caminho, QDir(pasta()).filePath("cups.sock"));
    EXPECT_TRUE(proxy_->listening());
    cupsSetServer(QFile::encodeName(caminho).constData());
    return *proxy_;
  }
  // The same, the proxy reached over the loopback network, as a print server elsewhere is.
  testtools::IppProxy& por_proxy_na_rede() {
    proxy_ = testtools::IppProxy::onLoopback(QDir(pasta()).filePath("cups.sock"));
    EXPECT_TRUE(proxy_->listening());
    cupsSetServer(proxy_->serverName().toUtf8().constData());
    return *proxy_;
  }
  // A click that meets a scheduler not answering: the operator hears so within a few times the
  // bound, once. The time is measured from the wait it guards, not from the click (whose
  // drawing a loaded machine may make long).
  void imprime_sem_resposta() {
    mensagens_.clear();
    const auto clique = std::chrono::steady_clock::now();
    imprime();
    EXPECT_LT(ms_desde(inicio_da_espera(clique)), kDitoEmMs);
    um_aviso(kSemResposta);
  }
  // When the wait a click meets began, as the proxy saw its requests: at the first it held or
  // dropped, where the server fell silent; else at the job's creation, the labels drawn by
  // then; else at the click's first request, its read of the printers; else at the click.
  std::chrono::steady_clock::time_point inicio_da_espera(
      std::chrono::steady_clock::time_point clique) const {
    if (!proxy_) return clique;
    std::optional<std::chrono::steady_clock::time_point> primeiro;
    std::optional<std::chrono::steady_clock::time_point> criacao;
    for (const auto& r : proxy_->requests()) {
      if (r.seenAt < clique) continue;
      if (r.held || r.dropped) return r.seenAt;
      if (!primeiro) primeiro = r.seenAt;
      if (r.operation == kCreateJob && !criacao) criacao = r.seenAt;
    }
    return criacao ? *criacao : primeiro ? *primeiro : clique;
  }
  // A click through the proxy that must print with no message, well within the guard: what
  // the proxy saw; the program's questions go straight to the scheduler again after it.
  QString imprime_pela_proxy_sem_aviso() {
    const auto clique = std::chrono::steady_clock::now();
    imprime();
    EXPECT_LT(ms_desde(inicio_da_espera(clique)), kGuardaMs);
    nenhuma_mensagem();
    const QString vistos = pedidos_vistos();
    sem_proxy();
    return vistos;
  }
  // A hand-over the operator stopped: told so, its conversation ends soon after (its
  // connection shut down), and its job, the last of the `jobs` on the label queue, is cancelled.
  [[maybe_unused]] void parada_pelo_operador(size_t jobs);
  // The program's questions go straight to the scheduler again.
  void sem_proxy() {
    cupsSetServer(nullptr);
    proxy_.reset();
  }
  // The operations of the requests the proxy saw, held ones marked with "!".
  QString pedidos_vistos() const {
    QStringList vistos;
    for (const auto& r : proxy_->requests())
      vistos << QString::number(r.operation, 16) + (r.held ? "!" : "");
    return vistos.join(u' ');
  }

  QByteArray servidorAntes_;
  QByteArray raizAntes_;
  QByteArray homeAntes_;
  bool iniciado_ = false;
  std::unique_ptr<testtools::IppProxy> proxy_;
};

using Jobs = std::map<QString, int>;

// A job as the scheduler lists it.
struct Trabalho {
  int id = 0;
  ipp_jstate_t estado = IPP_JSTATE_PENDING;
  int prioridade = 0;
  int kbytes = 0;  // 0 while it has no document
};
// The jobs of a queue (of every queue when none is named), every state included, read straight
// from the scheduler.
[[maybe_unused]] std::vector<Trabalho> trabalhos_de(const QString& fila = QString()) {
  cups_job_t* jobs = nullptr;
  const QByteArray nome = fila.toLocal8Bit();
  const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, fila.isEmpty() ? nullptr : nome.constData(),
                             0, CUPS_WHICHJOBS_ALL);
  std::vector<Trabalho> lista;
  for (int i = 0; i < n; ++i)
    lista.push_back({jobs[i].id, jobs[i].state, jobs[i].priority, jobs[i].size});
  cupsFreeJobs(n, jobs);
  return lista;
}

// The values of one attribute of a job as the scheduler keeps it, one entry per attribute of
// that name: an option sent twice shows twice.
[[maybe_unused]] QStringList atributo_do_trabalho(int id, const char* nome) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                   "/jobs/%d", id);
  ipp_t* pedido = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
  // As its owner, who is shown its name.
  ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, nome);
  ipp_t* resposta = cupsDoRequest(CUPS_HTTP_DEFAULT, pedido, "/");
  QStringList valores;
  for (ipp_attribute_t* a = ippFirstAttribute(resposta); a; a = ippNextAttribute(resposta)) {
    if (!ippGetName(a) || std::strcmp(ippGetName(a), nome) != 0) continue;
    char texto[512];
    ippAttributeString(a, texto, sizeof texto);
    valores << QString::fromUtf8(texto);
  }
  ippDelete(resposta);
  return valores;
}

// The state the scheduler gives a job now.
[[maybe_unused]] ipp_jstate_t estado_do_trabalho(int id) {
  for (const Trabalho& job : trabalhos_de()) {
    if (job.id == id) return job.estado;
  }
  return IPP_JSTATE_PENDING;
}

// The jobs of the label queue that print: not cancelled, with their document.
[[maybe_unused]] int vivos() {
  int n = 0;
  for (const Trabalho& job : trabalhos_de(kPdf))
    n += job.estado != IPP_JSTATE_CANCELED && job.kbytes > 0;
  return n;
}

void FalhaNaFila::parada_pelo_operador(size_t jobs) {
  um_aviso(
      QStringLiteral("Não foi possível imprimir na impressora etiquetas-pdf: a impressão "
                     "foi cancelada; nada foi impresso."));
  ASSERT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kDitoEmMs)));
  sem_proxy();
  const auto feitos = trabalhos_de(kPdf);
  ASSERT_EQ(feitos.size(), jobs);
  EXPECT_EQ(estado_do_trabalho(feitos.back().id), IPP_JSTATE_CANCELED);
}

// A job held on the raw queue, made with lp: its number.
[[maybe_unused]] int trabalho_retido() {
  QTemporaryFile arquivo;
  if (!arquivo.open()) return 0;
  arquivo.write("^XA^XZ\r\n");
  arquivo.close();
  const auto saida = testtools::run(
      QStringLiteral("lp"),
      QStringList{QStringLiteral("-d"), kRaw, QStringLiteral("-H"), QStringLiteral("hold"),
                  QStringLiteral("-t"), QStringLiteral("outro"), arquivo.fileName()});
  if (!saida) return 0;
  // "request id is etiquetas-raw-7 (1 file(s))"
  const QString linha = QString::fromUtf8(*saida);
  const qsizetype de = linha.indexOf(kRaw + u'-');
  return de < 0 ? 0 : linha.mid(de + kRaw.size() + 1).section(u' ', 0, 0).toInt();
}

// Answers the password prompt that comes up with nothing, as an operator without the
// password would: Escape. It keeps the time since the first prompt, which comes with the job's
// creation, once the labels are drawn.
class SemSenha {
 public:
  SemSenha() {
    QObject::connect(&relogio_, &QTimer::timeout, [this] {
      QWidget* janela = QApplication::activeModalWidget();
      if (!janela) return;
      bool senha = false;
      for (const QLineEdit* campo : janela->findChildren<QLineEdit*>())
        senha = senha || campo->echoMode() == QLineEdit::Password;
      if (!senha) return;
      if (++pedidas_ == 1) desdeAPrimeira_.start();
      QTest::keyClick(janela, Qt::Key_Escape);
    });
    relogio_.start(50);
  }
  int pedidas() const { return pedidas_; }
  // Invalid until a prompt came.
  const QElapsedTimer& desdeAPrimeira() const { return desdeAPrimeira_; }

 private:
  QTimer relogio_;
  QElapsedTimer desdeAPrimeira_;
  int pedidas_ = 0;
};

// Watches the window while a click waits: the window's thread keeps running (the main window
// repainted), the hand-over's progress as its dialog shows it, and, when asked, Cancelar
// pressed once some of the document went.
// The wait's own window, when one shows.
[[maybe_unused]] QWidget* janela_de_espera() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == u"EsperaDoServicoDeImpressao" && w->isVisible()) return w;
  }
  return nullptr;
}

[[maybe_unused]] QPushButton* cancelar(QWidget* espera) {
  for (QPushButton* b : espera->findChildren<QPushButton*>()) {
    if (b->text() == u"Cancelar") return b;
  }
  return nullptr;
}

// The percentage the wait's window shows of the document sent.
[[maybe_unused]] int progresso(QWidget* espera) {
  const auto barras = espera->findChildren<QProgressBar*>();
  return barras.isEmpty() || barras.front()->maximum() <= 0 ? -1 : barras.front()->value();
}

// What the wait's window says.
[[maybe_unused]] QString texto_da_espera(QWidget* espera) {
  QString texto;
  for (const QLabel* l : espera->findChildren<QLabel*>()) texto += l->text();
  return texto;
}

[[maybe_unused]] void clica_cancelar(QWidget* espera) {
  QTest::mouseClick(cancelar(espera), Qt::LeftButton);
}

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

// Stops a hand-over that outlasts `ms` as an operator would (Cancelar on its window), so that a
// wait without end fails its test within seconds rather than at ctest's own time-out. The time
// is the hand-over's own, from its job's creation as the proxy (the fixture's, whichever it is
// then) saw the request: the labels are drawn before it, as slowly as the machine draws them.
// A hand-over whose creation never reaches the proxy is stopped once a click's guard has gone.
class [[maybe_unused]] Guarda {
 public:
  Guarda(const std::unique_ptr<testtools::IppProxy>& proxy, qint64 ms) {
    const auto feita = std::chrono::steady_clock::now();
    QObject::connect(&olho_, &QTimer::timeout, [this, &proxy, feita, ms] {
      if (!criacao_ && proxy) criacao_ = visto_desde(*proxy, kCreateJob, feita);
      if (criacao_ ? ms_desde(*criacao_) < ms : ms_desde(feita) < kGuardaMs) return;
      passou_ = true;
      if (QWidget* espera = janela_de_espera()) {
        if (QPushButton* b = cancelar(espera)) QTest::mouseClick(b, Qt::LeftButton);
      }
    });
    olho_.start(100);
  }
  bool passou() const { return passou_; }

 private:
  std::optional<std::chrono::steady_clock::time_point> criacao_;
  QTimer olho_;
  bool passou_ = false;
};

class Espia {
 public:
  // `botao`, when given, is clicked once meanwhile, as an impatient operator would.
  Espia(QWidget& janela, bool cancela, QAbstractButton* botao = nullptr) : janela_(janela) {
    janela_.installEventFilter(&pinturas_);
    QObject::connect(&relogio_, &QTimer::timeout, [this, cancela, botao] {
      janela_.update();
      QWidget* espera = janela_de_espera();
      if (!espera) return;
      const int feito = progresso(espera);
      if (feito > 0) progresso_.insert(feito);
      if (botao && !clicou_) {
        clicou_ = true;
        QTest::mouseClick(botao, Qt::LeftButton);
      }
      if (cancela && !cancelado_ && feito > 0) {
        if (QPushButton* b = cancelar(espera)) {
          cancelado_ = true;
          QTest::mouseClick(b, Qt::LeftButton);
        }
      }
    });
    relogio_.start(100);
  }
  ~Espia() { janela_.removeEventFilter(&pinturas_); }
  int pinturas() const { return pinturas_.vezes; }
  size_t passos() const { return progresso_.size(); }
  bool cancelado() const { return cancelado_; }

 private:
  struct Pinturas : QObject {
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++vezes;
      return false;
    }
    int vezes = 0;
  };
  QWidget& janela_;
  Pinturas pinturas_;
  QTimer relogio_;
  std::set<int> progresso_;
  bool cancelado_ = false;
  bool clicou_ = false;
};

}  // namespace
