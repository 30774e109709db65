#pragma once
// The calibration window of carton labels 100 x 140 mm, one per page.

#include "janela_margens.h"

#include <functional>

class FrmMargensPackZPL : public JanelaMargens {
 public:
  FrmMargensPackZPL();

  // The test print ("&Impressão de Teste"): empty until the label layouts are wired in.
  // The button calls it with the window, whose boxes it reads (`le_margem`).
  using ImpressaoTeste = std::function<void(FrmMargensPackZPL&)>;
  static void setImpressaoTeste(ImpressaoTeste teste);

 protected:
  void impressao_teste() override;
};
