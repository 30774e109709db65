#pragma once
// The main window's hidden labels that mirror the settings of section Impressora. The
// printer-parameter window sets them when it saves, so the order folder and the Java folder
// act at once, without a restart. The main window implements this and makes itself current;
// with no current instance the save sets no mirror.

#include <QString>

class EspelhosParametros {
 public:
  virtual ~EspelhosParametros() = default;
  virtual void set_lbllinguagem(const QString& valor) = 0;         // "ZPL" or "PPLA"
  virtual void set_lblporta(const QString& valor) = 0;             // "PARALELA", "SERIAL", "USB"
  virtual void set_LBLPORTAPARELELA(const QString& valor) = 0;     // parallel port, "Lpt1"...
  virtual void set_lblpath(const QString& valor) = 0;              // the order folder
  virtual void set_lbljava(const QString& valor) = 0;              // the Java folder
  virtual void set_lbloculta(const QString& valor) = 0;            // "3", "7", "8" or "2"
  virtual void set_frentecaixa(const QString& valor) = 0;          // "40_45_2" or "45_40_2"
  virtual void set_lblcompartilhamento(const QString& valor) = 0;  // share name
};

// The mirrors in use; not owned. nullptr when no main window is there.
void setEspelhosParametros(EspelhosParametros* espelhos);
EspelhosParametros* espelhosParametros();
