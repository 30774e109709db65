#pragma once

#include "platform/picture.h"
#include "platform/picture_box.h"

#include <QString>

// The main window's hidden controls that the label layouts draw with: the scratch box of
// the code being drawn, the picture box the barcode drawer draws into, and the pictures
// loaded at start-up. The main window implements it; tests give their own.
class JanelaEtiquetas {
 public:
  virtual ~JanelaEtiquetas() = default;
  virtual QString& txtbarra() = 0;              // hidden text box
  virtual PictureBox& Picture1() = 0;           // hidden picture box
  virtual const Picture& pctlogo1() const = 0;  // "tornelz.jpg"
  virtual const Picture& pctlogo2() const = 0;  // "marbeta.jpg"
  virtual QString txtarquivo() const = 0;       // the order number as typed
  virtual QString txtsubsegmento() const = 0;   // product panel: subsegment
  virtual QString txtcomplemento() const = 0;   // product panel: complement
};
