/*
 * Runs the benchmark harness for the label program. Each figure is registered as a pair of
 * benchmarks, "programa" and "ancora", and a custom reporter prints their median times, the ratio
 * between them against a limit, and any notes. principal strips the tiny-run flag, builds the
 * QApplication before the benchmark library reads argv, runs the registered benchmarks, then drops
 * the prepared state while the application still exists. The helper classes set up a temporary
 * program folder with its ini file, drive the main window through direct calls and simulated keys,
 * record print jobs and replay them onto a QPrinter, and time work run in child processes.
 */
#include "bancada.h"

#include "app/carga_pedido.h"
#include "app/painel_frente.h"
#include "labels/module1.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/heap.h"
#include "platform/qt_printer.h"
#include "platform/text.h"
#include "platform/units.h"
#include "settings_ui/janelas_configuracao.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QProcess>
#include <QTest>

#include <sys/resource.h>

#include <cstdio>
#include <map>
#include <tuple>

namespace bancada {
namespace {

// Must be set before registra_par runs, since it chooses the repetition count from this flag.
bool g_pequeno = false;

struct Par {
  std::string figura;
  double limite;
};
// Function-local statics are constructed on first use, whatever order the other statics are
// initialised in.
std::vector<Par>& pares() {
  static std::vector<Par> p;
  return p;
}
struct Nota {
  std::string assunto;
  std::string linha;
  // Empty means the note is printed without a parenthesised limit.
  std::string limite;
};
std::vector<Nota>& notas() {
  static std::vector<Nota> n;
  return n;
}

// Prints the usual table, then each figure beside its anchor.
class Relatorio : public benchmark::ConsoleReporter {
 public:
  // Results are kept by function name, such as "fig/programa". An error whose message starts with
  // kIndisponivel is shown but does not fail the run. With several repetitions the library sends
  // aggregates and only the median is kept; a single repetition arrives as a plain iteration run
  // and is kept as is.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      const std::string nome = r.run_name.function_name;
      if (r.error_occurred) {
        erros_[nome] = r.error_message;
        if (r.error_message.rfind(kIndisponivel, 0) != 0) falhou_ = true;
      } else if (r.run_type == Run::RT_Iteration ? r.repetitions <= 1
                                                 : r.aggregate_name == "median") {
        // The median of the repetitions: a machine shared with other work has its spikes.
        tempos_[nome] = r.GetAdjustedRealTime();
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    // A tiny run only shows the benchmarks still work: its ratios are not held to the limits.
    if (g_pequeno) {
      std::printf(
          "\ntiny run: each figure ran once at a tiny size, so its ratio is held to no limit "
          "(scripts/bench.sh measures them at full size)\n");
      std::printf("%-52s %12s %12s %8s\n", "figure", "program ms", "anchor ms", "ratio");
    } else {
      std::printf("\n%-52s %12s %12s %8s %8s\n", "figure", "program ms", "anchor ms", "ratio",
                  "at most");
    }
    for (const Par& p : pares()) {
      // A missing time on either side prints the program side's error, or "not run", instead of a
      // ratio.
      const auto programa = tempos_.find(p.figura + "/programa");
      const auto ancora = tempos_.find(p.figura + "/ancora");
      if (programa == tempos_.end() || ancora == tempos_.end()) {
        const auto erro = erros_.find(p.figura + "/programa");
        std::printf("%-52s %s\n", p.figura.c_str(),
                    erro != erros_.end() ? erro->second.c_str() : "not run");
        continue;
      }
      // Example: 30 ms against an anchor of 20 ms is 1.50x, which passes a limit of 2.0 and fails
      // a limit of 1.4.
      const double razao = programa->second / ancora->second;
      if (g_pequeno) {
        std::printf("%-52s %12.1f %12.1f %7.2fx\n", p.figura.c_str(), programa->second,
                    ancora->second, razao);
        continue;
      }
      std::printf("%-52s %12.1f %12.1f %7.2fx %7.1fx %s\n", p.figura.c_str(), programa->second,
                  ancora->second, razao, p.limite, razao <= p.limite ? "ok" : "OVER");
    }
    for (const Nota& n : notas()) {
      if (g_pequeno || n.limite.empty()) {
        std::printf("%s: %s\n", n.assunto.c_str(), n.linha.c_str());
      } else {
        std::printf("%s: %s (%s)\n", n.assunto.c_str(), n.linha.c_str(), n.limite.c_str());
      }
    }
    std::fflush(stdout);
  }

  bool falhou() const { return falhou_; }

 private:
  std::map<std::string, double> tempos_;
  std::map<std::string, std::string> erros_;
  // Set only by errors; a ratio over its limit prints OVER but leaves this false.
  bool falhou_ = false;
};

void processa() {
  // Several rounds let events posted while earlier ones were handled get delivered too.
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

void copia(const QString& de, const QString& para) {
  // QFile::copy does not overwrite an existing file, so the target is removed first.
  QFile::remove(para);
  QFile::copy(de, para);
}

QPageLayout layout_pagina(const QSizeF& mm) {
  // ExactMatch keeps the recorded page size instead of snapping it to a standard size; the margins
  // are zero so nothing is offset.
  return QPageLayout(QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                     QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

QRectF em_twips(const PrintOp& o) {
  // Kept in twips because desenha scales the painter so that one unit is one twip.
  return QRectF(units::mmToTwips(o.xMm), units::mmToTwips(o.yMm), units::mmToTwips(o.wMm),
                units::mmToTwips(o.hMm));
}

}  // namespace

bool pequeno() { return g_pequeno; }

// Only sets the flag; unlike principal it leaves argv as it is.
void le_pequeno(int argc, char** argv) {
  for (int i = 0; i < argc; ++i) {
    if (std::string(argv[i]) == "--etiquetas_tiny") g_pequeno = true;
  }
}

void registra_par(const std::string& figura, double limite, int repeticoes,
                  std::function<void(benchmark::State&)> programa,
                  std::function<void(benchmark::State&)> ancora, bool manual) {
  pares().push_back({figura, limite});
  // Each repetition is one run of the job; the figure is their median.
  const int n = g_pequeno ? 1 : repeticoes;
  for (auto& [nome, funcao] : {std::pair{figura + "/programa", std::move(programa)},
                               std::pair{figura + "/ancora", std::move(ancora)}}) {
    auto* b = benchmark::RegisterBenchmark(nome.c_str(), funcao);
    if (manual) {
      // Manual timing takes the time that mede_processos passes to SetIterationTime, which is the
      // child's own figure; otherwise wall time is measured.
      b->UseManualTime();
    } else {
      b->UseRealTime();
    }
    // Aggregates only are shown when there are several repetitions, which is when the median
    // exists.
    b->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(n)->DisplayAggregatesOnly(n > 1);
  }
}

void anota(const std::string& assunto, const std::string& linha, const std::string& limite) {
  // A note with a subject already present is replaced in place, so it keeps its first print
  // position.
  for (Nota& nota : notas()) {
    if (nota.assunto == assunto) {
      nota.linha = linha;
      nota.limite = limite;
      return;
    }
  }
  notas().push_back({assunto, linha, limite});
}

// Sets up a child process the way principal sets up the bench (allocator and offscreen platform)
// and keeps the QApplication alive while corpo runs; the exit code is corpo's.
int processo_do_programa(int argc, char** argv, const std::function<int()>& corpo) {
  heap::keepForPages();
  // The offscreen platform is set only when none is given, so an explicit choice is respected.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return corpo();
}

int principal(int argc, char** argv, const std::function<std::shared_ptr<void>()>& prepara) {
  // The allocator as the program's main sets it.
  heap::keepForPages();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  std::vector<char*> argumentos;
  for (int i = 0; i < argc; ++i) {
    // The flag is removed so that neither Qt nor the benchmark library sees it.
    if (std::string(argv[i]) == "--etiquetas_tiny") {
      g_pequeno = true;
    } else {
      argumentos.push_back(argv[i]);
    }
  }
  int n = static_cast<int>(argumentos.size());
  // QApplication takes n by reference and may drop its own options from the vector before
  // benchmark::Initialize reads it.
  QApplication app(n, argumentos.data());
  benchmark::Initialize(&n, argumentos.data());
  // prepara registers the pairs and returns the state they use, held here until after the run.
  std::shared_ptr<void> bancada = prepara();
  Relatorio relatorio;
  benchmark::RunSpecifiedBenchmarks(&relatorio);
  benchmark::Shutdown();
  // The windows and folders of the run go before the application does.
  bancada.reset();
  // Only failed benchmarks turn the exit code to 1, not ratios over their limits.
  return relatorio.falhou() ? 1 : 0;
}

// ---------------------------------------------------------------------------------------

PastaPrograma::PastaPrograma(const QString& pastaJava, const QString& pastaPedidos) {
  // The program folder points at the temporary directory before anything is written, so arquivo
  // and the program resolve files in the same place.
  files::setProgramFolder(dir_.path());
  const QDir amostra(QStringLiteral(SAMPLE_DIR));
  for (const QString& f : amostra.entryList({QStringLiteral("*.jpg")}, QDir::Files))
    copia(amostra.filePath(f), arquivo(f));
  for (const char* sub : {"imagens", "pedidos", "tmp"}) QDir().mkpath(arquivo(sub));
  QStringList ini{
      QStringLiteral("[Impressora]"),
      QStringLiteral("Path=") + (pastaPedidos.isEmpty() ? arquivo("pedidos") : pastaPedidos)};
  // The Java line is written only when a folder is given.
  if (!pastaJava.isEmpty()) ini << QStringLiteral("Java=") + pastaJava;
  files::writeLines(arquivo(kArquivoIni), ini);
}

QString PastaPrograma::arquivo(const QString& nome) const { return files::join(dir_.path(), nome); }

void PastaPrograma::escreve_pedido(const QString& nome, const QStringList& linhas) const {
  // This reaches the program only when no other orders folder was given to the constructor.
  files::writeLines(arquivo(QStringLiteral("pedidos/") + nome), linhas);
}

QStringList ImpressorasPdf::printerNames() const {
  return {QStringLiteral("Padrao"), QStringLiteral("PDF")};
}
std::optional<QString> ImpressorasPdf::defaultPrinterName() const {
  return QStringLiteral("Padrao");
}
// The device index is ignored; each printer name writes its own PDF into pasta_.
std::unique_ptr<PrinterDevice> ImpressorasPdf::createDevice(int, const QString& name) {
  return QtPrinter::toPdf(name, files::join(pasta_, name + QStringLiteral(".pdf")));
}

QStringList ImpressorasGravadas::printerNames() const {
  return {QStringLiteral("Padrao"), QStringLiteral("PDF")};
}
std::optional<QString> ImpressorasGravadas::defaultPrinterName() const {
  return QStringLiteral("Padrao");
}
std::unique_ptr<PrinterDevice> ImpressorasGravadas::createDevice(int, const QString& name) {
  // Records the drawing operations instead of printing, for grava_trabalho and Replay.
  return std::make_unique<RecordingPrinter>(name);
}

Janela::Janela(const PastaPrograma&) {
  // The message service is installed before any window exists, so start-up notices are captured
  // and then cleared below.
  setMessageService(&mensagens_);
  windows::reset();
  registra_janelas_configuracao();
  janela_ = std::make_unique<FrmPadrao>();
  janela_->show();
  QApplication::setActiveWindow(janela_.get());
  processa();
  // Start-up's own notices (fonts the machine lacks) are not the run's.
  mensagens_.clear();
}

Janela::~Janela() {
  // The window goes before the service is detached, so messages raised while it closes still land
  // in mensagens_.
  janela_.reset();
  windows::reset();
  setMessageService(nullptr);
}

void Janela::carrega(const QString& numero, const QString& tipo) {
  c().cmbtipo->setCurrentText(tipo);
  c().txtarquivo->setText(numero);
  // Loads the order by a direct call rather than by keystrokes; digita_pedido goes through the
  // typing path.
  carrega_pedido(c(), janela_->estado());
  processa();
}

void Janela::digita_pedido(const QString& numero, const QString& tipo) {
  c().cmbtipo->setCurrentText(tipo);
  c().txtarquivo->setFocus(Qt::MouseFocusReason);
  processa();
  c().txtarquivo->selectAll();
  // The field is emptied first so the typed number is not appended to what was there; each
  // character then arrives as a key event.
  c().txtarquivo->del();
  QTest::keyClicks(c().txtarquivo, numero);
  processa();
}

void Janela::enter() {
  QTest::keyClick(c().txtarquivo, Qt::Key_Return);
  processa();
}

void Janela::escolhe(int indice) {
  c().cmb_referencia->setCurrentIndex(indice);
  carrega_produto(c(), janela_->estado());
  processa();
}

void Janela::quantidades(int quantidade) {
  for (int j = 0; j < kCelulasGrade; ++j) {
    // Only cells whose size label is non-blank get a quantity; the others are emptied before soma
    // totals them.
    const bool tamanho = !text::isBlank(c().Label7[j]->text());
    c().txtnumero[j]->setText(tamanho ? QString::number(quantidade) : QString());
  }
  ::soma(c());
}

void Janela::imprime(const QString& impressora) {
  // The name must be one the installed backend reports, such as "PDF".
  c().CMBPRINTER->setCurrentText(impressora);
  c().cmd_printacessorio->click();
  processa();
}

QString Janela::mensagens() {
  const QString texto = mensagens_.texts().join(u'|');
  // Cleared so each call returns only the messages since the last call.
  mensagens_.clear();
  return texto;
}

// ---------------------------------------------------------------------------------------

Replay::Replay(const std::vector<PrintOp>& ops) {
  // Maps a picture's digest to its index in imagens_, so each identical picture is kept once.
  QHash<QByteArray, int> vistas;
  for (const PrintOp& o : ops) {
    Passo p;
    p.tipo = o.kind;
    p.twips = em_twips(o);
    p.paginaMm = o.pageMm;
    switch (o.kind) {
      case PrintOp::Kind::BeginDocument:
      case PrintOp::Kind::NewPage:
        // BeginDocument counts as the first page and each NewPage as one more.
        ++paginas_;
        break;
      case PrintOp::Kind::Text:
        p.texto = o.text;
        p.fonte = o.font;
        ++textos_;
        break;
      case PrintOp::Kind::Picture: {
        const QRect regiao = o.sourcePx.toRect();
        // Only the source region is kept; the image is copied only when that region is not the
        // whole image.
        const QImage imagem = regiao == o.image.rect() ? o.image : o.image.copy(regiao);
        const QByteArray soma =
            QCryptographicHash::hash(
                QByteArray::fromRawData(reinterpret_cast<const char*>(imagem.constBits()),
                                        imagem.sizeInBytes()),
                QCryptographicHash::Md5) +
            QByteArray::number(imagem.width()) + 'x' + QByteArray::number(imagem.height());
        auto it = vistas.find(soma);
        if (it == vistas.end()) {
          it = vistas.insert(soma, static_cast<int>(imagens_.size()));
          imagens_.push_back(imagem);
        }
        p.figura = it.value();
        ++figuras_;
        break;
      }
      case PrintOp::Kind::Box:
      case PrintOp::Kind::EndDocument:
        break;
    }
    passos_.push_back(p);
  }
}

bool Replay::desenha(QPrinter& printer) const {
  struct Fonte {
    QFont fonte;
    double ascendente;
  };
  std::map<std::tuple<QString, double, bool>, Fonte> fontes;
  QPainter painter;
  printer.setFullPage(true);
  for (const Passo& p : passos_) {
    switch (p.tipo) {
      case PrintOp::Kind::BeginDocument: {
        printer.setPageLayout(layout_pagina(p.paginaMm));
        if (!painter.begin(&printer)) return false;
        // Scales the painter so that one unit is a twip: at 600 dpi, 600 / 1440 ≈ 0.417 device
        // pixels per twip.
        const double escala = printer.resolution() / units::kTwipsPerInch;
        painter.scale(escala, escala);
        break;
      }
      case PrintOp::Kind::NewPage:
        // The layout is set before newPage so the new page takes its own recorded size.
        printer.setPageLayout(layout_pagina(p.paginaMm));
        printer.newPage();
        break;
      case PrintOp::Kind::Text: {
        const auto chave = std::make_tuple(p.fonte.name, p.fonte.sizePt, p.fonte.bold);
        auto it = fontes.find(chave);
        if (it == fontes.end()) {
          QFont f(p.fonte.name);
          // Under the twip scale a pixel size in twips keeps the point size: 10 pt is 200 twips.
          // It is at least 1.
          f.setPixelSize(std::max(1, qRound(units::pointsToTwips(p.fonte.sizePt))));
          f.setBold(p.fonte.bold);
          it = fontes.emplace(chave, Fonte{f, QFontMetricsF(f, &printer).ascent()}).first;
        }
        painter.setFont(it->second.fonte);
        // The recorded y is the top of the text, so the ascent is added to reach the baseline.
        painter.drawText(QPointF(p.twips.x(), p.twips.y() + it->second.ascendente), p.texto);
        break;
      }
      case PrintOp::Kind::Picture:
        painter.drawImage(p.twips, imagens_.at(p.figura));
        break;
      case PrintOp::Kind::Box:
        painter.fillRect(p.twips, Qt::black);
        break;
      case PrintOp::Kind::EndDocument:
        painter.end();
        break;
    }
  }
  // Ends the painter when the job had no EndDocument step.
  if (painter.isActive()) painter.end();
  return true;
}

std::vector<PrintOp> grava_trabalho(Janela& janela) {
  printers::installBackend(std::make_unique<ImpressorasGravadas>());
  janela.imprime(QStringLiteral("PDF"));
  // A device that is not a RecordingPrinter gives an empty job.
  const auto* gravadora = dynamic_cast<RecordingPrinter*>(printers::device(1));
  return gravadora ? gravadora->ops() : std::vector<PrintOp>{};
}

std::map<std::string, double> mede_em_processo(const QStringList& argumentos) {
  QProcess filho;
  // What a failing child says reaches the bench's own output.
  filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  filho.start(QCoreApplication::applicationFilePath(), argumentos);
  // A crash, a hang error or a non-zero exit gives an empty map, which callers treat as failure.
  if (!filho.waitForFinished(-1) || filho.exitCode() != 0) return {};
  std::map<std::string, double> valores;
  for (const QByteArray& linha : filho.readAllStandardOutput().split('\n')) {
    const qsizetype igual = linha.indexOf('=');
    // Reads "key=value" lines; a line without "=", or one starting with it, is skipped, and a
    // value that is not a number reads as 0.
    if (igual > 0) valores[linha.left(igual).toStdString()] = linha.mid(igual + 1).toDouble();
  }
  return valores;
}

void mede_processos(benchmark::State& estado, const QStringList& argumentos,
                    const std::string& tempo,
                    const std::function<void(std::map<std::string, double>&)>& cada) {
  for (auto _ : estado) {
    auto valores = mede_em_processo(argumentos);
    if (valores.empty()) {
      estado.SkipWithError("the benchmark's process failed");
      return;
    }
    // The child reports milliseconds and SetIterationTime takes seconds; a missing key reads as 0.
    estado.SetIterationTime(valores[tempo] / 1000);
    cada(valores);
  }
}

double cpu_ms() {
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  // User plus system time: 1 s user and 500000 µs system give 1000 + 500 = 1500 ms.
  return (uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) * 1e3 +
         (uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e3;
}

long faltas_de_pagina() {
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  // Minor and major faults together, since the process started.
  return uso.ru_minflt + uso.ru_majflt;
}

// Reads the Linux peak resident size in kB, so 204800 kB gives 200 MB; an unreadable file or a
// missing line gives 0.
double pico_memoria_mb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& linha : status.readAll().split('\n')) {
    if (linha.startsWith("VmHWM:"))
      return linha.mid(6).trimmed().split(' ').first().toDouble() / 1024;
  }
  return 0;
}

}  // namespace bancada
