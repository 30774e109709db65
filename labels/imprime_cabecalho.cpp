#include "imprime_cabecalho.h"

#include "desenho_etiqueta.h"
#include "janela_etiquetas.h"
#include "print_job_state.h"

#include "platform/printers.h"
#include "platform/text.h"

#include <algorithm>

namespace {

// The header row stands this far below the page's top edge; the top margins do not enter.
constexpr double kAlturaCabecalho = 6;
// Each column's label is this wide from the column's left margin.
constexpr double kLarguraEtiqueta = 40;
// The row shrinks in the layouts' own steps, never below a size the printer takes.
constexpr double kPassoReducao = 0.05;
constexpr double kMenorTamanho = 1.0;

const QString kPedido = QStringLiteral("Pedido: ");

// Where the box-front number goes: 6 mm into the column, or further right where "Pedido: " is
// wider, so that it never prints over the word.
double x_numero_fc() { return std::max(6.0, 3 + largura(kPedido)); }

// Sets the row's font at `tamanhoInicial` points and lowers it by 0.05 pt until the row's
// right end, given by `fimDaLinha` in the font in force, stays on the column's label.
template <typename FimDaLinha>
void fonte_que_cabe(double tamanhoInicial, FimDaLinha fimDaLinha) {
  const int passos = static_cast<int>((tamanhoInicial - kMenorTamanho) / kPassoReducao + 0.5);
  for (int passo = 0; passo <= passos; ++passo) {
    fonte(kFranklinMedium, static_cast<float>(tamanhoInicial - passo * kPassoReducao), true);
    if (fimDaLinha() <= kLarguraEtiqueta) return;
  }
}

}  // namespace

void Imprime_CabecAlho(JanelaEtiquetas& janela, const QString& M_TIPO) {
  const QString tipo = text::upper(M_TIPO);
  const QString pedido = janela.txtarquivo();
  if (tipo == QStringLiteral("OCULTA")) {
    // The right-hand column starts further in, so it is the one that must fit.
    fonte_que_cabe(10, [&] { return 6 + largura(kPedido + pedido); });
    texto({trabalho.margem_oculta_col1, 0}, 3, kAlturaCabecalho, kPedido + pedido);
    texto({trabalho.margem_oculta_col2, 0}, 6, kAlturaCabecalho, kPedido + pedido);
    printers::current().newPage();
  } else if (tipo == QStringLiteral("FC")) {
    fonte_que_cabe(12, [&] { return x_numero_fc() + largura(pedido); });
    const double xPedido = x_numero_fc();
    texto({trabalho.margem_fc_col1, 0}, 3, kAlturaCabecalho, kPedido);
    texto({trabalho.margem_fc_col1, 0}, xPedido, kAlturaCabecalho, pedido);
    texto({trabalho.margem_fc_col2, 0}, 3, kAlturaCabecalho, kPedido);
    texto({trabalho.margem_fc_col2, 0}, xPedido, kAlturaCabecalho, pedido);
    printers::current().newPage();
  }
}
