/*
 * Drawing helpers for the earlier carton labels. prepara_pagina_corrugado sets the font, the
 * millimetre scale and the frame origin in the shared trabalho state. The text and picture helpers
 * place from margem_pack_x and margem_pack_y, and regua places from deslocamento_x and
 * deslocamento_y, so the preparation must run before any ruled box.
 */
#include "desenho_corrugado_antigo.h"

#include "labels/module1.h"
#include "labels/print_job_state.h"
#include "pack_tag/gera_qrcode.h"
#include "platform/error.h"
#include "platform/printers.h"

namespace corrugado_antigo {

namespace {

// The frame's origin lies this far left of and above the text origin.
constexpr float kRecuoMolduraX = 2.7f;
constexpr float kRecuoMolduraY = 3.0f;
// Lets a size that reaches 1.0 only through floating-point rounding still count as not below the
// smallest size.
constexpr double kFolga = 1e-9;

}  // namespace

bool pede_qrcodes(JanelaPackTag& janela) {
  bool feito = false;
  // A failure inside the request is skipped, and feito stays false.
  resumeNext([&] { feito = Gera_QrCode(janela); });
  return feito;
}

void prepara_pagina_corrugado() {
  PrinterDevice& p = printers::current();
  trabalho.fonte_etiqueta = QStringLiteral("Franklin Gothic Medium");
  p.setFontName(trabalho.fonte_etiqueta);
  p.setScaleMode(ScaleMode::Millimeters);
  // For example, a text origin of 10 mm gives a frame origin of 7.3 mm.
  trabalho.deslocamento_x = trabalho.margem_pack_x - kRecuoMolduraX;
  trabalho.deslocamento_y = trabalho.margem_pack_y - kRecuoMolduraY;
}

double fonte_ajustada(const QString& texto, const Ajuste& ajuste, bool negrito) {
  fonte_arial(ajuste.inicioPt, negrito);
  PrinterDevice& p = printers::current();
  int passos = 0;
  double tamanho = ajuste.inicioPt;
  // The loop stops when the text fits, when the step limit is reached, or when the next size would
  // go below the smallest size. With kAjuste96 the smallest reachable size is 18 − 12 × 0.2 =
  // 15.6. With kAjusteGrade40 it is 17 − 53 × 0.3 = 1.1, because a 54th step would give 0.8.
  while (!ajuste.cabe(p.textWidth(texto), passos) && passos < ajuste.reducoesMax &&
         tamanho - ajuste.passoPt >= kMenorTamanhoPt - kFolga) {
    ++passos;
    // From the start size each time, so a long fit gathers no rounding.
    tamanho = ajuste.inicioPt - passos * ajuste.passoPt;
    // Set only on a step, so a text that fits at once keeps the start size set by fonte_arial.
    p.setFontSize(tamanho);
  }
  return tamanho;
}

void centrado(double xMm, double yMm, const QString& texto) {
  PrinterDevice& p = printers::current();
  // The width is measured in the printer's current font, so that font must be set before calling.
  p.setCurrentX(trabalho.margem_pack_x + xMm - p.textWidth(texto) / 2);
  p.setCurrentY(trabalho.margem_pack_y + yMm);
  p.print(texto);
}

void a_esquerda(double xMm, double yMm, const QString& texto) {
  PrinterDevice& p = printers::current();
  p.setCurrentX(trabalho.margem_pack_x + xMm);
  p.setCurrentY(trabalho.margem_pack_y + yMm);
  p.print(texto);
}

void figura(const Picture& imagem, double xMm, double yMm, double larguraMm, double alturaMm) {
  printers::current().paintPicture(imagem, trabalho.margem_pack_x + xMm,
                                   trabalho.margem_pack_y + yMm, larguraMm, alturaMm);
}

void regua(double x1Mm, double y1Mm, double x2Mm, double y2Mm) {
  printers::current().fillBox(trabalho.deslocamento_x + x1Mm, trabalho.deslocamento_y + y1Mm,
                              trabalho.deslocamento_x + x2Mm, trabalho.deslocamento_y + y2Mm);
}

}  // namespace corrugado_antigo
