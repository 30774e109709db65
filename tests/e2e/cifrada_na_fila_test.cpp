// A print server that demands encryption, through the print button: the tests' IPP proxy on the
// loopback network answers every request on a connection not switched to TLS with "426 Upgrade
// Required", as a scheduler whose locations say "Encryption Required" answers a client on
// another machine, and passes the upgrade on to a private scheduler of this target's own, which
// encrypts with a self-signed certificate it makes itself. The client trusts it as libcups does
// by default (its client.conf is read from the scheduler's folder, CUPS_SERVERROOT, which has
// none).

#include "tests/e2e/fila_com_falhas.h"

#include "labels/module1.h"

#include <optional>

namespace {

class CifradaNaFila : public FalhaNaFila {
 protected:
  // Why the scheduler and this libcups cannot encrypt a connection between them, asked on a
  // connection of the test's own straight to the scheduler; none when they can. The scheduler
  // makes its certificate then, not during the click.
  static std::optional<QString> sem_cifra() {
    const QByteArray socket = QFile::encodeName(QDir(pasta()).filePath("cups.sock"));
    http_t* http = httpConnect2(socket.constData(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_REQUIRED,
                                1, 30000, nullptr);
    const bool cifrada = http && httpIsEncrypted(http);
    if (http) httpClose(http);
    if (cifrada) return std::nullopt;
    QString porque = http ? QStringLiteral("this libcups did not encrypt the connection")
                          : QStringLiteral("the upgrade to TLS failed");
    // The scheduler's own words, when it could not.
    QFile log(QDir(pasta()).filePath("log/error_log"));
    if (log.open(QIODevice::ReadOnly)) {
      for (const QByteArray& linha : log.readAll().split('\n')) {
        if (linha.contains("Unable to encrypt"))
          porque += QStringLiteral("; ") + QString::fromUtf8(linha);
      }
    }
    return porque;
  }
};

// Every question of the click meets the demand on a connection of its own, the job's creation
// included, as the request's answer (libcups itself deals with a demand that comes while it
// sends the request); each connection is switched to TLS, nothing of the job goes in the clear,
// and the job prints once, with no message. A request sent again without encryption would only
// be refused again until the window gave up, as on a silent server.
TEST_F(CifradaNaFila, ServidorQueExigeCifraImprimeUmaVez) {
  ASSERT_TRUE(agenda({"tls", pasta()}));
  if (const auto porque = sem_cifra()) {
    GTEST_SKIP() << "no encrypted connection to the scheduler: " << porque->toStdString();
  }
  abre_na_fila(kTipoFrenteCaixa);
  testtools::IppProxy& proxy = por_proxy_na_rede();
  proxy.requireEncryption(true);
  const auto clique = std::chrono::steady_clock::now();
  imprime();
  EXPECT_LT(ms_desde(inicio_da_espera(clique)), kGuardaMs);
  nenhuma_mensagem();
  ASSERT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kGuardaMs)));

  // Every request the proxy could read was refused, the job's creation among them: the others
  // went encrypted. Each refused question switched its connection.
  int recusados = 0;
  int emClaro = 0;
  bool criacaoRecusada = false;
  for (const auto& r : proxy.requests()) {
    if (r.httpStatus == 426)
      ++recusados;
    else
      ++emClaro;
    criacaoRecusada = criacaoRecusada || r.operation == kCreateJob;
  }
  EXPECT_EQ(emClaro, 0);
  EXPECT_TRUE(criacaoRecusada);
  // Each demand made one connection more, switched before its request went again: none that
  // carries nothing, none in the clear.
  EXPECT_EQ(proxy.upgrades(), recusados);
  EXPECT_EQ(proxy.connectionsTaken(), 2 * recusados);
  sem_proxy();
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 1}, {kRaw, 0}}));
  const auto jobs = trabalhos_de(kPdf);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_GT(jobs.front().kbytes, 0);
}

}  // namespace
