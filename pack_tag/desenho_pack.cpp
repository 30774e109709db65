/*
 * Sets "ARIAL" fonts on the current printer, shrinking step by step until a text fits, and draws
 * texts, pictures and filled boxes shifted by the job's origins in trabalho. Texts and pictures
 * add margem_pack_x and margem_pack_y, while frame boxes add deslocamento_x and deslocamento_y,
 * which must be set before the frame is drawn.
 */
#include "desenho_pack.h"

#include "labels/print_job_state.h"
#include "platform/error.h"
#include "platform/printers.h"

namespace {

const QString kArial = QStringLiteral("ARIAL");

}  // namespace

void fonte_arial(double pontos, bool negrito) {
  PrinterDevice& p = printers::current();
  p.setFontName(kArial);
  p.setFontSize(pontos);
  p.setFontBold(negrito);
}

void fonte_arial_ajustada(const QString& texto, const Ajuste& ajuste, bool negrito) {
  resumeNext([&] {
    fonte_arial(ajuste.inicioPt, negrito);
    PrinterDevice& p = printers::current();
    int reducoes = 0;
    // cabe is given the current width and the reductions so far; after reducoesMax steps the loop
    // stops, so a text that never fits keeps the last size reached.
    while (!ajuste.cabe(p.textWidth(texto), reducoes) && reducoes < ajuste.reducoesMax) {
      // The device refuses a size at or below zero and keeps the one before.
      p.setFontSize(p.font().sizePt - ajuste.passoPt);
      ++reducoes;
    }
  });
}

void texto_centrado_pack(double xMm, double yMm, const QString& texto) {
  resumeNext([&] {
    PrinterDevice& p = printers::current();
    // The width is measured in the font already set, so choose the font first: at x 48 with a 5 mm
    // margin, a 30 mm text starts at 38.
    p.setCurrentX(xMm + trabalho.margem_pack_x - p.textWidth(texto) / 2);
    p.setCurrentY(yMm + trabalho.margem_pack_y);
    p.print(texto);
  });
}

void texto_pack(double xMm, double yMm, const QString& texto) {
  resumeNext([&] {
    PrinterDevice& p = printers::current();
    p.setCurrentX(xMm + trabalho.margem_pack_x);
    p.setCurrentY(yMm + trabalho.margem_pack_y);
    p.print(texto);
  });
}

void figura_pack(const Picture& figura, double xMm, double yMm, double larguraMm, double alturaMm) {
  resumeNext([&] {
    printers::current().paintPicture(figura, xMm + trabalho.margem_pack_x,
                                     yMm + trabalho.margem_pack_y, larguraMm, alturaMm);
  });
}

void caixa_pack(double x1Mm, double y1Mm, double x2Mm, double y2Mm) {
  resumeNext([&] {
    printers::current().fillBox(x1Mm + trabalho.deslocamento_x, y1Mm + trabalho.deslocamento_y,
                                x2Mm + trabalho.deslocamento_x, y2Mm + trabalho.deslocamento_y);
  });
}
