// An order file of any kind and any field count, through the real loader and the real
// panel fills of the main window's controls: never a crash, never a hang, and every product
// listed is one that a data line of the file names.

#include "fuzz_support.h"

#include "app/carga_pedido.h"
#include "app/controles.h"
#include "app/estado_janela.h"
#include "app/monta_controles.h"
#include "app/painel_corrugado.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QWidget>

namespace {

const char* const kTipos[] = {"Frente de Caixa", "Corrugado", "Acessório", "Oculta", "Tag"};
const char* const kArquivos[] = {"PEDIDO 1 FRENTE.txt", "PEDIDO 1 CORRUGADO.txt",
                                 "PEDIDO 1 ACESSORIO.txt", "PEDIDO 1 FRENTE.txt",
                                 "PEDIDO 1 FRENTE.txt"};

struct Janela {
  QWidget widget;
  Controles c = monta_controles(&widget);
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString pasta = fuzz::inicia();
  static Janela* janela = [] {
    auto* j = new Janela;
    for (const char* t : kTipos) j->c.cmbtipo->addItem(QString::fromUtf8(t));
    return j;
  }();
  Controles& c = janela->c;
  fuzz::Partes partes(data, size);
  const int tipo = partes.byte() % 5;
  const QByteArray arquivo = partes.resto();

  const QString pedidos = pasta + QStringLiteral("/pedidos");
  QDir(pedidos).removeRecursively();
  QDir().mkpath(pedidos);
  {
    QFile f(pedidos + u'/' + QString::fromLatin1(kArquivos[tipo]));
    if (!f.open(QIODevice::WriteOnly)) fuzz::falha("cannot write the order");
    f.write(arquivo);
  }
  // Each input is an order of its own: nothing listed by an earlier input stays (an order
  // that cannot be loaded leaves the lists as they were, and the window state with them).
  c.cmb_referencia->clear();
  c.cmb_referencia1->clear();
  EstadoJanela e;
  e.lblpath = pedidos;
  c.cmbtipo->setCurrentIndex(tipo);
  c.txtarquivo->setText(QStringLiteral("1"));
  carrega_pedido(c, e);

  // Every product of the list, as the operator would choose them one by one.
  QComboBox* lista = tipo == 1 ? c.cmb_referencia1 : c.cmb_referencia;
  const int produtos = std::min(lista->count(), 40);
  for (int i = 0; i < produtos; ++i) {
    lista->setCurrentIndex(i);
    if (tipo == 1) {
      carrega_corrugado(c, e);
    } else {
      carrega_produto(c, e);
    }
  }
  if (lista->count() > e.List1.size()) fuzz::falha("more products than data lines");
  return 0;
}
