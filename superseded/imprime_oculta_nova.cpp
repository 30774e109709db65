/*
 * Checks two grid cells and builds a two-format ZPL job. The first format is a header label with
 * the company, order, colour and quantities. The second is a code label repeated with ^PQ. Both
 * counts are validated before any line is built, and the lines go to envia_spool together with the
 * panel texts.
 */
#include "imprime_oculta_nova.h"

#include "quantidade_bruta.h"
#include "saida_bruta.h"

#include "platform/messages.h"
#include "platform/text.h"

#include <QStringList>

#include <cstdint>
#include <limits>

namespace {

constexpr int kCelulaPares = 2;
constexpr int kCelulaEtiquetas = 3;

}  // namespace

bool Imprime_OcultaNova(JanelaSaidaBruta& janela) {
  // The header shows twice the pairs as a 16-bit number.
  const auto pares = quantidade_inteira(janela.txtnumero(kCelulaPares),
                                        std::numeric_limits<std::int16_t>::min() / 2,
                                        std::numeric_limits<std::int16_t>::max() / 2);
  // With the halved bounds the doubled value fits in 16 bits: 32767 / 2 is 16383 pairs, which the
  // header shows as 32766.
  if (!pares) {
    msgBox(QStringLiteral("A quantidade de pares da terceira célula da grade deve ser um número "
                          "inteiro. Nada foi impresso."),
           MsgButtons::Ok, MsgIcon::Exclamation);
    janela.foca_txtnumero(kCelulaPares);
    return false;
  }
  // The trimmed text is kept so the header shows the count as it was typed, as in "Imp. 5".
  const QString imprimir = text::trim(janela.txtnumero(kCelulaEtiquetas));
  const auto etiquetas = quantidade_inteira(imprimir, 1, std::numeric_limits<std::int16_t>::max());
  if (!etiquetas) {
    msgBox(QStringLiteral("O número de etiquetas a imprimir, na quarta célula da grade, deve ser "
                          "um número inteiro maior que zero. Nada foi impresso."),
           MsgButtons::Ok, MsgIcon::Exclamation);
    janela.foca_txtnumero(kCelulaEtiquetas);
    return false;
  }
  // One code format is a row of two labels: an odd count prints one label more.
  const int repeticoes = (*etiquetas % 2 == 1) ? (*etiquetas + 1) / 2 : *etiquetas / 2;
  const QString codigo = text::trim(janela.txtcodigo());

  // The header format prints once. The second format carries ^PQ with the repeat count and places
  // the same code at x 135 and x 535.
  const QStringList linhas{
      QStringLiteral("^XA"),
      QStringLiteral("^MNY"),
      QStringLiteral("^LT0"),
      QStringLiteral("^LH0,0"),
      QStringLiteral("^FO20, 5^GB800,0,4,^FS"),
      QStringLiteral("^FO20, 15^A0N,20,15^FDFabrica: ") + janela.txtcliente() +
          QStringLiteral("^FS"),
      QStringLiteral("^FO20, 40^A0N,25,25^FDPedido: ") + text::trim(janela.txtarquivo()) +
          QStringLiteral("^FS"),
      QStringLiteral("^FO300, 40^A0N,25,25^FDCor: ") + text::trim(janela.txtcor()) +
          QStringLiteral("^FS"),
      QStringLiteral("^FO540, 40^A0N,25,25^FDQte: ") + QString::number(*pares * 2) +
          QStringLiteral(" | Imp. ") + imprimir + QStringLiteral("^FS"),
      QStringLiteral("^FO20, 65^GB800,0,4,^FS"),
      QStringLiteral("^XZ"),
      QStringLiteral("^XA"),
      QStringLiteral("^MNY"),
      QStringLiteral("^LT0"),
      QStringLiteral("^PQ") + QString::number(repeticoes) + QStringLiteral(",,1,Y"),
      QStringLiteral("^LH0,0"),
      QStringLiteral("^FO135, 20^A0N,55,45^FD") + codigo + QStringLiteral("^FS"),
      QStringLiteral("^FO535, 20^A0N,55,45^FD") + codigo + QStringLiteral("^FS"),
      QStringLiteral("^XZ"),
  };
  // The texts shown are the header's company, order and colour and the label's code.
  return envia_spool(
      janela,
      {linhas,
       {janela.txtcliente(), text::trim(janela.txtarquivo()), text::trim(janela.txtcor()), codigo}},
      kLoteOcultaNova);
}
