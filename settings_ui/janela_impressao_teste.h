#pragma once
// What the calibration windows' test prints read and write of the main window: the window as
// the print button reads it (printer list, banner, label kind, product panel, size grid with
// its lookup, carton fields, and what the product-label layouts draw with), the window as the
// carton label and the hang tags take it, and the three carton controls that only the older
// carton label's branch reads. The main window gives it; tests give their own.

#include <QString>

class JanelaImpressao;
class JanelaPackTag;

class JanelaImpressaoTeste {
 public:
  virtual ~JanelaImpressaoTeste() = default;

  virtual JanelaImpressao& impressao() = 0;
  virtual JanelaPackTag& packTag() = 0;

  virtual bool txtean_visivel() const = 0;  // whether the carton's EAN box is shown
  virtual QString txtprepack() const = 0;   // hidden pre-pack code of the carton line
  virtual QString lblpacknovo() const = 0;  // "F" until the first order load, then "T"
};
