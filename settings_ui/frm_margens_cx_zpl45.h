#pragma once
// The calibration window of box-front labels 40 x 45 mm, two across.

#include "janela_margens.h"

#include <functional>

class FrmMargensCxZPL45 : public JanelaMargens {
 public:
  FrmMargensCxZPL45();

  // The test print ("&Impressão de Teste"), installed by `instala_impressoes_teste`; the
  // button does nothing without one. It is called with the window, whose boxes it reads.
  using ImpressaoTeste = std::function<void(FrmMargensCxZPL45&)>;
  static void setImpressaoTeste(ImpressaoTeste teste);

 protected:
  void impressao_teste() override;
};
