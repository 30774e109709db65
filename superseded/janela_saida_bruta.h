#pragma once
// What the older raw printer output reads of the main window: the product fields, the size
// grid's quantity cells, the header box, the hidden darkness and speed lists, the printer
// language and the port labels. The main window would give it; tests give their own.

#include <QString>

class JanelaSaidaBruta {
 public:
  virtual ~JanelaSaidaBruta() = default;

  // Product panel.
  virtual QString txtcodigo() const = 0;
  virtual QString txtcor() const = 0;
  virtual QString txtdescricao() const = 0;
  virtual QString txtsemana() const = 0;
  // Quantity cell i (0 to 13) of the size grid, and the focus given to it.
  virtual QString txtnumero(int i) const = 0;
  virtual void foca_txtnumero(int i) = 0;

  // Header box and order number.
  virtual QString txtcliente() const = 0;
  virtual QString txtarquivo() const = 0;

  // Hidden lists of print darkness and speed (the main window gives them no items).
  virtual QString cmbintensidade() const = 0;
  virtual QString cmbvelocidade() const = 0;

  // Hidden labels of the printer parameters: language ("ZPL" or "PPLA"), port kind
  // ("PARALELA", "SERIAL", "USB"), port name ("LPT1") and share name.
  virtual QString lbllinguagem() const = 0;
  virtual QString lblporta() const = 0;
  virtual QString LBLPORTAPARELELA() const = 0;
  virtual QString lblcompartilhamento() const = 0;

  // The settings file's path, which the margin readers store again before reading.
  virtual void set_caminho_ini(const QString& caminho) = 0;
};
