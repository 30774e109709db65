// The raw output on a real queue: with the port mapped to a shared printer, our batch runner
// hands each writer's job to the private scheduler's raw queue, and the bytes the queue filed
// are the spool file's, exactly.

#include "superseded/frm_margens_brutas.h"
#include "superseded/imprime_etiqueta_zpl.h"
#include "superseded/imprime_oculta_nova.h"

#include "saida_bruta_fixture.h"

#include "platform/batch_runner.h"
#include "platform/forms.h"
#include "tests/support/tools.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QThread>

#include <functional>

namespace {

const QString kTitulo = QStringLiteral("epltemp.prn");

QStringList filados() {
  return QDir(qEnvironmentVariable("ETIQUETAS_RAW_OUT"))
      .entryList({kTitulo + QStringLiteral("-*.prn")}, QDir::Files);
}

// The bytes of the job the raw queue files after `antes` was listed.
std::optional<QByteArray> proximo_trabalho(const QStringList& antes) {
  const QSet<QString> vistos(antes.begin(), antes.end());
  QElapsedTimer relogio;
  relogio.start();
  while (relogio.elapsed() < 60000) {
    for (const QString& nome : filados()) {
      if (vistos.contains(nome)) continue;
      QFile f(QDir(qEnvironmentVariable("ETIQUETAS_RAW_OUT")).filePath(nome));
      if (f.open(QIODevice::ReadOnly)) return f.readAll();
    }
    QThread::msleep(100);
  }
  return std::nullopt;
}

TEST_F(SaidaBrutaTest, EachWritersJobReachesTheRawQueueByteForByte) {
  const QString fila = testtools::rawQueue();
  if (fila.isEmpty()) return;
  // Parameters saved for a USB printer shared under the queue's name; no port of the
  // settings file is needed, the batch file maps the port to the share.
  principal.porta = QStringLiteral("USB");
  principal.portaParalela = QStringLiteral("LPT1");
  principal.compartilhamento = fila;
  principal.cliente = QStringLiteral("CALÇADOS SUL");
  principal.numero = {QString(), "3", "12", "7"};
  windows::reset();
  registra_janelas_margens_brutas(principal);

  struct Escritor {
    const char* nome;
    std::function<void()> imprime;
  } escritores[] = {
      {"two-across product label", [&] { EXPECT_TRUE(imprime_etiqueta_zpl(principal)); }},
      {"hidden label with header", [&] { EXPECT_TRUE(Imprime_OcultaNova(principal)); }},
      {"box-front margin window's sample",
       [&] { windows::show(kFrmMargensCxZPL)->findChild<QPushButton*>("cmd_teste")->click(); }},
      {"PPLA margin window's sample, with its control bytes",
       [&] {
         windows::show(kFrmMargensOcultaPPLa)->findChild<QPushButton*>("cmd_teste")->click();
       }},
  };
  for (const Escritor& e : escritores) {
    SCOPED_TRACE(e.nome);
    QFile::remove(pasta.file("IMPRIMIR.BAT"));  // each writer's own batch file
    const QStringList antes = filados();
    e.imprime();
    EXPECT_TRUE(lote().startsWith("net use LPT1: /delete\r\nnet use LPT1: \\\\127.0.0.1\\" +
                                  fila.toLatin1() + " /yes\r\n"));
    ASSERT_TRUE(batch::waitForIdle());
    QCoreApplication::processEvents();
    EXPECT_TRUE(mensagens.messages().empty()) << mensagens.texts().join('\n').toStdString();
    const auto recebido = proximo_trabalho(antes);
    ASSERT_TRUE(recebido.has_value()) << "the raw queue filed no job";
    EXPECT_FALSE(recebido->isEmpty());
    EXPECT_EQ(*recebido, spool());
  }
  windows::reset();
}

}  // namespace
