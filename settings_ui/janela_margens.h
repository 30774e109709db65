#pragma once
// What the box-front, hidden/accessory and carton calibration windows share: a frame with
// the standard column margins shown above white areas standing for the labels of a row,
// boxes for the new values, a top-margin box, and the rule that a blank box means the
// standard. The standard of a column box is the caption of the label that shows it, so
// changing the caption changes what a blank box stands for; the top margin's is "3".

#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;

class JanelaMargens : public QWidget {
 public:
  // The boxes, named as the controls they are. txtmargem2 is nullptr in the carton window.
  QLineEdit* txtmargem1() const { return txtmargem1_; }
  QLineEdit* txtmargem2() const { return txtmargem2_; }
  QLineEdit* txtmargemsuperior() const { return txtmargemsuperior_; }
  // The margin boxes in the order the test print checks them: columns, then the top.
  QList<QLineEdit*> caixas_margem() const;

  // One column margin: its key, its standard label and its box (places in pixels).
  struct Coluna {
    QString chave;
    QString nomePadrao;  // "Label2" or "Label3"
    QString padrao;      // the standard label's caption
    QRect lugarPadrao;
    QString nomeCaixa;  // "txtmargem1" or "txtmargem2"
    QRect lugarCaixa;
    QString nomeFigura;  // "Picture1" or "Picture2"
    QRect lugarFigura;
  };
  struct Desenho {
    QString titulo;
    int larguraTwips = 0;
    int alturaTwips = 0;
    QString tituloMoldura;
    QRect lugarMoldura;
    QRect lugarLabel1;
    std::vector<Coluna> colunas;
    QRect lugarLabel5;
    QString textoLabel6;
    QRect lugarLabel6;
    QString chaveSuperior;
    QRect lugarSuperior;
    // The box-front window blanks its top box on loading; the others start from "3".
    bool limpaSuperiorAoCarregar = false;
    int topoBotoesTwips = 0;
  };

 protected:
  explicit JanelaMargens(const Desenho& desenho);

  // The window's test print, run by "&Impressão de Teste".
  virtual void impressao_teste() = 0;

 private:
  struct CaixaColuna {
    QString chave;
    QLabel* padrao = nullptr;
    QLineEdit* caixa = nullptr;
  };

  void carrega();
  void cmd_gravar_Click();

  std::vector<CaixaColuna> colunas_;
  QString chaveSuperior_;
  bool limpaSuperior_ = false;
  QLineEdit* txtmargem1_ = nullptr;
  QLineEdit* txtmargem2_ = nullptr;
  QLineEdit* txtmargemsuperior_ = nullptr;
};
