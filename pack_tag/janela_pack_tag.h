#pragma once
// What the carton label, its QR request and the hang tags read and write of the main
// window: the carton panel, the order's pack codes, the hidden scratch controls, the tag
// pictures and the material lists. The main window implements it; tests give their own.

#include "platform/picture.h"
#include "platform/picture_box.h"

#include <QString>
#include <QStringList>

class JanelaPackTag {
 public:
  virtual ~JanelaPackTag() = default;

  // Order box and header box.
  virtual QString txtarquivo() const = 0;  // the order number as typed
  virtual QString txtcliente() const = 0;  // the company ("Empresa")

  // Carton panel.
  virtual QString txtdestino1() const = 0;
  virtual QString txtsemana1() const = 0;
  virtual QString txtdepartamento() const = 0;  // the carton label fills and empties it
  virtual void set_txtdepartamento(const QString& departamento) = 0;
  virtual QString txtcampanha() const = 0;
  virtual QString txtiniciopromocao() const = 0;
  virtual QString txtfornecedor1() const = 0;
  virtual QString txtcodigo1() const = 0;  // master code of the carton product
  virtual QString txtdescricao1() const = 0;
  virtual QString txtgrade1() const = 0;
  virtual QString txtgrade2() const = 0;
  virtual QStringList cmb_vol1() const = 0;  // the items of the first-volume list, in order
  virtual QStringList cmb_vol2() const = 0;  // the items of the last-volume list, in order
  virtual QString lblmax() const = 0;        // caption: the carton's last volume

  // The open order.
  virtual const QStringList& lsteanpack() const = 0;  // "master|pack code|volume" per line
  virtual bool tem_departamento() const = 0;          // the file has the DEPARTAMENTO column

  // Settings mirrors.
  virtual QString lbljava() const = 0;  // caption: the Java folder

  // Hidden scratch controls.
  virtual QString& txtbarra() = 0;     // the code being drawn
  virtual PictureBox& Picture1() = 0;  // the barcode drawer's surface
  virtual Picture& pictqrcode() = 0;   // the picture of the QR picture box

  // Hang-tag pictures loaded at start-up and the material lists.
  virtual const Picture& pctbase() const = 0;       // "composicao.jpg"
  virtual const Picture& pctcouro() const = 0;      // "couro.jpg"
  virtual const Picture& pctsintetico() const = 0;  // "sintetico.jpg"
  virtual const Picture& pcttecido() const = 0;     // "tecido.jpg"
  virtual QString cmbcabedal() const = 0;           // text of the upper's list
  virtual QString cmbforro() const = 0;             // text of the lining's list
  virtual QString cmbsola() const = 0;              // text of the sole's list
};
