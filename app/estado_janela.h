#pragma once
// What the main window keeps besides its visible controls: the hidden lists and labels
// that hold state for the loader, the panels, the print jobs and the other windows, and
// the pictures loaded at start-up.

#include "pedido.h"

#include "platform/picture.h"
#include "platform/picture_box.h"

#include <QChar>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

struct EstadoJanela {
  // The open order's data lines, and one carton entry per carton data line.
  QStringList List1;
  QStringList lsteanpack;

  // Hidden mirrors of settings and printer state.
  QString lblpath;  // the order folder
  QString lbljava;  // the folder that holds the Java runtime
  QString lbloculta = QStringLiteral("3");
  QString lblcompartilhamento;
  QString lblporta;
  QString LBLPORTAPARELELA;
  QString lbllinguagem;
  QString frentecaixa;
  QString lblprinterdefault;  // the default printer noted at start-up
  QString lblbarra;           // EAN of the current size or accessory
  QString lblmaster;          // full master code of the current size
  QString lblpacknovo = QStringLiteral("F");
  QString txtbarra;
  QString cmbintensidade;  // texts of two lists that stay empty
  QString cmbvelocidade;

  // The order file read last, known by its path, kind, size and times, and what was read
  // from it: a load of the same unchanged file (Enter, then leaving the order box) reads and
  // parses nothing again. `List1` and `lsteanpack` share its lists. Replaced by the next load
  // that reads a file.
  struct PedidoEmMemoria {
    QString caminho;
    QChar letra;
    qint64 tamanho = -1;
    QDateTime modificado;
    QDateTime alterado;
    std::shared_ptr<const pedido::PedidoLido> lido;
  } pedido_em_memoria;

  // Where each product's lines are in `List1`: for the size code lookup of a product's size
  // and of an accessory, and for the box-front panel; each made by its first reader after
  // `List1` changes.
  std::shared_ptr<const pedido::IndiceLinhas> indice_tamanhos[2];
  std::shared_ptr<const pedido::IndiceLinhas> indice_frente;

  QString caminho_ini;
  QChar letra_tipo;
  bool tem_departamento = false;
  bool tem_foto_produto = false;
  // An order load that could not keep the order number says so once per run.
  bool avisou_falha_gravacao_pedido = false;

  // Pictures loaded at start-up; the print layouts paint them.
  Picture pctlogo1;      // "tornelz.jpg"
  Picture pctlogo2;      // "marbeta.jpg"
  Picture pctbase;       // "composicao.jpg"
  Picture pctcouro;      // "couro.jpg"
  Picture pctsintetico;  // "sintetico.jpg"
  Picture pcttecido;     // "tecido.jpg"

  // The barcode drawer's box, and the QR picture of the carton label being drawn.
  PictureBox Picture1;
  Picture pictqrcode;
};
