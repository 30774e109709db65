#pragma once
// The calibration window of carton labels 100 x 140 mm, one per page.

#include "janela_margens.h"

#include <functional>

class FrmMargensPackZPL : public JanelaMargens {
 public:
  FrmMargensPackZPL();

  // The test print ("&Impressão de Teste"), installed by `instala_impressoes_teste`; the
  // button does nothing without one. It is called with the window, whose boxes it reads.
  using ImpressaoTeste = std::function<void(FrmMargensPackZPL&)>;
  static void setImpressaoTeste(ImpressaoTeste teste);

 protected:
  void impressao_teste() override;
};
