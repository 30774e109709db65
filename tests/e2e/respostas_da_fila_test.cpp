// Answers that come broken, through the operator's door, on a private scheduler of this
// target's own behind the tests' IPP proxy: an answer cut inside its body, every answer so cut,
// and a head that stops midway. A request is never sent again on the program's own: a job its
// first sending may have made is the scheduler's to keep, and a second one would print twice.

#include "tests/e2e/fila_com_falhas.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <thread>

namespace {

class RespostasDaFila : public FalhaNaFila {
 protected:
  // The jobs of the label queue that are not cancelled and have their document.
  static int vivos() {
    int n = 0;
    for (const Trabalho& job : trabalhos_de(kPdf))
      n += job.estado != IPP_JSTATE_CANCELED && job.kbytes > 0;
    return n;
  }
  // How many requests of each operation the proxy saw.
  std::map<int, int> por_operacao() const {
    std::map<int, int> n;
    for (const auto& r : proxy_->requests()) ++n[r.operation];
    return n;
  }
  int vistos(int operacao) const {
    const auto n = por_operacao();
    return n.count(operacao) ? n.at(operacao) : 0;
  }
  // The same, as "operation×count" in hex, for a failure's message.
  std::string contagem() const {
    QStringList partes;
    for (const auto& [operacao, n] : por_operacao())
      partes << QString::number(operacao, 16) + u'×' + QString::number(n);
    return partes.join(u' ').toStdString();
  }
};

// Milliseconds from `de` to `ate`.
qint64 ms_entre(std::chrono::steady_clock::time_point de,
                std::chrono::steady_clock::time_point ate) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(ate - de).count();
}

// The job's creation answered in part, its head whole and 10 bytes of its body, and then the
// connection closed: the operator hears at once that the scheduler did not answer (no wait for
// a silence), and the creation was sent once: a job it made is the scheduler's. The next click
// prints, once. On a local socket as over the network.
TEST_F(RespostasDaFila, CriacaoCortadaNoCorpoNaoEEnviadaDeNovo) {
  // A bound long enough that "at once" is well within it on a loaded machine.
  constexpr auto kLimite = std::chrono::milliseconds(4000);
  abre_na_fila(kTipoFrenteCaixa);
  for (const bool rede : {false, true}) {
    SCOPED_TRACE(rede ? "network" : "local socket");
    scheduler::setAnswerTime(kLimite);
    const int antes = vivos();
    testtools::IppProxy& proxy = rede ? por_proxy_na_rede() : por_proxy();
    proxy.cutAnswer(kCreateJob, 10);
    mensagens_.clear();
    imprime();
    const auto dito = std::chrono::steady_clock::now();
    um_aviso(kSemResposta);
    EXPECT_EQ(vistos(kCreateJob), 1) << contagem();
    const auto criacao = proxy.firstSeen(kCreateJob);
    ASSERT_TRUE(criacao);
    EXPECT_LT(ms_entre(*criacao, dito), kLimite.count() / 2);
    ASSERT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kGuardaMs)));

    mensagens_.clear();
    imprime();
    nenhuma_mensagem();
    EXPECT_EQ(vistos(kCreateJob), 2) << contagem();
    ASSERT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kGuardaMs)));
    scheduler::setAnswerTime(kResposta);
    sem_proxy();
    EXPECT_EQ(vivos(), antes + 1);
  }
}

// Every answer cut 10 bytes into its body: a click sends each of its requests once at most,
// and the operator hears within the bound and a second of its first request that the scheduler
// did not answer, not at the click's deadline. Nothing prints.
TEST_F(RespostasDaFila, TodasAsRespostasCortadasCadaPedidoUmaVez) {
  abre_na_fila(kTipoFrenteCaixa);
  for (const bool rede : {false, true}) {
    SCOPED_TRACE(rede ? "network" : "local socket");
    testtools::IppProxy& proxy = rede ? por_proxy_na_rede() : por_proxy();
    proxy.cutAnswer(testtools::IppProxy::kAnyOperation, 10, testtools::IppProxy::kEvery);
    mensagens_.clear();
    const auto clique = std::chrono::steady_clock::now();
    imprime();
    const auto dito = std::chrono::steady_clock::now();
    um_aviso(kSemResposta);
    EXPECT_LT(ms_entre(inicio_da_espera(clique), dito), kResposta.count() + 1000);
    ASSERT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kGuardaMs)));
    const auto pedidos = por_operacao();
    EXPECT_FALSE(pedidos.empty());
    int mais = 0;
    for (const auto& [operacao, n] : pedidos) mais = std::max(mais, n);
    EXPECT_EQ(mais, 1) << contagem();
    sem_proxy();
    EXPECT_EQ(vivos(), 0);
  }
}

// A scheduler whose answer to the job's creation stops in the middle of its head and then
// says nothing, on a local socket, whose received bytes the kernel does not count: only
// libcups's own wait for the rest of the head sees the silence. The program gives up at the
// bound, within a second of it, not at the click's deadline (eight bounds), and the operator is
// told at once. The same when the scheduler reads the request slowly and the window's thread is
// held meanwhile, as a loaded machine holds it, from the request's first bytes read until a
// third of the bound after the answer's first bytes went: the window then sees the scheduler's
// last take of the request only after those bytes came, and that late look is no sign after
// them; taken for one, it would hold the question a whole bound more. The silence is measured
// where it is, on the proxy's clock: from the last of the head that went to the program, to the
// program's leaving the connection; the scheduler's own time to answer the creation, and the
// window's telling the operator after the give-up, are no part of it.
TEST_F(RespostasDaFila, CabecalhoParadoNoMeioDitoNoLimite) {
  // Long enough that a bound more, or less, is seconds.
  constexpr auto kLimite = std::chrono::milliseconds(3000);
  abre_na_fila(kTipoFrenteCaixa);
  for (const bool devagar : {false, true}) {
    SCOPED_TRACE(devagar ? "the request read slowly, the window held" : "the request read at once");
    scheduler::setAnswerTime(kLimite);
    testtools::IppProxy& proxy = por_proxy();
    if (devagar) proxy.readRequestsAt(4 * 1024);
    // Inside its first line: "HTTP/1.1 200 OK\r\nDat".
    proxy.stopInHead(kCreateJob, 20);
    bool retida = false;
    QTimer olho;
    QObject::connect(&olho, &QTimer::timeout, [&] {
      if (!devagar || retida || !proxy.firstSeen(kCreateJob)) return;
      retida = true;
      const auto parada = [&proxy]() -> std::optional<std::chrono::steady_clock::time_point> {
        for (const auto& r : proxy.requests()) {
          if (r.operation == kCreateJob && r.answerStoppedAt) return r.answerStoppedAt;
        }
        return std::nullopt;
      };
      // For a bound at most while the answer does not come.
      const auto desde = std::chrono::steady_clock::now();
      for (auto em = parada();
           em ? ms_desde(*em) < kLimite.count() / 3 : ms_desde(desde) < kLimite.count();
           em = parada())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    olho.start(5);
    mensagens_.clear();
    imprime();
    const auto dito = std::chrono::steady_clock::now();
    olho.stop();
    um_aviso(kSemResposta);
    EXPECT_EQ(retida, devagar);
    EXPECT_EQ(vistos(kCreateJob), 1) << contagem();
    const auto criacao = deixado(proxy, kCreateJob);
    ASSERT_TRUE(criacao) << "the program stayed on the creation's connection";
    ASSERT_TRUE(criacao->answerStoppedAt) << "the creation's answer did not stop in its head";
    const qint64 ms = ms_entre(*criacao->answerStoppedAt, *criacao->clientLeftAt);
    EXPECT_GE(ms, kLimite.count() - 100);
    EXPECT_LT(ms, kLimite.count() + 1000);
    // The operator is told at once after: a guard against a wait between the two, not a measure.
    EXPECT_LT(ms_entre(*criacao->clientLeftAt, dito), kDitoEmMs);
    ASSERT_TRUE(scheduler::waitForLeftConversations(std::chrono::milliseconds(kGuardaMs)));
  }
}

}  // namespace
