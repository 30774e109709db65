#pragma once
// What the print-button tests share: the real main window on the sample orders in a temporary
// program folder, a settings file whose margins differ from the built-in ones, two recording
// printers (the default and the label printer the operator chooses), a stand-in for the QR
// program, and a reading of what each printer received: pages, labels and their EANs.

#include "janela_teste.h"

#include "platform/recording_printer.h"

#include <QStringList>

#include <vector>

// The margins of the settings file the tests print with.
inline constexpr double kFrenteCol1 = 1, kFrenteCol2 = 42, kFrenteTopo = 2.5;
inline constexpr double kOcultaCol1 = 2, kOcultaCol2 = 44, kOcultaTopo = 1.5;
inline constexpr double kPackX = 4, kPackY = 5;
inline constexpr double kTagCol1 = 6, kTagCol2 = 46, kTagTopo = 11;
inline constexpr int kAlturaTagTwips = 8500;

// The sample order and the devices of the two printers.
inline const QString kPedido = QStringLiteral("1400050831");
inline const QString kPadrao = QStringLiteral("Zebra ZT230");
inline const QString kEtiquetadora = QStringLiteral("Etiquetadora");

// Where the first six digits of the EAN stand, from each column's margin, on the labels of a
// kind: the digits tell the labels apart and give their column.
struct DigitosEan {
  double col1, col2;
};
inline constexpr DigitosEan kDigitosFrente{kFrenteCol1 + 16.4, kFrenteCol2 + 16.4};
inline constexpr DigitosEan kDigitosOculta{kOcultaCol1 + 2.3 + 14.2, kOcultaCol2 + 5 + 14.2};
inline constexpr DigitosEan kDigitosAcessorio{kOcultaCol1 - 4.8 + 9.8, kOcultaCol2 - 1.5 + 9.8};
inline constexpr DigitosEan kDigitosTag{kTagCol1 + 14.2, kTagCol2 + 14.2};

class ImpressaoTeste : public JanelaTeste {
 protected:
  void SetUp() override;

  // The sample pictures, orders and photo, the settings file and the QR stand-in.
  void prepara_pasta();
  // An order file of the order folder.
  void escreve_pedido_na_pasta(const QString& nome, const QStringList& linhas) const;
  // Carton order 88: product 3456789000 in three volumes, each line with its pack code (a "|"
  // in one makes the load refuse that line), then the lines given.
  void escreve_pedido_88(const QStringList& codigosPack, const QStringList& outras = {}) const;
  // The one message the operator got: its text, the exclamation mark and "ATENÇÃO!!!".
  void um_aviso(const QString& texto) const;
  // Starts the window, loads the order of that kind and chooses the label printer.
  void abre_pedido(const QString& tipo, const QString& numero = kPedido);
  // Presses the print button.
  void imprime();

  RecordingPrinter& impressora(const QString& nome);
  RecordingPrinter& etiquetadora() { return impressora(kEtiquetadora); }
  // The printer noted as the default at start-up is the current one.
  bool impressora_padrao_atual() const;

  // Each label of a document, in order, as "page/column EAN".
  static QStringList etiquetas(const RecordingPrinter& p, const DigitosEan& digitos,
                               int documento = 1);
  // The texts of one page of the first document.
  static QStringList textos_da_pagina(const RecordingPrinter& p, int pagina);
  // Page sizes of each page of the first document, in twips rounded to whole twips.
  static std::vector<QSize> paginas(const RecordingPrinter& p);
  // Nothing drawn on any printer.
  void nada_impresso();

  // The EAN-13 of a 12-digit code of the sample orders.
  static QString ean13(const QString& doze);

  QString pedidos() const { return pasta_.file(QStringLiteral("pedidos")); }
};
