// A print server that demands encryption, through the print button: the tests' IPP proxy on the
// loopback network answers every request on a connection not switched to TLS with "426 Upgrade
// Required", as a scheduler whose locations say "Encryption Required" answers a client on
// another machine, and passes the upgrade on to a private scheduler of this target's own, which
// encrypts with a self-signed certificate it makes itself. The client trusts it as libcups does
// by default (its client.conf is read from the scheduler's folder, CUPS_SERVERROOT, which has
// none). Where the server goes wrong, the proxy holds the upgrade unanswered, is slow to take
// the connection made for it, or switches to TLS itself, with a self-signed certificate of its
// own, and demands encryption again.

#include "tests/e2e/fila_com_falhas.h"

#include "labels/module1.h"

#include <algorithm>
#include <functional>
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

// The upgrade a demand of encryption is taken up with, never answered (a server that asks for
// TLS and then says nothing): the operator hears that the server did not answer at the bound,
// counted from the 426, not at libcups's own wait (30 s for the upgrade, 60 s a try), and the
// conversation ends as the window gives up, its connection shut down. On the local socket as
// over the network: the silence is the window's to see on either.
TEST_F(CifradaNaFila, TrocaParaCifraSemRespostaDitaNoLimite) {
  abre_na_fila(kTipoFrenteCaixa);
  for (const bool rede : {false, true}) {
    SCOPED_TRACE(rede ? "network" : "local socket");
    testtools::IppProxy& proxy = rede ? por_proxy_na_rede() : por_proxy();
    proxy.requireEncryption(true, testtools::IppProxy::Upgrade::Hold);
    mensagens_.clear();
    imprime();
    const auto dito = std::chrono::steady_clock::now();
    um_aviso(kSemResposta);
    const auto pedidos = proxy.requests();
    ASSERT_EQ(pedidos.size(), 2u) << pedidos_vistos().toStdString();
    EXPECT_EQ(pedidos[0].httpStatus, 426);
    // The upgrade, on a connection of its own.
    EXPECT_TRUE(pedidos[1].held);
    EXPECT_EQ(pedidos[1].operation, 0);
    EXPECT_EQ(proxy.connectionsTaken(), 2);
    EXPECT_EQ(proxy.upgrades(), 0);
    const qint64 ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(dito - pedidos[0].seenAt).count();
    EXPECT_GE(ms, kResposta.count() - 100);
    EXPECT_LT(ms, kDitoEmMs);
    // Its conversation ended with the give-up: a short wait of its own finds it ended.
    EXPECT_TRUE(scheduler::waitForLeftConversations(kResposta));
    sem_proxy();
  }
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 0}, {kRaw, 0}}));
}

// A server that takes the connection made for the upgrade only after a while: as each 426
// goes, the proxy fills its queue of connections, so the connect made to switch hangs, and its
// own thread takes connections again 0.8 s on, a good part of the bound of 1.5 s. A connect whose
// first packet found the queue full is tried again by the kernel a second after it: after the
// queue emptied, and within the bound. The connection is made within the bound, not given up as
// a silent server's: the job prints once, with no message.
TEST_F(CifradaNaFila, ServidorLentoEmAceitarAConexaoCifradaImprimeUmaVez) {
  constexpr auto kLimite = std::chrono::milliseconds(1500);
  constexpr auto kPausa = std::chrono::milliseconds(800);
  ASSERT_TRUE(agenda({"tls", pasta()}));
  if (const auto porque = sem_cifra()) {
    GTEST_SKIP() << "no encrypted connection to the scheduler: " << porque->toStdString();
  }
  abre_na_fila(kTipoFrenteCaixa);
  scheduler::setAnswerTime(kLimite);
  testtools::IppProxy& proxy = por_proxy_na_rede();
  proxy.requireEncryption(true, testtools::IppProxy::Upgrade::Pass, kPausa);
  imprime();
  nenhuma_mensagem();
  ASSERT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kGuardaMs)));

  // Every question met the demand and connected again, and that connection was taken only once
  // the pause after its 426 was over.
  const auto tomadas = proxy.takenAt();
  int recusados = 0;
  for (const auto& r : proxy.requests()) {
    if (r.httpStatus != 426) continue;
    ++recusados;
    const auto seguinte = std::find_if(tomadas.begin(), tomadas.end(),
                                       [&](const auto& quando) { return quando > r.seenAt; });
    ASSERT_TRUE(seguinte != tomadas.end()) << "no connection taken after a 426";
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(*seguinte - r.seenAt).count(),
              kPausa.count());
  }
  EXPECT_GT(recusados, 0);
  EXPECT_EQ(proxy.upgrades(), recusados);
  EXPECT_EQ(proxy.connectionsTaken(), 2 * recusados);
  sem_proxy();
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 1}, {kRaw, 0}}));
}

// A server that demands encryption again of a connection switched to TLS (the proxy switches
// itself, and answers "426 Upgrade Required" over TLS): the demand cannot be met, and is said at
// once in its own words, after one upgrade, not after connecting again and again until the
// click's ceiling (eight bounds).
TEST_F(CifradaNaFila, CifraExigidaDeNovoNaConexaoCifradaDitaNaHora) {
  abre_na_fila(kTipoFrenteCaixa);
  testtools::IppProxy& proxy = por_proxy_na_rede();
  proxy.requireEncryption(true, testtools::IppProxy::Upgrade::Itself);
  imprime();
  const auto dito = std::chrono::steady_clock::now();
  um_aviso(
      QStringLiteral("Não foi possível imprimir na impressora etiquetas-pdf: o serviço de "
                     "impressão (CUPS) não está funcionando (HTTP 426 Upgrade Required)."));
  // One request in the clear, refused; the same one again over TLS on one connection more,
  // refused again; and nothing after.
  const auto pedidos = proxy.requests();
  EXPECT_EQ(pedidos.size(), 2u) << pedidos_vistos().toStdString();
  EXPECT_EQ(proxy.connectionsTaken(), 2);
  EXPECT_EQ(proxy.upgrades(), 1);
  ASSERT_GE(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[0].httpStatus, 426);
  EXPECT_FALSE(pedidos[0].encrypted);
  EXPECT_EQ(pedidos[1].httpStatus, 426);
  EXPECT_TRUE(pedidos[1].encrypted);
  EXPECT_EQ(pedidos[1].operation, pedidos[0].operation);
  // Within a bound of the first demand: no silence was waited for.
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(dito - pedidos[0].seenAt).count(),
            kResposta.count());
  EXPECT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kDitoEmMs)));
  // The connection refused in the clear was ended by the program, not left open at the server
  // beside the one made for the upgrade.
  const auto recusado = deixado(proxy, pedidos[0].operation);
  ASSERT_TRUE(recusado) << "the program stayed on the connection refused in the clear";
  EXPECT_FALSE(recusado->encrypted);
  sem_proxy();
  EXPECT_EQ(trabalhos(), (Jobs{{kPdf, 0}, {kRaw, 0}}));
}

// A job left to cancel (its document cut short) on a print server that demands encryption of a
// cancel alone, as a scheduler whose policy asks it of a remote Cancel-Job, and whose upgrade
// then fails: this scheduler has no keychain, so it cannot encrypt. The demand comes as the
// cancel's answer, which the program takes up on a new connection, or at the cancel's head,
// which libcups takes up itself inside its send. That cancel goes unanswered, and is sent again
// at every later click, failing so each time; but it goes beside the click's questions, on a
// conversation of its own: every later click prints, once, with no message. Once the server
// takes the cancel, the next read of the printers (the list opened) cancels the job.
TEST_F(CifradaNaFila, CancelamentoQueNaoSeCifraNaoParaAsImpressoes) {
  const struct {
    const char* caso;
    std::function<void(testtools::IppProxy&, bool)> exige;
  } casos[] = {
      {"demanded once the cancel is read",
       [](testtools::IppProxy& p, bool exige) {
         p.requireEncryption(exige, testtools::IppProxy::Upgrade::Pass, {}, "/jobs/");
       }},
      {"demanded at the cancel's head",
       [](testtools::IppProxy& p, bool exige) { p.answerHttpError(exige ? 426 : 0, "/jobs/"); }},
  };
  ASSERT_TRUE(sem_cifra()) << "this scheduler encrypts: no upgrade fails here";
  abre_na_fila(kTipoFrenteCaixa);
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    // 100 pages, about half a megabyte: far more than the server's kernel takes before the cut.
    c().txtnumero[0]->setText("100");
    c().txtnumero[1]->setText("100");
    testtools::IppProxy& proxy = por_proxy_na_rede();
    caso.exige(proxy, true);
    proxy.resetAfterBodyBytes(40000);
    const size_t antes = trabalhos_de(kPdf).size();
    const int jaImpressos = vivos();
    mensagens_.clear();
    imprime();
    um_aviso(kSemResposta);
    ASSERT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kDitoEmMs)));
    const auto jobs = trabalhos_de(kPdf);
    ASSERT_EQ(jobs.size(), antes + 1) << pedidos_vistos().toStdString();
    const int cortado = jobs.back().id;
    // The cancels the server refused for want of encryption: only they go to "/jobs/". One
    // refused at its head is noted before its operation is read.
    const auto recusados = [&proxy] {
      int n = 0;
      for (const auto& r : proxy.requests()) n += r.httpStatus == 426;
      return n;
    };
    EXPECT_EQ(recusados(), 1);
    c().txtnumero[0]->setText("1");
    c().txtnumero[1]->setText("2");
    for (int clique = 1; clique <= 2; ++clique) {
      SCOPED_TRACE(clique);
      mensagens_.clear();
      imprime();
      nenhuma_mensagem();
      ASSERT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kDitoEmMs)));
      EXPECT_EQ(vivos(), jaImpressos + clique);
      // The click's read of the printers sent it again, once.
      EXPECT_EQ(recusados(), 1 + clique) << pedidos_vistos().toStdString();
    }
    EXPECT_NE(estado_do_trabalho(cortado), IPP_JSTATE_CANCELED);
    caso.exige(proxy, false);
    QTest::mouseClick(c().CMBPRINTER, Qt::LeftButton);
    processa();
    QTest::keyClick(c().CMBPRINTER->view(), Qt::Key_Escape);
    ASSERT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kDitoEmMs)));
    sem_proxy();
    EXPECT_EQ(estado_do_trabalho(cortado), IPP_JSTATE_CANCELED);
    EXPECT_EQ(trabalhos_de(kPdf).size(), antes + 3);
  }
}

}  // namespace
