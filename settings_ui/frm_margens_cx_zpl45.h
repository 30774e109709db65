#pragma once
// The calibration window of box-front labels 40 x 45 mm, two across.

#include "janela_margens.h"

#include <functional>

class FrmMargensCxZPL45 : public JanelaMargens {
 public:
  FrmMargensCxZPL45();

  // The test print ("&Impressão de Teste"): empty until the label layouts are wired in.
  // The button calls it with the window, whose boxes it reads (`le_margem`).
  using ImpressaoTeste = std::function<void(FrmMargensCxZPL45&)>;
  static void setImpressaoTeste(ImpressaoTeste teste);

 protected:
  void impressao_teste() override;
};
