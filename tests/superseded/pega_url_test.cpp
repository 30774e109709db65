// The web address lookup against a small service of our own that the test starts on loopback
// and stops by its pid: a good reply, "not found", a reply missing a node, a server that never
// answers, a reply that is not XML, an error status, refused addresses, replies that an HTTP
// client reads however the service writes them, and a request through a proxy of the
// environment. The proxy variables of the test's own environment are cleared first, so that
// only the row that names a proxy goes through one.

#include "superseded/pega_url.h"

#include "platform/messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <ostream>

#include <signal.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString kNaoLocalizado = QStringLiteral("Esta informação não foi localizada");

const char* const kVariaveisProxy[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                                       "all_proxy",  "ALL_PROXY",  "no_proxy",    "NO_PROXY"};

class PegaUrl : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const char* variavel : kVariaveisProxy) qunsetenv(variavel);
    servidor_ = new QProcess;
    servidor_->start(QStringLiteral(SERVIDOR_ENDERECO), {});
    if (!servidor_->waitForStarted(10000) || !servidor_->waitForReadyRead(10000)) return;
    const QList<QByteArray> portas = servidor_->readLine().trimmed().split(' ');
    if (portas.size() != 2) return;
    porta_proxy_ = portas[1].toInt();
    porta_ = portas[0].toInt();
  }
  static void TearDownTestSuite() {
    if (servidor_->processId() > 0) ::kill(static_cast<pid_t>(servidor_->processId()), SIGTERM);
    servidor_->waitForFinished(10000);
    delete servidor_;
    servidor_ = nullptr;
  }

  void SetUp() override {
    if (porta_ == 0) GTEST_SKIP() << "the loopback address service did not start";
    setMessageService(&mensagens_);
    auto* layout = new QVBoxLayout(&janela_);
    for (QLineEdit** c : {&campos_.uf, &campos_.cidade, &campos_.logradouro}) {
      *c = new QLineEdit(&janela_);
      layout->addWidget(*c);
    }
    outro_ = new QLineEdit(&janela_);
    layout->addWidget(outro_);
    janela_.show();
    recomeca();
  }
  void TearDown() override { setMessageService(nullptr); }

  QString url(const char* caminho) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(porta_).arg(QString::fromLatin1(caminho));
  }
  QStringList escritos() const {
    return {campos_.uf->text(), campos_.cidade->text(), campos_.logradouro->text()};
  }
  bool foco_na_rua() const { return janela_.focusWidget() == campos_.logradouro; }
  // Before each lookup of a table: no message, "antes" in the fields, the focus elsewhere.
  void recomeca() {
    mensagens_.clear();
    for (QLineEdit* campo : {campos_.uf, campos_.cidade, campos_.logradouro})
      campo->setText(QStringLiteral("antes"));
    outro_->setFocus();
  }

  static inline QProcess* servidor_ = nullptr;
  static inline int porta_ = 0;
  static inline int porta_proxy_ = 0;
  RecordingMessageService mensagens_;
  QWidget janela_;
  CamposEndereco campos_;
  QLineEdit* outro_ = nullptr;
};

TEST_F(PegaUrl, BomPrimeiroResultadoEmMaiusculas) {
  pega_URL(url("/bom?cep=01001000"), campos_);
  ASSERT_EQ(mensagens_.messages().size(), 1u);
  const RecordedMessage& xml = mensagens_.messages()[0];
  EXPECT_TRUE(xml.text.startsWith(QStringLiteral("<?xml"))) << xml.text.toStdString();
  EXPECT_TRUE(xml.text.contains(QStringLiteral("<cidade>São Paulo</cidade>")));
  EXPECT_EQ(xml.icon, MsgIcon::None);
  EXPECT_EQ(xml.title, kDefaultMessageTitle);
  // Quantity 3: only the first result.
  EXPECT_EQ(escritos(), (QStringList{"SP", "SÃO PAULO", "RUA DAS FLORES"}));
  EXPECT_TRUE(foco_na_rua());
}

TEST_F(PegaUrl, RespostaEmLatin1) {
  pega_URL(url("/latin1"), campos_);
  ASSERT_EQ(mensagens_.messages().size(), 1u);
  EXPECT_TRUE(mensagens_.messages()[0].text.contains(QStringLiteral("Niterói")));
  EXPECT_EQ(escritos(), (QStringList{"SP", "SÃO PAULO", "RUA DAS FLORES"}));
}

TEST_F(PegaUrl, QuantidadeZeroSoMoveOFoco) {
  pega_URL(url("/quantidade-zero"), campos_);
  EXPECT_EQ(mensagens_.messages().size(), 1u);
  EXPECT_EQ(escritos(), QStringList(3, QStringLiteral("antes")));
  EXPECT_TRUE(foco_na_rua());
}

// Replies that a common HTTP client reads as the service meant them, each the good reply, and
// a request through a proxy named in http_proxy: the proxy gets the plain-http request with
// the whole address in its request line, as common proxies want it (they refuse a tunnel to
// port 80).
TEST_F(PegaUrl, RespostasQueUmClienteHttpLeComoBoas) {
  const struct {
    const char* endereco;        // a path of the service, or a whole address
    const char* linha_no_proxy;  // the request line the proxy gets; no proxy when null
    const char* origem;
  } casos[] = {
      {"/bom?cep=01001000", nullptr, "CR LF after each header line"},
      {"/lf", nullptr, "a bare line feed after each header line, which a client may take as one"},
      {"/continua", nullptr, "an interim 100 Continue before the answer"},
      // A host no resolver knows: only the proxy can answer for it.
      {"http://endereco.test/bom?cep=01001000",
       "proxy: POST http://endereco.test/bom?cep=01001000 HTTP/1.1", "through the proxy"},
  };
  ASSERT_NE(porta_proxy_, 0);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.origem);
    recomeca();
    if (c.linha_no_proxy)
      qputenv("http_proxy", "http://127.0.0.1:" + QByteArray::number(porta_proxy_));
    pega_URL(c.endereco[0] == '/' ? url(c.endereco) : QString::fromLatin1(c.endereco), campos_);
    qunsetenv("http_proxy");
    ASSERT_EQ(mensagens_.texts().size(), 1) << mensagens_.texts().join(u'|').toStdString();
    EXPECT_TRUE(mensagens_.texts().first().startsWith(QStringLiteral("<?xml")));
    EXPECT_EQ(escritos(), (QStringList{"SP", "SÃO PAULO", "RUA DAS FLORES"}));
    EXPECT_TRUE(foco_na_rua());
    if (c.linha_no_proxy) {
      ASSERT_TRUE(servidor_->canReadLine() || servidor_->waitForReadyRead(10000))
          << "the proxy got no request";
      EXPECT_EQ(servidor_->readLine().trimmed().toStdString(), c.linha_no_proxy);
    }
  }
}

// The window waits for the reply as the original call did: work queued before the lookup
// (here a message) runs after it, never in the middle.
TEST_F(PegaUrl, TrabalhoNaFilaCorreDepoisDaConsulta) {
  QTimer::singleShot(0, &janela_, [] { msgBox(QStringLiteral("na fila")); });
  pega_URL(url("/bom?cep=01001000"), campos_);
  EXPECT_EQ(mensagens_.texts().size(), 1) << mensagens_.texts().join(u'|').toStdString();
  for (int i = 0; i < 1000 && mensagens_.texts().size() < 2; ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  ASSERT_EQ(mensagens_.texts().size(), 2);
  EXPECT_EQ(mensagens_.texts().last(), QStringLiteral("na fila"));
}

struct CasoFalha {
  const char* caminho;  // or a whole address when it does not start with "/"
  bool mostra_xml;      // the reply is shown before the message
  const char* origem;
};

TEST_F(PegaUrl, NaoLocalizado) {
  const CasoFalha casos[] = {
      {"/nao-encontrado", true, "result 0"},
      {"/sem-cidade", true, "a node missing"},
      {"/sem-resultado", true, "no result node"},
      {"/resultado-texto", true, "a result that is not a number"},
      {"/nao-xml", true, "a reply that is not XML"},
      {"/grande", false, "a reply past 1 MiB, its length given"},
      {"/curto", false, "the connection closed before the body reached its length"},
      {"/erro", false, "an error status, whatever its body"},
      {"/inexistente", false, "404"},
      {"/redireciona", false, "a redirection to a good reply, not followed"},
      {"http://127.0.0.1:1/", false, "no connection"},
      {"ftp://127.0.0.1/x", false, "not http"},
      {"file:///etc/passwd", false, "not http"},
      {"endereco", false, "not an address"},
      {"", false, "blank"},
  };
  for (const CasoFalha& c : casos) {
    SCOPED_TRACE(c.origem);
    recomeca();
    const QString endereco = c.caminho[0] == '/' ? url(c.caminho) : QString::fromLatin1(c.caminho);
    pega_URL(endereco, campos_);
    const QStringList textos = mensagens_.texts();
    ASSERT_EQ(textos.size(), c.mostra_xml ? 2 : 1) << textos.join(u'|').left(300).toStdString();
    EXPECT_EQ(textos.last(), kNaoLocalizado);
    EXPECT_EQ(mensagens_.messages().back().icon, MsgIcon::Information);
    if (c.mostra_xml) {
      EXPECT_LE(textos.first().size(), kMaximoResposta);
    }
    EXPECT_EQ(escritos(), QStringList(3, QStringLiteral("antes")));
    EXPECT_FALSE(foco_na_rua());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  }
}

// One lookup in a process of its own (CONSULTA_ENDERECO): how long it took, how much its peak
// resident memory grew, in KiB, and its messages (their first 100 characters). The sanitizer
// keeps no freed memory aside there, so the growth is what the call held at its peak.
struct Consulta {
  qint64 ms = -1;
  qint64 kib = -1;
  QStringList mensagens;
};

Consulta consulta_medida(const QString& endereco, int tempo_limite_ms) {
  QProcess processo;
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert(QStringLiteral("ASAN_OPTIONS"),
                  ambiente.value(QStringLiteral("ASAN_OPTIONS")) +
                      QStringLiteral(":detect_leaks=0:quarantine_size_mb=0"));
  processo.setProcessEnvironment(ambiente);
  processo.start(QStringLiteral(CONSULTA_ENDERECO), {endereco, QString::number(tempo_limite_ms)});
  if (!processo.waitForFinished(120000) || processo.exitCode() != 0) return {};
  QStringList linhas = QString::fromUtf8(processo.readAllStandardOutput()).split(u'\n');
  const QStringList numeros = linhas.takeFirst().split(u' ');
  if (numeros.size() != 2) return {};
  linhas.removeAll(QString());
  return {numeros[0].toLongLong(), numeros[1].toLongLong(), linhas};
}

// The limits hold whatever the service does. No bound is put on the time a call takes, which
// load stretches: a call that the service never ends can only have ended by a limit, and the
// process is given two minutes for it. A size limit is shown by a deadline far beyond that
// time, the deadline by the call lasting at least as long as it.
TEST_F(PegaUrl, RespostaSemFimOuEnormeFicaNosLimites) {
  // A small reply's figure holds what every call costs (the connection, the windows).
  const Consulta base = consulta_medida(url("/bom?cep=01001000"), 30000);
  ASSERT_GE(base.kib, 0) << "the measured lookup did not run";
  constexpr int kLonge = 3600 * 1000;
  struct Caso {
    const char* caminho;
    int tempo_limite_ms;
    const char* origem;
  } casos[] = {
      {"/sem-fim", kLonge, "an endless chunked body, sent as fast as it goes: cut at 1 MiB"},
      {"/50mb", kLonge, "a 50 MB body with its length: refused at its length"},
      {"/gotejando", 1000, "a body trickling forever: the time-out holds the whole call"},
      {"/mudo", 700, "a service that never answers: the time-out"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.origem);
    const Consulta r = consulta_medida(url(c.caminho), c.tempo_limite_ms);
    ASSERT_GE(r.ms, 0) << "the measured lookup did not end";
    // The 1 MiB of the reply, and room besides.
    EXPECT_LT(r.kib - base.kib, 10 * 1024);
    if (c.tempo_limite_ms != kLonge) {
      EXPECT_GE(r.ms, c.tempo_limite_ms);
    }
    EXPECT_EQ(r.mensagens, QStringList{kNaoLocalizado});
  }
}

TEST_F(PegaUrl, RespostaMostradaComoTextoSimples) {
  // Through the real message boxes: markup in a reply is shown as it stands, never rendered.
  QtMessageService caixas;
  setMessageService(&caixas);
  std::vector<std::pair<Qt::TextFormat, QString>> vistas;
  int tentativas = 0;
  std::function<void()> fecha = [&] {
    if (auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      vistas.emplace_back(caixa->textFormat(), caixa->text());
      caixa->button(QMessageBox::Ok)->click();
    }
    if (vistas.size() < 2 && ++tentativas < 1000) QTimer::singleShot(10, fecha);
  };
  QTimer::singleShot(10, fecha);
  pega_URL(url("/nao-xml"), campos_);
  ASSERT_EQ(vistas.size(), 2u);
  EXPECT_EQ(vistas[0].first, Qt::PlainText);
  EXPECT_EQ(vistas[0].second, QStringLiteral("<html><b>isto não é xml</html>"));
  EXPECT_EQ(vistas[1].second, kNaoLocalizado);
}

}  // namespace
