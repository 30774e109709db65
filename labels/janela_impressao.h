#pragma once
// What the print button reads and writes of the main window: the panel that is shown, the
// label kind, the product and carton fields, the size grid and the size lookup. The main
// window implements it; the print layer never sees its widgets.

#include "janela_etiquetas.h"
#include "print_job_state.h"

#include <QString>

// The cells of the size grid.
inline constexpr int kTamanhosGrade = 14;

class JanelaImpressao : public JanelaPrincipal, public JanelaEtiquetas {
 public:
  // Whether a frame is set to be shown (its own flag, whatever the window is doing).
  virtual bool Frame1_visivel() const = 0;  // product panel; hidden for a carton order
  virtual bool Frame2_visivel() const = 0;  // header box

  virtual QString cmbtipo() const = 0;  // the label kind

  // Product panel.
  virtual QString txtcodigo() const = 0;
  virtual QString txtcor() const = 0;
  virtual QString txtdescricao() const = 0;
  virtual QString txtpreco() const = 0;
  virtual void set_txtpreco(const QString& preco) = 0;  // a blank price is printed as "0,00"
  virtual QString txtpromocao() const = 0;
  virtual QString txtsemana() const = 0;
  virtual QString txtbandeira() const = 0;
  virtual QString TXTPARES() const = 0;    // pairs, or the quantity of an accessory
  virtual QString TXTOCULTAS() const = 0;  // hidden labels or tags

  // Size grid: the caption and the quantity of cell i (0 to 13).
  virtual QString Label7(int i) const = 0;
  virtual QString txtnumero(int i) const = 0;

  // The size lookup, and the codes it leaves (the accessory panel also sets lblbarra).
  virtual void ret_codcomplemento(const QString& m_numero) = 0;
  virtual QString lblbarra() const = 0;
  virtual QString lblmaster() const = 0;

  // Carton panel. The volume lists are read by their text.
  virtual QString txtcor1() const = 0;
  virtual QString txtdescricao1() const = 0;
  virtual QString txtcodigo1() const = 0;
  virtual QString txtdestino1() const = 0;
  virtual QString txtfornecedor1() const = 0;
  virtual QString txtean() const = 0;
  virtual QString txtgrade1() const = 0;
  virtual QString txtgrade2() const = 0;
  virtual QString txttotgrade() const = 0;
  virtual QString txtsemana1() const = 0;
  virtual QString texto_cmb_vol1() const = 0;
  virtual QString texto_cmb_vol2() const = 0;
};
