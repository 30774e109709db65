#pragma once
// The calibration windows of the older raw printer output: one frame with the standard of
// each label column shown above a white area standing for the label, a box per column for
// the new value, an optional top box, and three buttons: save and close, sample print, close.
// The five windows differ only by their columns, standards, key rules and sample job, which
// their descriptions give (frm_margens_brutas.h). A blank box stands for its standard when
// the window loads, saves and prints; the standard of a column is the caption of the label
// above its box. Values are stored as the box's text, silently.
//
// The sample print never writes a margin that is not a number into a printer command: it
// stops with a message naming the box, and nothing is written; a decimal margin is rounded
// to whole dots (ZPL's comma is its parameter separator).

#include "janela_saida_bruta.h"
#include "saida_bruta.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;

// A margin as a printer command takes it: whole dots, and the text to write (the box's text
// when it is a whole number, else the rounded number).
struct MargemBruta {
  QString texto;
  long long pontos = 0;
};

// The margin of a box's text, trimmed; nothing when it is blank or not a number.
std::optional<MargemBruta> margem_bruta(const QString& caixa);

// What a sample job is built from, read once the boxes are checked.
struct AmostraBruta {
  std::vector<MargemBruta> colunas;
  MargemBruta superior;  // zero when the window has no top box
  QString codigo;        // the hidden code box's text, as it is
  QString intensidade;   // the main window's darkness and speed, trimmed
  QString velocidade;
};

struct DesenhoMargensBrutas {
  struct Coluna {
    QString chave;
    QString padrao;  // caption of the standard label
    QString nomePadrao;
    QRect lugarPadrao;  // places in twips, inside the frame
    QString nomeFigura;
    QRect lugarFigura;
    QString nomeCaixa;
    QRect lugarCaixa;
  };
  struct Botoes {
    QRect gravar;
    QRect teste;
    QRect sair;
  };

  QString titulo;
  int larguraTwips = 0;
  int alturaTwips = 0;
  QString tituloMoldura;
  QRect lugarMoldura;
  QRect lugarLabel1;
  std::vector<Coluna> colunas;
  QRect lugarLabel5;

  // The top box, when the window has one.
  bool temSuperior = false;
  QString chaveSuperior;
  QRect lugarLabel6;
  QRect lugarSuperior;
  QString superiorCarga;     // what a blank top box shows at load
  QString superiorGravacao;  // what a blank top box becomes at save and sample print

  bool decimal = false;       // millimetre boxes: a decimal comma, "." typed becomes ","
  bool corrigeOrdem = false;  // a column left of its neighbour takes its standard
  bool temCodigo = false;     // a hidden box with the main window's product code
  QRect lugarCodigo;
  Botoes botoes;

  FormaLote lote;
  std::function<TrabalhoBruto(const AmostraBruta&)> amostra;
};

class JanelaMargensBrutas : public QWidget {
 public:
  JanelaMargensBrutas(const DesenhoMargensBrutas& desenho, JanelaSaidaBruta& principal);

  // The column boxes, then the top box when there is one.
  QList<QLineEdit*> caixas() const;

 private:
  struct CaixaColuna {
    QString chave;
    QLabel* padrao = nullptr;
    QLineEdit* caixa = nullptr;
  };

  void carrega();
  void cmd_gravar_Click();
  void cmd_teste_Click();
  // Blank boxes take their standards, visibly.
  void preenche_padroes();
  // The first box whose margin is not a number gets a message and the focus; false then.
  bool confere(const QList<QLineEdit*>& caixas);
  void corrige_ordem();
  QString nome_caixa(const QLineEdit* caixa) const;

  DesenhoMargensBrutas desenho_;
  JanelaSaidaBruta& principal_;
  std::vector<CaixaColuna> colunas_;
  QLineEdit* txtmargemsuperior_ = nullptr;
  QLineEdit* txtcodigo_ = nullptr;
};
