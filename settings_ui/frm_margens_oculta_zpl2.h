#pragma once
// The calibration window of hidden and accessory labels 40 x 20 mm, two across (one margin set
// serves both kinds).

#include "janela_margens.h"

#include <functional>

class FrmMargensOcultaZPL2 : public JanelaMargens {
 public:
  FrmMargensOcultaZPL2();

  // The test print ("&Impressão de Teste"): empty until the label layouts are wired in.
  // The button calls it with the window, whose boxes it reads (`le_margem`).
  using ImpressaoTeste = std::function<void(FrmMargensOcultaZPL2&)>;
  static void setImpressaoTeste(ImpressaoTeste teste);

 protected:
  void impressao_teste() override;
};
