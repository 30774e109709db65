// Print jobs of real size through the real print button and dispatcher, each against a bare
// QPainter loop that draws the same pages, texts, pictures and boxes (the job recorded once
// and replayed):
//   - box-front, 504 labels of a priced product (14 sizes of 36 pairs), to a PDF file;
//   - box-front, 504 labels of an unpriced product whose complement and subsegment are shrunk;
//   - hidden, 1,008 labels (two per pair);
//   - carton, 100 volumes with the real QR program, against one bare run of that program on
//     the same request (the program must run once for the job);
//   - the priced box-front job on the private CUPS scheduler's queue, when it runs;
//   - box-front, 4,998 labels of a product of a 50,008-line order loaded in the same process,
//     against a naive Qt program (bench/ingenuo.h) drawing the same job in a process of its own.
// Then the peak memory of a hidden job of 1,008 and of 2,016 labels, each in a process of its
// own (`--etiquetas_pico=N`).

#include "bancada.h"
#include "ingenuo.h"

#include "labels/print_job_state.h"
#include "platform/files.h"
#include "platform/heap.h"
#include "platform/qt_printer.h"
#include "tests/support/pedido_gerado.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>
#include <cstring>

namespace {

const QString kFrente = QStringLiteral("990002");
const QString kCorrugado = QStringLiteral("990003");
const QString kGrande = QStringLiteral("990001");

// A carton order of one product in `volumes` cartons, each with a pack code of its own.
QStringList pedido_corrugado(int volumes) {
  QStringList linhas{QStringLiteral("LOJA MARBETA 22 - PEDIDO 990003 - CORRUGADO"),
                     QStringLiteral("QTDE;ITEM;MASTER;FORNECEDOR;COR;DESCRICAO;EAN;PRE PACK;"
                                    "GRADE 1;GRADE 2;TOTAL;SEMANA;DESTINO;VOLUME")};
  for (int v = 1; v <= volumes; ++v) {
    linhas << QStringLiteral(
                  "15;%1;3456789000;TENIS BRASIL IND;BRANCO;TENIS CASUAL LONA;"
                  "789555%2;17895550000118;P M G;5 7 3;15;25/1;LOJA 022;%1/%3")
                  .arg(v)
                  .arg(v, 7, 10, QLatin1Char('0'))
                  .arg(volumes);
  }
  return linhas;
}

// The installed java, behind a script that counts its runs.
struct JavaContada {
  explicit JavaContada(const QString& pasta) : pasta(pasta) {
    real = QStandardPaths::findExecutable(QStringLiteral("java"));
    if (real.isEmpty()) return;
    files::makeFolder(pasta);
    QFile script(files::join(pasta, QStringLiteral("java")));
    script.open(QIODevice::WriteOnly);
    script.write("#!/bin/sh\necho run >> \"$(dirname \"$0\")/runs\"\nexec \"" + real.toUtf8() +
                 "\" \"$@\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  int execucoes() const {
    QFile f(files::join(pasta, QStringLiteral("runs")));
    return f.open(QIODevice::ReadOnly) ? static_cast<int>(f.readAll().count('\n')) : 0;
  }
  QString pasta;
  QString real;
};

struct Trabalho {
  QString tipo;
  QString numero;
  int produto;  // of the product list; -1 for a carton order
  int quantidade;
};

struct Impressao {
  Impressao()
      : java(QDir::tempPath() + QStringLiteral("/etiquetas-bench-java-") +
             QString::number(QCoreApplication::applicationPid())),
        pasta(java.pasta) {
    pasta.escreve_pedido(QStringLiteral("PEDIDO 990002 FRENTE.txt"), pedido_gerado::pedido(2));
    pasta.escreve_pedido(QStringLiteral("PEDIDO 990001 FRENTE.txt"),
                         pedido_gerado::pedido(bancada::pequeno() ? 10 : 3572));
    pasta.escreve_pedido(QStringLiteral("PEDIDO 990003 CORRUGADO.txt"),
                         pedido_corrugado(bancada::pequeno() ? 2 : 100));
    QFile::copy(QStringLiteral(QR_JAR), pasta.arquivo(QStringLiteral("Qr.jar")));
    saida = pasta.arquivo(QStringLiteral("tmp"));
    abre(std::make_unique<bancada::ImpressorasPdf>(saida));
  }
  ~Impressao() {
    janela.reset();
    QDir(java.pasta).removeRecursively();
  }

  void abre(std::unique_ptr<PrinterBackend> sistema) {
    janela.reset();
    printers::installBackend(std::move(sistema));
    janela = std::make_unique<bancada::Janela>(pasta);
  }

  void prepara(const Trabalho& t) {
    janela->carrega(t.numero, t.tipo);
    if (t.produto >= 0) {
      janela->escolhe(t.produto);
      janela->quantidades(t.quantidade);
    }
    janela->mensagens();
  }

  JavaContada java;
  bancada::PastaPrograma pasta;
  QString saida;
  std::unique_ptr<bancada::Janela> janela;
};

// One job on the label printer; an error when the program said anything.
void imprime(benchmark::State& estado, Impressao& k, const QString& impressora) {
  k.janela->imprime(impressora);
  const QString mensagens = k.janela->mensagens();
  if (!mensagens.isEmpty()) estado.SkipWithError(mensagens.toStdString().c_str());
}

QString fila_cups() {
  if (qEnvironmentVariableIsEmpty("CUPS_SERVER")) return {};
  return qEnvironmentVariable("ETIQUETAS_CUPS_QUEUE");
}

// A job to a PDF file and its replay into a PDF file.
void par_pdf(Impressao& k, const std::string& figura, const Trabalho& t) {
  k.prepara(t);
  auto replay = std::make_shared<bancada::Replay>(bancada::grava_trabalho(*k.janela));
  k.abre(std::make_unique<bancada::ImpressorasPdf>(k.saida));
  const QString ancora = k.pasta.arquivo(QStringLiteral("tmp/ancora.pdf"));
  bancada::registra_par(
      figura, 2, 5,
      [&k, t](benchmark::State& estado) {
        k.prepara(t);
        for (auto _ : estado) imprime(estado, k, QStringLiteral("PDF"));
      },
      [replay, ancora](benchmark::State& estado) {
        for (auto _ : estado) {
          QPrinter printer(QPrinter::HighResolution);
          printer.setOutputFormat(QPrinter::PdfFormat);
          printer.setOutputFileName(ancora);
          if (!replay->desenha(printer)) estado.SkipWithError("the bare loop could not start");
        }
      });
}

void par_corrugado(Impressao& k) {
  const Trabalho t{kTipoCorrugado, kCorrugado, -1, 0};
  const int volumes = bancada::pequeno() ? 2 : 100;
  const std::string figura =
      "carton, " + std::to_string(volumes) + " volumes, QR program (anchor: its bare run)";
  bancada::registra_par(
      figura, 2, 5,
      [&k, t](benchmark::State& estado) {
        if (k.java.real.isEmpty()) {
          estado.SkipWithError((std::string(bancada::kIndisponivel) + "no java").c_str());
          return;
        }
        k.abre(std::make_unique<bancada::ImpressorasPdf>(k.saida));
        k.prepara(t);
        const int antes = k.java.execucoes();
        for (auto _ : estado) imprime(estado, k, QStringLiteral("PDF"));
        bancada::anota(
            "QR program runs per carton job",
            std::to_string((k.java.execucoes() - antes) / static_cast<int>(estado.iterations())));
        // The request the program made, kept for the anchor.
        QFile::remove(k.pasta.arquivo(QStringLiteral("qr-pedido.xml")));
        QFile::copy(k.pasta.arquivo(QStringLiteral("tmp/qr.xml")),
                    k.pasta.arquivo(QStringLiteral("qr-pedido.xml")));
      },
      [&k](benchmark::State& estado) {
        if (k.java.real.isEmpty()) {
          estado.SkipWithError((std::string(bancada::kIndisponivel) + "no java").c_str());
          return;
        }
        for (auto _ : estado) {
          estado.PauseTiming();
          QFile::remove(k.pasta.arquivo(QStringLiteral("tmp/qr.xml")));
          QFile::copy(k.pasta.arquivo(QStringLiteral("qr-pedido.xml")),
                      k.pasta.arquivo(QStringLiteral("tmp/qr.xml")));
          estado.ResumeTiming();
          QProcess java;
          java.setWorkingDirectory(k.pasta.arquivo(QString()));
          java.start(k.java.real, {QStringLiteral("-jar"), QStringLiteral("Qr.jar")});
          if (!java.waitForFinished(-1) || java.exitCode() != 0)
            estado.SkipWithError("the QR program failed");
        }
      });
}

void par_cups(Impressao& k, const Trabalho& t) {
  const std::string figura =
      "box-front, " + std::to_string(t.quantidade * 14) + " labels, priced, to the CUPS queue";
  auto replay = std::make_shared<std::unique_ptr<bancada::Replay>>();
  bancada::registra_par(
      figura, 2, 5,
      [&k, t, replay](benchmark::State& estado) {
        const QString fila = fila_cups();
        if (fila.isEmpty()) {
          estado.SkipWithError(
              (std::string(bancada::kIndisponivel) + "no private CUPS scheduler").c_str());
          return;
        }
        k.abre(std::make_unique<bancada::ImpressorasPdf>(k.saida));
        k.prepara(t);
        *replay = std::make_unique<bancada::Replay>(bancada::grava_trabalho(*k.janela));
        k.abre(std::make_unique<SystemPrinterBackend>());
        k.prepara(t);
        for (auto _ : estado) imprime(estado, k, fila);
      },
      [replay](benchmark::State& estado) {
        const QString fila = fila_cups();
        if (fila.isEmpty() || !*replay) {
          estado.SkipWithError(
              (std::string(bancada::kIndisponivel) + "no private CUPS scheduler").c_str());
          return;
        }
        for (auto _ : estado) {
          QPrinter printer(QPrinter::HighResolution);
          printer.setPrinterName(fila);
          printer.setDocName(QStringLiteral("etiquetas-bench-ancora"));
          if (!(*replay)->desenha(printer)) estado.SkipWithError("the bare loop could not start");
        }
      });
}

// A big box-front job, each side in a process of its own as the operator has it: the program
// started afresh, an order loaded through the window (a small one, or one of 50,008 lines),
// the job of its second product printed to a PDF file; against the naive program drawing the
// same labels.
void par_grande(Impressao& k, const QString& numero) {
  const int pares = bancada::pequeno() ? 1 : 357;
  const std::string etiquetas = std::to_string(pares * pedido_gerado::kTamanhos);
  const std::string figura =
      numero == kGrande
          ? "box-front, " + etiquetas + " labels after a " +
                std::to_string((bancada::pequeno() ? 10 : 3572) * pedido_gerado::kTamanhos) +
                "-line load (CPU; anchor: naive Qt)"
          : "box-front, " + etiquetas + " labels, fresh program (CPU; anchor: naive Qt)";
  const QString trabalho = k.pasta.arquivo(QStringLiteral("tmp/ingenuo.txt"));
  auto filho = [figura](benchmark::State& estado, const QStringList& argumentos,
                        const std::string& quem) {
    bancada::mede_processos(estado, argumentos, "cpu_ms", [&](std::map<std::string, double>& r) {
      char linha[120];
      std::snprintf(linha, sizeof linha,
                    "%.0f ms wall clock, peak %.1f MB, %.0f page faults in the job", r["ms"],
                    r["peak_mb"], r["faults"]);
      bancada::anota(figura + ", " + quem, linha);
    });
  };
  bancada::registra_par(
      figura, 0.4, 5,
      [&k, trabalho, pares, numero, filho](benchmark::State& estado) {
        if (!QFile::exists(trabalho)) {
          // A window whose printer list names the recording printers the job is recorded on.
          k.abre(std::make_unique<bancada::ImpressorasPdf>(k.saida));
          k.prepara({kTipoFrenteCaixa, kFrente, 1, pares});
          if (!bancada::escreve_trabalho_ingenuo(bancada::grava_trabalho(*k.janela), trabalho)) {
            estado.SkipWithError("the job's barcodes were not found for the naive program");
            return;
          }
          k.abre(std::make_unique<bancada::ImpressorasPdf>(k.saida));
        }
        QStringList argumentos{QStringLiteral("--etiquetas_trabalho=%1").arg(pares), numero};
        if (bancada::pequeno()) argumentos << QStringLiteral("--etiquetas_tiny");
        filho(estado, argumentos, "program");
      },
      [&k, trabalho, filho](benchmark::State& estado) {
        filho(estado,
              {QStringLiteral("--etiquetas_ingenuo=") + trabalho,
               k.pasta.arquivo(QStringLiteral("tmp/ingenuo.pdf"))},
              "naive Qt");
      },
      true);
}

// The peak memory of a hidden job of `etiquetas` labels, in a process of its own.
double pico_em_processo(int etiquetas) {
  auto r = bancada::mede_em_processo({QStringLiteral("--etiquetas_pico=%1").arg(etiquetas)});
  return r.empty() ? -1 : r["peak_mb"];
}

void memoria() {
  const int base = bancada::pequeno() ? 28 : 1008;
  const double pico1 = pico_em_processo(base);
  const double pico2 = pico_em_processo(base * 2);
  char linha[200];
  std::snprintf(linha, sizeof linha, "%.1f MB", pico1);
  bancada::anota("peak memory, hidden job of " + std::to_string(base) + " labels", linha,
                 "at most 200 MB");
  std::snprintf(linha, sizeof linha, "%.1f MB, %.1f%% of the %d-label job's", pico2,
                pico1 > 0 ? 100 * pico2 / pico1 : 0.0, base);
  bancada::anota("peak memory, hidden job of " + std::to_string(base * 2) + " labels", linha,
                 "at most 110%");
}

std::shared_ptr<void> prepara() {
  auto k = std::make_shared<Impressao>();
  const int pares = bancada::pequeno() ? 1 : 36;
  const std::string n = std::to_string(pares * pedido_gerado::kTamanhos);
  const std::string n2 = std::to_string(pares * pedido_gerado::kTamanhos * 2);
  par_pdf(*k, "box-front, " + n + " labels, priced, to PDF", {kTipoFrenteCaixa, kFrente, 1, pares});
  par_pdf(*k, "box-front, " + n + " labels, unpriced, shrunk texts, to PDF",
          {kTipoFrenteCaixa, kFrente, 0, pares});
  par_pdf(*k, "hidden, " + n2 + " labels, to PDF", {kTipoOculta, kFrente, 1, pares});
  par_corrugado(*k);
  par_cups(*k, {kTipoFrenteCaixa, kFrente, 1, pares});
  par_grande(*k, kFrente);
  par_grande(*k, kGrande);
  memoria();
  return k;
}

// `--etiquetas_pico=N`: one hidden job of N labels to a PDF file, then the peak memory.
int pico(int argc, char** argv, int etiquetas) {
  return bancada::processo_do_programa(argc, argv, [etiquetas] {
    {
      Impressao k;
      k.prepara({kTipoOculta, kFrente, 1, etiquetas / (2 * pedido_gerado::kTamanhos)});
      k.janela->imprime(QStringLiteral("PDF"));
      const QString mensagens = k.janela->mensagens();
      if (!mensagens.isEmpty()) {
        std::fprintf(stderr, "%s\n", mensagens.toUtf8().constData());
        return 1;
      }
    }
    std::printf("peak_mb=%.1f\n", bancada::pico_memoria_mb());
    return 0;
  });
}

// `--etiquetas_trabalho=N ORDER`: the program started afresh, ORDER loaded through the window,
// then a box-front job of N labels per size of its second product; prints the job's time,
// the peak memory and the page faults of the job.
int trabalho_etiquetas(int argc, char** argv, int pares, const QString& numero) {
  bancada::le_pequeno(argc, argv);
  return bancada::processo_do_programa(argc, argv, [pares, numero] {
    Impressao k;
    k.prepara({kTipoFrenteCaixa, numero, 1, pares});
    const long faltas = bancada::faltas_de_pagina();
    const double cpu = bancada::cpu_ms();
    QElapsedTimer relogio;
    relogio.start();
    k.janela->imprime(QStringLiteral("PDF"));
    const double ms = relogio.nsecsElapsed() / 1e6;
    const double cpuJob = bancada::cpu_ms() - cpu;
    const QString mensagens = k.janela->mensagens();
    if (!mensagens.isEmpty()) {
      std::fprintf(stderr, "%s\n", mensagens.toUtf8().constData());
      return 1;
    }
    std::printf("ms=%.3f\ncpu_ms=%.3f\npeak_mb=%.1f\nfaults=%ld\n", ms, cpuJob,
                bancada::pico_memoria_mb(), bancada::faltas_de_pagina() - faltas);
    return 0;
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--etiquetas_trabalho=", 21) == 0 && i + 1 < argc)
      return trabalho_etiquetas(argc, argv, std::atoi(argv[i] + 21),
                                QString::fromLocal8Bit(argv[i + 1]));
    if (std::strncmp(argv[i], "--etiquetas_ingenuo=", 20) == 0 && i + 1 < argc) {
      QApplication app(argc, argv);
      return bancada::executa_ingenuo(QString::fromLocal8Bit(argv[i] + 20),
                                      QString::fromLocal8Bit(argv[i + 1]));
    }
    if (std::strncmp(argv[i], "--etiquetas_pico=", 17) == 0)
      return pico(argc, argv, std::atoi(argv[i] + 17));
  }
  return bancada::principal(argc, argv, prepara);
}
