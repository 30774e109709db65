#pragma once
// What the older carton label reads of the main window: the order's carton entries, the
// carton panel's last volume and grid lines, whether the EAN box shows, the hidden scratch
// controls of the barcode and the banner logos. The main window gives it; tests give their own.

#include "platform/picture.h"
#include "platform/picture_box.h"

#include <QString>
#include <QStringList>

class JanelaEtiPack {
 public:
  virtual ~JanelaEtiPack() = default;
  virtual const QStringList& lsteanpack() const = 0;  // one entry per carton line, in order
  virtual QString lblmax() const = 0;                 // caption: the carton's last volume
  virtual bool txtean_visivel() const = 0;            // whether the EAN box is shown
  virtual QString txtgrade1() const = 0;
  virtual QString txtgrade2() const = 0;
  virtual QString& txtbarra() = 0;              // the code being drawn
  virtual PictureBox& Picture1() = 0;           // the barcode drawer's surface
  virtual const Picture& pctlogo1() const = 0;  // "tornelz.jpg"
  virtual const Picture& pctlogo2() const = 0;  // "marbeta.jpg"
};
