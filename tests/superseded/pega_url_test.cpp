// The web address lookup against a small service of our own that the test starts on loopback
// and stops by its pid: a good reply, "not found", a reply missing a node, a server that never
// answers, a reply that is not XML, an error status, refused addresses, a reply of exactly the
// size cap and one a byte longer, replies that an HTTP client reads however the service writes
// them, a request through a proxy of the environment, TLS with certificates made here, a name
// server that never answers and what is written on standard error. The proxy variables of the
// test's own environment are cleared first, so that only the rows that name a proxy go through
// one.

#include "superseded/pega_url.h"

#include "platform/messages.h"
#include "tests/support/tools.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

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
    QDir().mkpath(pasta());
    const QStringList certificados = faz_certificados();
    servidor_ = new QProcess;
    servidor_->start(QStringLiteral(SERVIDOR_ENDERECO), certificados);
    if (!servidor_->waitForStarted(10000) || !servidor_->waitForReadyRead(10000)) return;
    const QList<QByteArray> portas = servidor_->readLine().trimmed().split(' ');
    if (portas.size() != 2 + certificados.size() / 2) return;
    for (qsizetype i = 2; i < portas.size(); ++i) portas_tls_.push_back(portas[i].toInt());
    porta_proxy_ = portas[1].toInt();
    porta_ = portas[0].toInt();
  }
  static QString pasta() { return QStringLiteral(PASTA_PEGA_URL); }
  // With openssl, in the build folder: an authority the TLS rows trust ("ac"), and a
  // certificate and key for each of the service's TLS ports: self-signed for 127.0.0.1, the
  // authority's for 127.0.0.1, the authority's for another host name. Their files in the
  // service's argument order; none without openssl.
  static QStringList faz_certificados() {
    const QString openssl = testtools::findTool(QStringLiteral("openssl"));
    if (openssl.isEmpty()) return {};
    const auto certificado = [&](const QString& nome, const QString& sujeito,
                                 const QStringList& extras) {
      QProcess p;
      p.setWorkingDirectory(pasta());
      p.start(openssl,
              QStringList{"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256",
                          "-nodes", "-days", "2", "-subj", "/CN=" + sujeito, "-keyout",
                          nome + ".key", "-out", nome + ".pem"} +
                  extras);
      return p.waitForFinished(60000) && p.exitCode() == 0;
    };
    const QStringList da_ac = {"-CA", "ac.pem", "-CAkey", "ac.key"};
    if (!certificado("ac", "AC de teste", {}) ||
        !certificado("proprio", "127.0.0.1", {"-addext", "subjectAltName=IP:127.0.0.1"}) ||
        !certificado("local", "127.0.0.1",
                     QStringList{"-addext", "subjectAltName=IP:127.0.0.1"} + da_ac) ||
        !certificado("outro", "outro.example",
                     QStringList{"-addext", "subjectAltName=DNS:outro.example"} + da_ac)) {
      return {};
    }
    QStringList arquivos;
    for (const char* nome : {"proprio", "local", "outro"}) {
      for (const char* tipo : {".pem", ".key"})
        arquivos << pasta() + u'/' + QLatin1String(nome) + QLatin1String(tipo);
    }
    return arquivos;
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
  void TearDown() override {
    usa_autoridades_de_teste({});
    setMessageService(nullptr);
  }

  QString url(const QByteArray& caminho) const {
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
  static inline std::vector<int> portas_tls_;  // self-signed, the authority's, another host's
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
      // Past the lines of requests that other tests sent through the proxy.
      bool visto = false;
      while (!visto && (servidor_->canReadLine() || servidor_->waitForReadyRead(10000)))
        visto = servidor_->readLine().trimmed() == c.linha_no_proxy;
      EXPECT_TRUE(visto) << "the proxy got no request " << c.linha_no_proxy;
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
      {"/vazio", false, "an empty reply: no empty box first"},
      {"/em-branco", false, "a reply of blanks only: no blank box first"},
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

// What is written through qWarning (the lookup's reasons, on standard error) while it lives;
// it still reaches standard error.
class Avisos {
 public:
  Avisos() {
    textos_.clear();
    anterior_ = qInstallMessageHandler(anota);
  }
  ~Avisos() { qInstallMessageHandler(anterior_); }
  Avisos(const Avisos&) = delete;
  Avisos& operator=(const Avisos&) = delete;
  QString texto() const { return textos_.join(u'\n'); }

 private:
  static void anota(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
    textos_ << texto;
    if (anterior_) anterior_(tipo, contexto, texto);
  }
  static inline QtMessageHandler anterior_ = nullptr;
  static inline QStringList textos_;
};

// The cap holds head and body together, to the byte. The service pads the good reply to the
// size asked for, counting its head as the lookup does (the status line, each header line and
// the blank line, CR LF included, as curl hands them to the header callback); the body's
// announced length stays under the cap, so the lookup's own count decides, not curl's limit on
// a body's length.
TEST_F(PegaUrl, RespostaDeExatamenteOLimite) {
  const struct {
    qsizetype bytes;  // head and body together
    bool aceita;
    const char* origem;
  } casos[] = {
      {kMaximoResposta, true, "exactly 1 MiB: read whole, shown and used like any reply"},
      {kMaximoResposta + 1, false, "one byte more: no reply, like any reply past the cap"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.origem);
    recomeca();
    const Avisos avisos;
    pega_URL(url("/total?bytes=" + QByteArray::number(c.bytes)), campos_);
    const QStringList textos = mensagens_.texts();
    if (c.aceita) {
      ASSERT_EQ(textos.size(), 1) << textos.join(u'|').left(300).toStdString();
      EXPECT_TRUE(textos.first().startsWith(QStringLiteral("<?xml")));
      EXPECT_TRUE(textos.first().endsWith(QStringLiteral("-->\n"))) << "not the whole body";
      EXPECT_EQ(escritos(), (QStringList{"SP", "SÃO PAULO", "RUA DAS FLORES"}));
      EXPECT_TRUE(foco_na_rua());
      EXPECT_FALSE(avisos.texto().contains(QStringLiteral("não trouxe resposta")))
          << avisos.texto().toStdString();
    } else {
      EXPECT_EQ(textos, QStringList{kNaoLocalizado});
      EXPECT_EQ(escritos(), QStringList(3, QStringLiteral("antes")));
      EXPECT_TRUE(avisos.texto().contains(
          QStringLiteral("não trouxe resposta: a resposta passou de %1 bytes")
              .arg(kMaximoResposta)))
          << avisos.texto().toStdString();
    }
  }
}

// One lookup in a process of its own (CONSULTA_ENDERECO): how long it took, how much its peak
// resident memory grew, in KiB, its messages (their first 100 characters), how it ended and
// what it wrote on standard error. The sanitizer keeps no freed memory aside there, so the
// growth is what the call held at its peak.
struct Consulta {
  qint64 ms = -1;
  qint64 kib = -1;
  QStringList mensagens;
  int saida = -1;  // the exit code; -1 when the process did not end within its guard
  QString erros;
};

// How the measured lookup starts: behind a program and its arguments (namespaces) when
// `antes` names one, with variables ("NAME=value") added to the environment, and stopped by
// its pid when it has not ended after the hang guard.
struct Partida {
  QStringList antes;
  QStringList ambiente;
  int guarda_ms = 120000;
};

Consulta consulta_medida(const QString& endereco, int tempo_limite_ms,
                         const Partida& partida = {}) {
  QProcess processo;
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert(QStringLiteral("ASAN_OPTIONS"),
                  ambiente.value(QStringLiteral("ASAN_OPTIONS")) +
                      QStringLiteral(":detect_leaks=0:quarantine_size_mb=0"));
  for (const QString& variavel : partida.ambiente)
    ambiente.insert(variavel.section(u'=', 0, 0), variavel.section(u'=', 1));
  processo.setProcessEnvironment(ambiente);
  QStringList comando = partida.antes;
  comando << QStringLiteral(CONSULTA_ENDERECO) << endereco << QString::number(tempo_limite_ms);
  processo.start(comando.takeFirst(), comando);
  Consulta r;
  if (!processo.waitForFinished(partida.guarda_ms)) {
    if (processo.processId() > 0) ::kill(static_cast<pid_t>(processo.processId()), SIGKILL);
    processo.waitForFinished(10000);
    return r;
  }
  r.saida = processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
  r.erros = QString::fromUtf8(processo.readAllStandardError());
  if (r.saida != 0) return r;
  QStringList linhas = QString::fromUtf8(processo.readAllStandardOutput()).split(u'\n');
  const QStringList numeros = linhas.takeFirst().split(u' ');
  if (numeros.size() != 2) return r;
  linhas.removeAll(QString());
  r.ms = numeros[0].toLongLong();
  r.kib = numeros[1].toLongLong();
  r.mensagens = linhas;
  return r;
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
    bool pelo_proxy;  // through the proxy, named in http_proxy
    const char* origem;
  } casos[] = {
      {"/sem-fim", kLonge, false, "an endless chunked body, sent as fast as it goes: cut at 1 MiB"},
      {"/trailer-sem-fim", kLonge, false,
       "an endless trailer section after the last chunk: cut at 1 MiB, head and body together"},
      {"/trailer-sem-fim", kLonge, true, "the same endless trailer section through the proxy"},
      {"/50mb", kLonge, false, "a 50 MB body with its length: refused at its length"},
      {"/gotejando", 1000, false, "a body trickling forever: the time-out holds the whole call"},
      {"/mudo", 700, false, "a service that never answers: the time-out"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.origem);
    Partida partida;
    if (c.pelo_proxy)
      partida.ambiente << QStringLiteral("http_proxy=http://127.0.0.1:%1").arg(porta_proxy_);
    const Consulta r = consulta_medida(url(c.caminho), c.tempo_limite_ms, partida);
    ASSERT_GE(r.ms, 0) << "the measured lookup did not end: " << r.erros.toStdString();
    // The 1 MiB of the reply, and room besides.
    EXPECT_LT(r.kib - base.kib, 10 * 1024);
    if (c.tempo_limite_ms != kLonge) {
      EXPECT_GE(r.ms, c.tempo_limite_ms);
    }
    EXPECT_EQ(r.mensagens, QStringList{kNaoLocalizado});
  }
}

// A name that no name server ever answers for: the deadline ends the call, as it ends a service
// that never answers. The lookup runs in user, network and mount namespaces of its own
// (unshare, as the user), where the resolver file names three loopback name servers that never
// answer and gives the resolver its longest waits (30 s a question, five rounds): a call that
// waited for the resolver would last several minutes, far past the two-minute hang guard, while
// the deadline is 2 s.
TEST_F(PegaUrl, PrazoCobreONomeQueNenhumServidorResolve) {
  QString semEspacos;
  const QStringList namespaces = testtools::privateNamespaces(&semEspacos);
  if (namespaces.isEmpty()) GTEST_SKIP() << semEspacos.toStdString();
  const QString resolvedor = pasta() + QStringLiteral("/resolv.conf");
  QFile arquivo(resolvedor);
  ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
  arquivo.write(
      "nameserver 127.0.0.1\nnameserver 127.0.0.2\nnameserver 127.0.0.3\n"
      "options timeout:30 attempts:5\n");
  arquivo.close();

  constexpr int kPrazo = 2000;
  Partida partida;
  partida.antes = namespaces + QStringList{QStringLiteral(RESOLVEDOR_MUDO), resolvedor};
  const Consulta r =
      consulta_medida(QStringLiteral("http://endereco.test/bom?cep=01001000"), kPrazo, partida);
  if (r.saida == 77) GTEST_SKIP() << "the namespace could not be set up: " << r.erros.toStdString();
  ASSERT_GE(r.saida, 0) << "the lookup did not end within the hang guard: it waited for the "
                           "resolver past its deadline";
  ASSERT_EQ(r.saida, 0) << r.erros.toStdString();
  // The call did wait on the silent name server: the deadline is what ended it.
  EXPECT_GE(r.ms, kPrazo);
  EXPECT_TRUE(r.erros.contains(QStringLiteral("nenhuma resposta inteira em 2000 ms")))
      << r.erros.toStdString();
  EXPECT_EQ(r.mensagens, QStringList{kNaoLocalizado});
}

// Why a lookup failed is written on standard error, with no user or password of the address or
// of the proxy variable: curl quotes a proxy variable it cannot use whole in its own error text.
TEST_F(PegaUrl, FalhaEscritaSemUsuarioNemSenha) {
  const QString servico = QStringLiteral("127.0.0.1:%1").arg(porta_);
  const struct {
    QString endereco;
    QString proxy;    // http_proxy, when not empty
    QString escrito;  // what the line names
    const char* origem;
  } casos[] = {
      {"http://usuario:segredo@127.0.0.1:1/",
       {},
       "http://127.0.0.1:1/",
       "an address with a user and password, no connection"},
      {"http://usuario:segredo@" + servico + "/erro",
       {},
       "http://" + servico + "/erro",
       "an address with a user and password, an error status"},
      {url("/bom?cep=01001000"), "http://usuario:segredo@127.0.0.1:1", url("/bom?cep=01001000"),
       "a proxy with a user and password that refuses the connection"},
      {url("/bom?cep=01001000"), "nada://usuario:segredo@127.0.0.1:1", url("/bom?cep=01001000"),
       "a proxy with a user and password in a scheme curl does not know"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.origem);
    Partida partida;
    if (!c.proxy.isEmpty()) partida.ambiente << QStringLiteral("http_proxy=") + c.proxy;
    const Consulta r = consulta_medida(c.endereco, 30000, partida);
    ASSERT_GE(r.ms, 0) << "the measured lookup did not end: " << r.erros.toStdString();
    EXPECT_EQ(r.mensagens, QStringList{kNaoLocalizado});
    // The failure was written, naming the address.
    EXPECT_TRUE(
        r.erros.contains(QStringLiteral("A consulta a %1 não trouxe resposta: ").arg(c.escrito)))
        << r.erros.toStdString();
    EXPECT_FALSE(r.erros.contains(QStringLiteral("segredo"))) << r.erros.toStdString();
    EXPECT_FALSE(r.erros.contains(QStringLiteral("usuario"))) << r.erros.toStdString();
  }
}

// Over TLS, against the service's TLS ports on loopback, with the certificates made for this
// test: a certificate is accepted only when an authority the lookup trusts signed it for the
// host it was asked for. The test's authority is given through the lookup's test-only call.
TEST_F(PegaUrl, TlsSoComCertificadoConfiavelDoHost) {
  if (portas_tls_.size() != 3) {
    testtools::requireTool(QStringLiteral("openssl"));
    FAIL() << "the service's TLS ports did not start";
  }
  const QString ac = pasta() + QStringLiteral("/ac.pem");
  const struct {
    int porta;
    bool confia_na_ac;  // the test's authority in place of the system's
    bool aceito;
    const char* origem;
  } casos[] = {
      {portas_tls_[0], true, false, "a self-signed certificate for the right address"},
      {portas_tls_[1], true, true, "a certificate of the trusted authority for 127.0.0.1"},
      {portas_tls_[1], false, false, "the same with the system's authorities only"},
      {portas_tls_[2], true, false, "a certificate of the trusted authority for another host"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.origem);
    recomeca();
    usa_autoridades_de_teste(c.confia_na_ac ? ac : QString());
    pega_URL(QStringLiteral("https://127.0.0.1:%1/bom?cep=01001000").arg(c.porta), campos_);
    if (c.aceito) {
      ASSERT_EQ(mensagens_.texts().size(), 1) << mensagens_.texts().join(u'|').toStdString();
      EXPECT_TRUE(mensagens_.texts().first().startsWith(QStringLiteral("<?xml")));
      EXPECT_EQ(escritos(), (QStringList{"SP", "SÃO PAULO", "RUA DAS FLORES"}));
    } else {
      EXPECT_EQ(mensagens_.texts(), QStringList{kNaoLocalizado});
      EXPECT_EQ(escritos(), QStringList(3, QStringLiteral("antes")));
    }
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
