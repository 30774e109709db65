/*
 * Sets up the hang-tag page: after the base reset it fixes the six tag margins and column 1,
 * switches the recording printer to millimetres, and gives the window four solid pictures and the
 * three material names.
 */
#include "tag_fixture.h"

#include "labels/module1.h"
#include "labels/print_job_state.h"
#include "platform/units.h"

void TagTest::novo_trabalho() {
  PackTagTest::novo_trabalho();
  trabalho.margem_tag_topo = 10;
  trabalho.margem_tag_picto_topo = 30;
  trabalho.margem_tag_col1 = 5;
  trabalho.margem_tag_col2 = 45;
  trabalho.margem_tag_picto_col1 = 25;
  trabalho.margem_tag_picto_col2 = 70;
  trabalho.coluna_atual = 1;
  impressora().setScaleMode(ScaleMode::Millimeters);
  // Composition 150 mm wide: half of the 300 mm region. Leather exactly 300 mm, fabric 200,
  // synthetic 400 (only its left 300 mm show).
  janela.base = figura(Qt::gray, 150, 20);
  janela.couro = figura(Qt::red, 300, 10);
  janela.tecido = figura(Qt::green, 200, 10);
  janela.sintetico = figura(Qt::blue, 400, 10);
  janela.cabedal = QStringLiteral("Couro");
  janela.forro = QStringLiteral("Tecido");
  janela.sola = QStringLiteral("Sintético");
}

Picture TagTest::figura(QColor cor, double larguraMm, double alturaMm) {
  // Uses two pixels per mm while the physical size is stored in twips, so 150 by 20 mm gives a 300
  // by 40 pixel image that is mmToTwips(150) wide.
  QImage imagem(static_cast<int>(larguraMm * 2), static_cast<int>(alturaMm * 2),
                QImage::Format_RGB32);
  imagem.fill(cor);
  return Picture(imagem, QSizeF(units::mmToTwips(larguraMm), units::mmToTwips(alturaMm)));
}

std::vector<PrintOp> TagTest::da_pagina(PrintOp::Kind tipo, int pagina) {
  std::vector<PrintOp> out;
  for (const PrintOp& o : impressora().ops(tipo)) {
    if (o.page == pagina) out.push_back(o);
  }
  return out;
}
