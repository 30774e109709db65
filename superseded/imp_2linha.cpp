#include "imp_2linha.h"

#include "platform/error.h"
#include "platform/printers.h"
#include "platform/text.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>

void imp_2linha(float linha, float coluna, const QString& texto, std::int16_t Posicao,
                const QString& FONTE, float Tamanho, bool Negrito, bool italico, bool Sublinhado) {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // The input held back is delivered as soon as the print routine returns to the event loop,
  // not only when the next event of the window system wakes it.
  if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) d->wakeUp();
  PrinterDevice& impressora = printers::current();
  resumeNext([&] { impressora.setFontName(FONTE); });
  resumeNext([&] { impressora.setFontSize(Tamanho); });
  resumeNext([&] { impressora.setFontBold(Negrito); });
  resumeNext([&] { impressora.setFontItalic(italico); });
  resumeNext([&] { impressora.setFontUnderline(Sublinhado); });
  resumeNext([&] { impressora.setCurrentY(linha); });
  resumeNext([&] {
    const double w = impressora.textWidth(text::trim(texto));
    impressora.setCurrentX(Posicao == 0 ? coluna : Posicao == 1 ? coluna - w / 2 : coluna - w);
  });
  resumeNext([&] { impressora.print(texto); });
}
