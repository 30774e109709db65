/*
 * Builds the ZPL lines of the two-across product label and passes them to the raw output channel.
 * imprime_etiqueta_zpl clears the spool and checks the packet count in grid cell 1. It then writes
 * one ^XA…^XZ format for each pair of labels, and escreve_etiqueta fills each label's eight fields
 * at the left or right column. The panel texts go to envia_spool along with the lines.
 */
#include "imprime_etiqueta_zpl.h"

#include "quantidade_bruta.h"
#include "saida_bruta.h"
#include "texto_barras.h"

#include "platform/messages.h"
#include "platform/text.h"

#include <QStringList>

#include <cstdint>
#include <limits>

namespace {

constexpr int kCelulaPacotes = 1;

// The eight field lines of one label; `x` and `xSemana` place its column.
void escreve_etiqueta(QStringList& linhas, const JanelaSaidaBruta& j, const QString& x,
                      const QString& xSemana) {
  // Every field origin shares the column x, and each field adds its own y after the comma.
  const QString fo = QStringLiteral("^FO") + x + QStringLiteral(", ");
  const QString campos[] = {
      fo + QStringLiteral("40^A0N,60,50^FD") + j.txtcor().mid(0, 8),
      fo + QStringLiteral("100^A0N,60,50^FD") + j.txtcor().mid(8, 8),
      fo + QStringLiteral("160^A0N,70,60^FD") + j.txtcodigo().right(3),
      fo + QStringLiteral("223^A0N,30,20^FD") + j.txtdescricao().mid(0, 30),
      fo + QStringLiteral("247^A0N,30,20^FD") + j.txtdescricao().mid(30, 30),
      fo + QStringLiteral("275^BY3,,60^BEN,60,N,N,N^FD") + RET_CODCERTO(j.txtcodigo()),
      fo + QStringLiteral("350^A0N,35,25^FD") + text::trim(j.txtcodigo()),
      QStringLiteral("^FO") + xSemana + QStringLiteral(", 350^A0N,35,25^FD") +
          text::trim(j.txtsemana()),
  };
  // The printer takes a full stop in field data as a double quote.
  for (const QString& campo : campos) {
    QString linha = campo + QStringLiteral("^FS");
    linhas << linha.replace(u'.', u'"');
  }
}

}  // namespace

bool imprime_etiqueta_zpl(JanelaSaidaBruta& janela) {
  apaga_spool();
  const QString pacotes = text::trim(janela.txtnumero(kCelulaPacotes));
  if (pacotes.isEmpty()) {
    msgBox(QStringLiteral("Informe o Número de Pacotes"));
    janela.foca_txtnumero(kCelulaPacotes);
    return false;
  }
  const auto n = quantidade_inteira(pacotes, std::numeric_limits<std::int16_t>::min(),
                                    std::numeric_limits<std::int16_t>::max());
  if (!n) {
    msgBox(QStringLiteral("O Número de Pacotes deve ser um número inteiro. Nada foi impresso."),
           MsgButtons::Ok, MsgIcon::Exclamation);
    janela.foca_txtnumero(kCelulaPacotes);
    return false;
  }
  QStringList linhas;
  int coluna = 0;
  bool aberto = false;
  // Odd labels open a format at x 70; even labels add x 500 and close it. With 3 packets, format 1
  // holds labels 1 and 2, and label 3 sits alone in a format closed after the loop.
  for (int i = 1; i <= *n; ++i) {
    ++coluna;
    if (coluna == 1) {
      linhas << QStringLiteral("^XA") << QStringLiteral("^MNY") << QStringLiteral("^LT0")
             << QStringLiteral("^LH0,0");
      escreve_etiqueta(linhas, janela, QStringLiteral("70"), QStringLiteral("250"));
      aberto = true;
    } else {
      escreve_etiqueta(linhas, janela, QStringLiteral("500"), QStringLiteral("680"));
      linhas << QStringLiteral("^XZ");
      aberto = false;
      coluna = 0;
    }
  }
  // A format still open, which happens after an odd count, must be closed or the printer would not
  // print its label.
  if (aberto) linhas << QStringLiteral("^XZ");
  // What the labels show of the panel's texts; none when no label is printed.
  QStringList textos;
  if (*n >= 1) {
    textos = {janela.txtcor().left(16), janela.txtcodigo(), janela.txtdescricao().left(60),
              janela.txtsemana()};
  }
  return envia_spool(janela, {linhas, textos}, kLoteEtiquetaZpl);
}
