#pragma once
// Puts the calibration windows' test prints behind their buttons, reading this main window,
// for as long as the object lives.

#include <memory>

class FrmPadrao;
class JanelaImpressaoTeste;

class LigaImpressoesTeste {
 public:
  explicit LigaImpressoesTeste(FrmPadrao& janela);
  ~LigaImpressoesTeste();
  LigaImpressoesTeste(const LigaImpressoesTeste&) = delete;
  LigaImpressoesTeste& operator=(const LigaImpressoesTeste&) = delete;

 private:
  std::unique_ptr<JanelaImpressaoTeste> janela_;
};
