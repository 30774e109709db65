#pragma once
// The calibration window of hang tags: six margin boxes without standards (the top of the
// texts and of the pictogram block, and the left margin of each column for both), the
// page height of the test print in twips, and a drawing of two tags with the dimension
// lines that show what each margin measures.

#include <QWidget>

#include <functional>

class QCheckBox;
class QLineEdit;

class FrmCalibraTag : public QWidget {
 public:
  FrmCalibraTag();

  QLineEdit* txtmargemsuperiorTag() const { return txtmargemsuperiorTag_; }
  QLineEdit* txtmargemsuperiorPictograma() const { return txtmargemsuperiorPictograma_; }
  QLineEdit* txtmargem1Coluna() const { return txtmargem1Coluna_; }
  QLineEdit* txtmargem2Coluna() const { return txtmargem2Coluna_; }
  QLineEdit* txtmargem1ColunaPicto() const { return txtmargem1ColunaPicto_; }
  QLineEdit* txtmargem2ColunaPicto() const { return txtmargem2ColunaPicto_; }
  QLineEdit* Text1() const { return Text1_; }  // page height of the test print, in twips
  QCheckBox* chkrotacao() const { return chkrotacao_; }

  // The hidden inverted-print box as its key keeps it: 0 unticked, 1 ticked, 2 the third
  // state. The test print uses the second hang-tag layout for any state but 0.
  int rotacao() const;

  // The test print ("&Impressão de Teste"), installed by `instala_impressoes_teste`; the
  // button does nothing without one. It is called with the window, whose boxes it reads.
  using ImpressaoTeste = std::function<void(FrmCalibraTag&)>;
  static void setImpressaoTeste(ImpressaoTeste teste);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void carrega();
  void cmd_gravar_Click();
  void define_rotacao(const QString& valor);

  QLineEdit* txtmargemsuperiorTag_ = nullptr;
  QLineEdit* txtmargemsuperiorPictograma_ = nullptr;
  QLineEdit* txtmargem1Coluna_ = nullptr;
  QLineEdit* txtmargem2Coluna_ = nullptr;
  QLineEdit* txtmargem1ColunaPicto_ = nullptr;
  QLineEdit* txtmargem2ColunaPicto_ = nullptr;
  QLineEdit* Text1_ = nullptr;
  QLineEdit* TXTALTURA_ = nullptr;
  QCheckBox* chkrotacao_ = nullptr;
};
