// Loading an order of 50,000 lines (3,572 products of 14 sizes) through the window's own
// loader, which lists the products and fills the first one's panel, against a bare read of
// the same file: decode, split on ";", a hash set of the product keys.

#include "bancada.h"

#include "labels/print_job_state.h"
#include "platform/text.h"
#include "tests/support/pedido_gerado.h"

#include <QFile>
#include <QSet>

namespace {

struct Carga {
  explicit Carga(int produtos) : produtos(produtos) {
    pasta.escreve_pedido(kArquivo, pedido_gerado::pedido(produtos));
    printers::installBackend(std::make_unique<bancada::ImpressorasPdf>(pasta.arquivo("tmp")));
    janela = std::make_unique<bancada::Janela>(pasta);
  }
  static inline const QString kArquivo = QStringLiteral("PEDIDO 990001 FRENTE.txt");
  int produtos;
  bancada::PastaPrograma pasta;
  std::unique_ptr<bancada::Janela> janela;
};

// Decode, split, key set: what reading the file costs at the least.
qsizetype leitura_nua(const QString& caminho) {
  QFile arquivo(caminho);
  if (!arquivo.open(QIODevice::ReadOnly)) return -1;
  const QStringList linhas = text::splitLines(text::fromCp1252(arquivo.readAll()));
  QSet<QString> chaves;
  for (qsizetype i = 1; i < linhas.size(); ++i) {
    const QStringList f = linhas.at(i).split(u';');
    if (f.size() < 7) continue;
    chaves.insert(f.at(6).left(7) + QStringLiteral(" | ") + f.at(4) + QStringLiteral(" | ") +
                  f.at(1));
  }
  return chaves.size();
}

std::shared_ptr<void> prepara() {
  const int produtos = bancada::pequeno() ? 10 : 3572;
  auto carga = std::make_shared<Carga>(produtos);
  Carga* k = carga.get();
  const std::string figura =
      "order of " + std::to_string(produtos * pedido_gerado::kTamanhos) + " lines loaded";
  bancada::registra_par(
      figura, 3, 7,
      [k](benchmark::State& estado) {
        for (auto _ : estado) k->janela->carrega(QStringLiteral("990001"), kTipoFrenteCaixa);
        if (k->janela->c().cmb_referencia->count() != k->produtos)
          estado.SkipWithError("the product list does not hold every product");
        const QString mensagens = k->janela->mensagens();
        if (!mensagens.isEmpty()) estado.SkipWithError(mensagens.toStdString().c_str());
      },
      [k](benchmark::State& estado) {
        qsizetype chaves = 0;
        for (auto _ : estado) chaves = leitura_nua(k->pasta.arquivo("pedidos/" + Carga::kArquivo));
        if (chaves != k->produtos) estado.SkipWithError("the bare read found other keys");
      });
  return carga;
}

}  // namespace

int main(int argc, char** argv) { return bancada::principal(argc, argv, prepara); }
