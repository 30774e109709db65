#pragma once
// The main window as its older order routines, panel fills, lookups, panel clearing and
// label capture reach it: its controls, found by their names (each control's object name is
// its name), its hidden order list and code labels, and the few things those routines keep
// that the live window has no place for.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>

inline constexpr int kCelulasGradeAntiga = 14;

struct JanelaAntiga {
  QWidget* janela = nullptr;  // FrmPadrao

  // Hidden state of the window.
  QStringList* List1 = nullptr;
  QString* lblbarra = nullptr;
  QString* lblmaster = nullptr;

  // Order box.
  QLineEdit* txtarquivo = nullptr;
  QComboBox* cmbtipo = nullptr;

  // Product panel.
  QComboBox* cmb_referencia = nullptr;
  QLineEdit* txtcodigo = nullptr;
  QLineEdit* txtcor = nullptr;
  QLineEdit* txtdescricao = nullptr;
  QLineEdit* txtsemana = nullptr;
  QLineEdit* txtbandeira = nullptr;
  QLineEdit* txtpreco = nullptr;
  QLineEdit* txtsubsegmento = nullptr;
  QLabel* Label9 = nullptr;  // "Promoção"
  std::array<QLabel*, kCelulasGradeAntiga> Label7{};
  std::array<QLineEdit*, kCelulasGradeAntiga> txtnumero{};

  // Carton panel.
  QLineEdit* txtcodigo1 = nullptr;
  QLineEdit* txtcor1 = nullptr;
  QLineEdit* txtsemana1 = nullptr;
  QLineEdit* txtdescricao1 = nullptr;
  QLineEdit* txtgrade1 = nullptr;
  QLineEdit* txtgrade2 = nullptr;
  QLineEdit* txtfornecedor1 = nullptr;
  QLineEdit* txtdestino1 = nullptr;
  QLineEdit* txtvolume = nullptr;
  QLineEdit* txtqte1 = nullptr;
  QLineEdit* txtprepack = nullptr;
  QLineEdit* txttotgrade = nullptr;
  QLabel* Label17 = nullptr;  // "Início da Promoção"

  QLabel* Label8 = nullptr;  // "Impressora"

  // Kept by the older routines themselves, for the life of the window.
  QString nome_arquivo_pedido;  // the older order file's name, without folder
  QString txtean13;             // the older accessory fill's EAN box (hidden)
};

// Binds the routines to a main window and its hidden state. Throws std::logic_error naming
// the first control the window lacks.
JanelaAntiga liga_janela_antiga(QWidget* janela, QStringList& List1, QString& lblbarra,
                                QString& lblmaster);
