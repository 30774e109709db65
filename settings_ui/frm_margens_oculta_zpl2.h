#pragma once
// The calibration window of hidden and accessory labels 40 x 20 mm, two across (one margin set
// serves both kinds).

#include "janela_margens.h"

#include <functional>

class FrmMargensOcultaZPL2 : public JanelaMargens {
 public:
  FrmMargensOcultaZPL2();

  // The test print ("&Impressão de Teste"), installed by `instala_impressoes_teste`; the
  // button does nothing without one. It is called with the window, whose boxes it reads.
  using ImpressaoTeste = std::function<void(FrmMargensOcultaZPL2&)>;
  static void setImpressaoTeste(ImpressaoTeste teste);

 protected:
  void impressao_teste() override;
};
