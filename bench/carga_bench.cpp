// Loading orders through the window's own loader against a bare read of the same file that
// shares no code with the program: its own Windows-1252 table, a split at line ends and at
// ";" on views, a hash set of the product keys.
//   - 50,008 lines in the plain generated form, read again in a warm program (the file
//     changed, so it is read): the figure measured before, kept to compare with;
//   - 50,008 lines in the real padded form, read again in a warm program;
//   - the same order by Enter in the order box, as the operator loads it: the key loads it,
//     leaving the box loads it again;
//   - Enter on 50,008 and on 200,004 padded lines as the first load of a fresh program,
//     in CPU time from Enter until idle, against the bare read as a program of its own; with
//     the peak memory of each (`--etiquetas_primeira`, `--etiquetas_nua`). At 200,004 lines
//     the program may take twice the bare read; at 50,008 the window's fixed costs (the
//     product list, the panel, the repaint) weigh more, and it may take three times.

#include "bancada.h"

#include "labels/print_job_state.h"
#include "platform/files.h"
#include "tests/support/pedido_gerado.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <malloc.h>

#include <cstdio>
#include <cstring>

namespace {

const QString kSimples = QStringLiteral("990001");
const QString kPreenchido = QStringLiteral("990004");
const QString kGrande = QStringLiteral("990005");

QString nome_pedido(const QString& numero) {
  return QStringLiteral("PEDIDO ") + numero + QStringLiteral(" FRENTE.txt");
}

// Bytes of memory in use by the program's own allocations (heap and mapped blocks).
double em_uso_mb() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd) / (1 << 20);
}

// Windows-1252 as the code page's table gives it: Latin-1 but for 0x80 to 0x9F, whose five
// unassigned bytes stand for themselves.
QString decodifica(const QByteArray& bytes) {
  static const char16_t k80[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
  QString texto(bytes.size(), Qt::Uninitialized);
  char16_t* d = reinterpret_cast<char16_t*>(texto.data());
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    d[i] = b >= 0x80 && b < 0xA0 ? k80[b - 0x80] : b;
  }
  return texto;
}

// Read, decode, split at line ends and ";", a set of the product keys: what reading the
// file costs at the least. The number of keys, -1 when the file cannot be read.
qsizetype leitura_nua(const QString& caminho) {
  QString texto;
  {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) return -1;
    texto = decodifica(arquivo.readAll());
  }
  QSet<QString> chaves;
  const QStringView t(texto);
  qsizetype inicio = 0;
  bool primeira = true;
  while (inicio < t.size()) {
    qsizetype fim = inicio;
    while (fim < t.size() && t[fim] != u'\r' && t[fim] != u'\n') ++fim;
    const QStringView linha = t.sliced(inicio, fim - inicio);
    inicio = fim + (fim + 1 < t.size() && t[fim] == u'\r' && t[fim + 1] == u'\n' ? 2 : 1);
    if (primeira) {
      primeira = false;
      continue;
    }
    const QList<QStringView> f = linha.split(u';');
    const QStringView quantidade = f.at(0).trimmed();
    if (f.size() < 7 || quantidade.isEmpty() || !quantidade.front().isDigit()) continue;
    QString chave;
    chave.reserve(f.at(6).left(7).size() + f.at(4).size() + f.at(1).size() + 6);
    chave.append(f.at(6).left(7)).append(u" | ").append(f.at(4)).append(u" | ").append(f.at(1));
    chaves.insert(chave);
  }
  return chaves.size();
}

struct Carga {
  Carga() {
    const int n = bancada::pequeno() ? 10 : 3572;
    pasta.escreve_pedido(nome_pedido(kSimples), pedido_gerado::pedido(n));
    pasta.escreve_pedido(nome_pedido(kPreenchido), pedido_gerado::pedido_preenchido(n));
    pasta.escreve_pedido(nome_pedido(kGrande),
                         pedido_gerado::pedido_preenchido(bancada::pequeno() ? 20 : 14286));
    printers::installBackend(std::make_unique<bancada::ImpressorasPdf>(pasta.arquivo("tmp")));
    janela = std::make_unique<bancada::Janela>(pasta);
  }
  QString arquivo(const QString& numero) const {
    return pasta.arquivo(QStringLiteral("pedidos/") + nome_pedido(numero));
  }
  // A new modification time, so the next load reads the file again.
  void toca(const QString& numero) {
    QFile f(arquivo(numero));
    f.open(QIODevice::ReadWrite);
    f.setFileTime(QDateTime::currentDateTime().addSecs(++toques),
                  QFileDevice::FileModificationTime);
  }
  bancada::PastaPrograma pasta;
  std::unique_ptr<bancada::Janela> janela;
  int toques = 0;
};

int produtos(const QString& numero) {
  if (numero == kGrande) return bancada::pequeno() ? 20 : 14286;
  return bancada::pequeno() ? 10 : 3572;
}

std::string linhas(const QString& numero) {
  return std::to_string(produtos(numero) * pedido_gerado::kTamanhos);
}

void confere(benchmark::State& estado, Carga& k, const QString& numero) {
  if (k.janela->c().cmb_referencia->count() != produtos(numero))
    estado.SkipWithError("the product list does not hold every product");
  const QString mensagens = k.janela->mensagens();
  if (!mensagens.isEmpty()) estado.SkipWithError(mensagens.toStdString().c_str());
}

void nua(benchmark::State& estado, Carga& k, const QString& numero) {
  qsizetype chaves = 0;
  for (auto _ : estado) chaves = leitura_nua(k.arquivo(numero));
  if (chaves != produtos(numero)) estado.SkipWithError("the bare read found other keys");
}

// Read again: the file changed since the last load.
void par_releitura(Carga& k, const std::string& figura, const QString& numero) {
  bancada::registra_par(
      figura, 3, 7,
      [&k, numero](benchmark::State& estado) {
        for (auto _ : estado) {
          estado.PauseTiming();
          k.toca(numero);
          estado.ResumeTiming();
          k.janela->carrega(numero, kTipoFrenteCaixa);
        }
        confere(estado, k, numero);
      },
      [&k, numero](benchmark::State& estado) { nua(estado, k, numero); });
}

void par_enter(Carga& k, const QString& numero) {
  bancada::registra_par(
      "order of " + linhas(numero) + " padded lines, Enter's two loads", 3, 7,
      [&k, numero](benchmark::State& estado) {
        for (auto _ : estado) {
          estado.PauseTiming();
          k.janela->digita_pedido(numero, kTipoFrenteCaixa);
          k.toca(numero);
          estado.ResumeTiming();
          k.janela->enter();
        }
        confere(estado, k, numero);
      },
      [&k, numero](benchmark::State& estado) { nua(estado, k, numero); });
}

void par_primeira(Carga& k, const QString& numero) {
  const std::string figura = "order of " + linhas(numero) + " padded lines, fresh program (CPU)";
  auto picos = std::make_shared<std::pair<double, double>>();
  auto mede = [picos, figura](benchmark::State& estado, const QStringList& argumentos,
                              bool programa) {
    bancada::mede_processos(estado, argumentos, "cpu_ms", [&](std::map<std::string, double>& r) {
      (programa ? picos->first : picos->second) = r["peak_mb"];
      if (programa) {
        char linha[200];
        std::snprintf(linha, sizeof linha,
                      "%.1f MB in use after Enter, %.2fx its decoded text of %.1f MB", r["held_mb"],
                      r["held_mb"] / r["text_mb"], r["text_mb"]);
        bancada::anota("memory the loaded order holds, " + figura, linha, "at most about 2x");
      }
    });
    if (picos->first > 0 && picos->second > 0) {
      char linha[200];
      std::snprintf(linha, sizeof linha, "program %.1f MB, bare read %.1f MB: %.2fx", picos->first,
                    picos->second, picos->first / picos->second);
      bancada::anota("peak memory, " + figura, linha, "at most 2x");
    }
  };
  QStringList programa{QStringLiteral("--etiquetas_primeira=") + numero,
                       k.pasta.arquivo(QStringLiteral("pedidos"))};
  if (bancada::pequeno()) programa << QStringLiteral("--etiquetas_tiny");
  const QStringList anchor{QStringLiteral("--etiquetas_nua=") + k.arquivo(numero)};
  bancada::registra_par(
      figura, numero == kGrande ? 2 : 3, 5,
      [mede, programa](benchmark::State& e) { mede(e, programa, true); },
      [mede, anchor](benchmark::State& e) { mede(e, anchor, false); }, true);
}

std::shared_ptr<void> prepara() {
  auto carga = std::make_shared<Carga>();
  Carga& k = *carga;
  par_releitura(k, "order of " + linhas(kSimples) + " plain lines, read again", kSimples);
  par_releitura(k, "order of " + linhas(kPreenchido) + " padded lines, read again", kPreenchido);
  par_enter(k, kPreenchido);
  par_primeira(k, kPreenchido);
  par_primeira(k, kGrande);
  return carga;
}

// `--etiquetas_primeira=N FOLDER`: the program started on a folder of its own whose order
// folder is FOLDER; Enter on order N; CPU time from Enter until idle, then the peak memory.
int primeira(int argc, char** argv, const QString& numero, const QString& pedidos) {
  bancada::le_pequeno(argc, argv);
  return bancada::processo_do_programa(argc, argv, [&] {
    bancada::PastaPrograma pasta(QString(), pedidos);
    printers::installBackend(std::make_unique<bancada::ImpressorasPdf>(pasta.arquivo("tmp")));
    bancada::Janela janela(pasta);
    janela.digita_pedido(numero, kTipoFrenteCaixa);
    const double emUso = em_uso_mb();
    const double antes = bancada::cpu_ms();
    janela.enter();
    const double ms = bancada::cpu_ms() - antes;
    const double retido = em_uso_mb() - emUso;
    const double texto =
        2.0 * QFileInfo(files::join(pedidos, nome_pedido(numero))).size() / (1 << 20);
    const QString mensagens = janela.mensagens();
    if (!mensagens.isEmpty() || janela.c().cmb_referencia->count() != produtos(numero)) {
      std::fprintf(stderr, "%s\n", qPrintable(mensagens));
      return 1;
    }
    std::printf("cpu_ms=%.3f\npeak_mb=%.1f\nheld_mb=%.1f\ntext_mb=%.1f\n", ms,
                bancada::pico_memoria_mb(), retido, texto);
    return 0;
  });
}

// `--etiquetas_nua=FILE`: the bare read alone, as a program of its own.
int so_leitura(const QString& caminho) {
  const double antes = bancada::cpu_ms();
  if (leitura_nua(caminho) < 0) return 1;
  std::printf("cpu_ms=%.3f\npeak_mb=%.1f\n", bancada::cpu_ms() - antes, bancada::pico_memoria_mb());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--etiquetas_primeira=", 21) == 0 && i + 1 < argc)
      return primeira(argc, argv, QString::fromLocal8Bit(argv[i] + 21),
                      QString::fromLocal8Bit(argv[i + 1]));
    if (std::strncmp(argv[i], "--etiquetas_nua=", 16) == 0)
      return so_leitura(QString::fromLocal8Bit(argv[i] + 16));
  }
  return bancada::principal(argc, argv, prepara);
}
