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

const QString kPedido = QStringLiteral("Pedido: ");

}  // namespace

void Imprime_CabecAlho(JanelaEtiquetas& janela, const QString& M_TIPO) {
  const QString tipo = text::upper(M_TIPO);
  const QString pedido = janela.txtarquivo();
  if (tipo == QStringLiteral("OCULTA")) {
    fonte(kFranklinMedium, 10, true);
    texto({margem_oculta_col1, 0}, 3, kAlturaCabecalho, kPedido + pedido);
    texto({margem_oculta_col2, 0}, 6, kAlturaCabecalho, kPedido + pedido);
    printers::current().newPage();
  } else if (tipo == QStringLiteral("FC")) {
    fonte(kFranklinMedium, 12, true);
    // The number goes 6 mm into the column, or further right where "Pedido: " is wider,
    // so that it never prints over the word.
    const double xPedido = std::max(6.0, 3 + largura(kPedido));
    texto({margem_fc_col1, 0}, 3, kAlturaCabecalho, kPedido);
    texto({margem_fc_col1, 0}, xPedido, kAlturaCabecalho, pedido);
    texto({margem_fc_col2, 0}, 3, kAlturaCabecalho, kPedido);
    texto({margem_fc_col2, 0}, xPedido, kAlturaCabecalho, pedido);
    printers::current().newPage();
  }
}
