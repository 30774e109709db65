#pragma once
// What the benchmark programs share: a program folder of their own with the sample pictures,
// the real main window on it, printers that write PDF files or reach a CUPS queue, a job
// recorded once and replayed by a bare QPainter loop (the anchor a job is measured against),
// and a main that prints every figure beside its anchor as a ratio.
//
// Each figure is a pair of benchmarks, "<figure>/programa" and "<figure>/ancora", measured in
// the same run; the ratio is program time over anchor time, real (wall) time, each the median
// of its repetitions. With --etiquetas_tiny every benchmark runs once at a tiny size and the
// figures are printed without their limits: the test command does that.

#include "app/frm_padrao.h"
#include "platform/messages.h"
#include "platform/printers.h"
#include "platform/recording_printer.h"

#include <QPrinter>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bancada {

// A benchmark that cannot run here (no CUPS queue, no java) skips with an error message that
// starts so; any other error fails the program.
inline constexpr const char* kIndisponivel = "unavailable: ";

// True when every benchmark runs once at a tiny size.
bool pequeno();
// For a process a benchmark starts: the tiny size when `argumentos` hold "--etiquetas_tiny".
void le_pequeno(int argc, char** argv);

// A pair of benchmarks and the most the program may take, as a multiple of its anchor; each
// runs `repeticoes` times and the figure is the median.
// With `manual`, each side gives its own time (benchmark::State::SetIterationTime), for an
// anchor that runs in a process of its own and times itself.
void registra_par(const std::string& figura, double limite, int repeticoes,
                  std::function<void(benchmark::State&)> programa,
                  std::function<void(benchmark::State&)> ancora, bool manual = false);
// A line printed with the figures (peak memory, QR program runs); a later one on the same
// subject replaces it. `limite` ("at most 2x") follows the line in a full run only.
void anota(const std::string& assunto, const std::string& linha, const std::string& limite = {});

// A program's main: `prepara` makes what the benchmarks work on (kept until they have run)
// and registers them; then they run and the figures are printed.
int principal(int argc, char** argv, const std::function<std::shared_ptr<void>()>& prepara);
// The main of a process a benchmark starts to stand for the program: the allocator and the
// application set as the program's own main sets them, then `corpo`.
int processo_do_programa(int argc, char** argv, const std::function<int()>& corpo);

// The program folder of a run: the sample pictures, an order folder `pedidos` and a
// settings file that points at it, or at `pastaPedidos` when given (and at `pastaJava`, when
// given).
class PastaPrograma {
 public:
  explicit PastaPrograma(const QString& pastaJava = QString(),
                         const QString& pastaPedidos = QString());
  QString arquivo(const QString& nome) const;
  // An order file of the order folder, as Windows-1252 with CR LF.
  void escreve_pedido(const QString& nome, const QStringList& linhas) const;

 private:
  QTemporaryDir dir_;
};

// Printers that each write a PDF file into a folder: "Padrao", the system's default, and
// "PDF", the label printer the operator chooses.
class ImpressorasPdf : public PrinterBackend {
 public:
  explicit ImpressorasPdf(QString pasta) : pasta_(std::move(pasta)) {}
  QStringList printerNames() const override;
  std::optional<QString> defaultPrinterName() const override;
  std::unique_ptr<PrinterDevice> createDevice(int index, const QString& name) override;

 private:
  QString pasta_;
};

// The same two names on recording printers, to record a job once.
class ImpressorasGravadas : public PrinterBackend {
 public:
  QStringList printerNames() const override;
  std::optional<QString> defaultPrinterName() const override;
  std::unique_ptr<PrinterDevice> createDevice(int index, const QString& name) override;
};

// The real main window on a program folder, its messages kept rather than shown.
class Janela {
 public:
  explicit Janela(const PastaPrograma& pasta);
  ~Janela();
  FrmPadrao& janela() { return *janela_; }
  Controles& c() { return janela_->controles(); }
  // Loads the order through the window's own loader, for the label kind.
  void carrega(const QString& numero, const QString& tipo);
  // As the operator loads an order: the kind chosen, the order box clicked, the number typed
  // over the old one; then Enter, which loads it, and leaving the box, which loads it again.
  void digita_pedido(const QString& numero, const QString& tipo);
  void enter();
  // Chooses a product of the product list, as leaving the list after a choice does.
  void escolhe(int indice);
  // Every size of the grid that has a size caption gets the quantity.
  void quantidades(int quantidade);
  // Chooses the printer in the printer list and presses the print button.
  void imprime(const QString& impressora);
  // The messages shown since the last call, joined; empty when none.
  QString mensagens();

 private:
  RecordingMessageService mensagens_;
  std::unique_ptr<FrmPadrao> janela_;
};

// A recorded job drawn again by a bare loop: one QPrinter, one QPainter, the same pages,
// texts in the same fonts, pictures (each distinct one made once, as a bare program would)
// and boxes. What is left is the cost of Qt and the printer path alone.
class Replay {
 public:
  explicit Replay(const std::vector<PrintOp>& ops);
  // Draws the whole job on the printer (a PDF file or a queue); false when it cannot start.
  bool desenha(QPrinter& printer) const;
  int paginas() const { return paginas_; }
  int textos() const { return textos_; }
  int figuras() const { return figuras_; }

 private:
  struct Passo {
    PrintOp::Kind tipo;
    QRectF twips;
    QSizeF paginaMm;
    QString texto;
    FontState fonte;
    int figura = -1;
  };
  std::vector<Passo> passos_;
  std::vector<QImage> imagens_;
  int paginas_ = 0;
  int textos_ = 0;
  int figuras_ = 0;
};

// Records what the print button sends to the label printer with the window as it stands.
std::vector<PrintOp> grava_trabalho(Janela& janela);

// Runs this benchmark program again in a process of its own with `argumentos` and reads the
// "name=value" lines it prints; empty when it failed.
std::map<std::string, double> mede_em_processo(const QStringList& argumentos);
// A benchmark whose every iteration is such a process: its time is the value `tempo` (in ms)
// the process prints, `cada` gets all its values; the benchmark fails when a process does.
void mede_processos(benchmark::State& estado, const QStringList& argumentos,
                    const std::string& tempo,
                    const std::function<void(std::map<std::string, double>&)>& cada);

// CPU time of this process so far (user and system, every thread), in ms: on a machine shared
// with other work it varies far less than the wall clock.
double cpu_ms();

// Page faults this process has taken so far (minor and major): a heap that grows and shrinks
// again page by page shows there.
long faltas_de_pagina();

// The peak resident memory of this process so far, in MB (the kernel's high-water mark).
double pico_memoria_mb();

}  // namespace bancada
