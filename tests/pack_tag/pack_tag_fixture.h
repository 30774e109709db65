#pragma once
// What the pack and tag tests share: a main window with the controls the routines read,
// one recording printer as the current one, recorded messages, a temporary program folder
// with its tmp folder, and a stand-in for the Java runtime.

#include "pack_tag/janela_pack_tag.h"

#include "platform/messages.h"
#include "platform/recording_printer.h"
#include "tests/support/program_folder.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

struct JanelaFalsa : JanelaPackTag {
  QString arquivo, cliente;
  QString destino1, semana1, departamento, campanha, iniciopromocao, fornecedor1, codigo1,
      descricao1, grade1, grade2, max;
  QStringList vol1, vol2, eanpack;
  bool comDepartamento = false;
  QString java;
  QString barra;
  PictureBox picture1;
  Picture qrcode;
  Picture base, couro, sintetico, tecido;
  QString cabedal, forro, sola;

  QString txtarquivo() const override { return arquivo; }
  QString txtcliente() const override { return cliente; }
  QString txtdestino1() const override { return destino1; }
  QString txtsemana1() const override { return semana1; }
  QString txtdepartamento() const override { return departamento; }
  void set_txtdepartamento(const QString& v) override { departamento = v; }
  QString txtcampanha() const override { return campanha; }
  QString txtiniciopromocao() const override { return iniciopromocao; }
  QString txtfornecedor1() const override { return fornecedor1; }
  QString txtcodigo1() const override { return codigo1; }
  QString txtdescricao1() const override { return descricao1; }
  QString txtgrade1() const override { return grade1; }
  QString txtgrade2() const override { return grade2; }
  QStringList cmb_vol1() const override { return vol1; }
  QStringList cmb_vol2() const override { return vol2; }
  QString lblmax() const override { return max; }
  const QStringList& lsteanpack() const override { return eanpack; }
  bool tem_departamento() const override { return comDepartamento; }
  QString lbljava() const override { return java; }
  QString& txtbarra() override { return barra; }
  PictureBox& Picture1() override { return picture1; }
  Picture& pictqrcode() override { return qrcode; }
  const Picture& pctbase() const override { return base; }
  const Picture& pctcouro() const override { return couro; }
  const Picture& pctsintetico() const override { return sintetico; }
  const Picture& pcttecido() const override { return tecido; }
  QString cmbcabedal() const override { return cabedal; }
  QString cmbforro() const override { return forro; }
  QString cmbsola() const override { return sola; }
};

// The widest width in twips that the printer reports as `mm` millimetres or less: exactly
// `mm` where a width in twips converts to it exactly.
double twipsQueMedem(double mm);

class PackTagTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The job from its known start, in one call: the print-job state and a new recording
  // printer. Each row of a table begins with it; a fixture that adds to the start overrides it.
  virtual void novo_trabalho();

  RecordingPrinter& impressora();
  QString tmp() const { return pasta.file(QStringLiteral("tmp")); }
  QString emTmp(const QString& nome) const { return tmp() + u'/' + nome; }

  // A small JPEG; `tom` tells pictures apart.
  static QImage imagemQr(int tom = 0);
  void gravaJpeg(const QString& caminho, int tom = 0) const;

  // A "java" in a folder whose name a shell would misread, put in lbljava. It notes its
  // arguments and its current folder, then runs `corpo` (shell lines of the stand-in only).
  void preparaJava(const QString& corpo);
  // The stand-in that does what the QR program does: one picture per <codigo> of the request.
  void preparaJavaQueGeraImagens();
  QStringList argumentosJava() const;
  QString pastaDeTrabalhoJava() const;
  bool javaRodou() const;
  // An empty Qr.jar in the program folder (the stand-in does not read it).
  void preparaQrJar() const;

  ProgramFolder pasta;
  RecordingMessageService mensagens;
  JanelaFalsa janela;
  QTemporaryDir pastaExterna;  // holds the Java folder
  QString pastaJava;
};
