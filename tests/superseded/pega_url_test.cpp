// The web address lookup against a small service of our own that the test starts on loopback
// and stops by its pid: a good reply, "not found", a reply missing a node, a server that never
// answers, a reply that is not XML, an error status, refused addresses.

#include "superseded/pega_url.h"

#include "platform/messages.h"

#include <QApplication>
#include <QElapsedTimer>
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

class PegaUrl : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    servidor_ = new QProcess;
    servidor_->start(QStringLiteral(SERVIDOR_ENDERECO), {});
    if (!servidor_->waitForStarted(10000) || !servidor_->waitForReadyRead(10000)) return;
    porta_ = servidor_->readLine().trimmed().toInt();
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
      (*c)->setText(QStringLiteral("antes"));
      layout->addWidget(*c);
    }
    outro_ = new QLineEdit(&janela_);
    layout->addWidget(outro_);
    janela_.show();
    outro_->setFocus();
  }
  void TearDown() override { setMessageService(nullptr); }

  QString url(const char* caminho) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(porta_).arg(QString::fromLatin1(caminho));
  }
  QStringList escritos() const {
    return {campos_.uf->text(), campos_.cidade->text(), campos_.logradouro->text()};
  }
  bool foco_na_rua() const { return janela_.focusWidget() == campos_.logradouro; }

  static inline QProcess* servidor_ = nullptr;
  static inline int porta_ = 0;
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
      {"/grande", true, "a reply past 1 MiB is read to 1 MiB, not XML then"},
      {"/erro", false, "an error status, whatever its body"},
      {"/inexistente", false, "404"},
      {"http://127.0.0.1:1/", false, "no connection"},
      {"ftp://127.0.0.1/x", false, "not http"},
      {"file:///etc/passwd", false, "not http"},
      {"endereco", false, "not an address"},
      {"", false, "blank"},
  };
  for (const CasoFalha& c : casos) {
    SCOPED_TRACE(c.origem);
    mensagens_.clear();
    outro_->setFocus();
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

TEST_F(PegaUrl, ServidorMudoTerminaNoTempoLimite) {
  QElapsedTimer relogio;
  relogio.start();
  pega_URL(url("/mudo"), campos_, std::chrono::milliseconds(700));
  EXPECT_EQ(mensagens_.texts(), QStringList{kNaoLocalizado});
  EXPECT_EQ(escritos(), QStringList(3, QStringLiteral("antes")));
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_LT(relogio.elapsed(), 20000);  // it ended on its time-out, not the server's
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

TEST_F(PegaUrl, RespostaSemFimOuEnormeFicaNosLimites) {
  // A small reply's figure holds what every call costs (the connection, the windows).
  const Consulta base = consulta_medida(url("/bom?cep=01001000"), 30000);
  ASSERT_GE(base.kib, 0) << "the measured lookup did not run";
  struct Caso {
    const char* caminho;
    int tempo_limite_ms;
    bool mostra_xml;
    const char* origem;
  } casos[] = {
      {"/sem-fim", 30000, true, "an endless chunked body, sent as fast as it goes: cut at 1 MiB"},
      {"/50mb", 30000, true, "a 50 MB body with its length: cut at 1 MiB"},
      {"/gotejando", 1000, false, "a body trickling forever: the time-out holds the whole call"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.origem);
    const Consulta r = consulta_medida(url(c.caminho), c.tempo_limite_ms);
    ASSERT_GE(r.ms, 0) << "the measured lookup did not end";
    // The 1 MiB of the reply and its copies shown as text, and room besides.
    EXPECT_LT(r.kib - base.kib, 10 * 1024);
    EXPECT_LT(r.ms, 10000) << "ended by its limits, not the server";
    ASSERT_EQ(r.mensagens.size(), c.mostra_xml ? 2 : 1) << r.mensagens.join(u'|').toStdString();
    EXPECT_EQ(r.mensagens.last(), kNaoLocalizado);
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
