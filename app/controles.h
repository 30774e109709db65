#pragma once
// The visible controls of the main window, each a Qt widget whose object name is the
// control's name. The window owns them (Qt parents); this struct only points at them, so
// the start-up, the order loader and the panel fillers can work on the same controls.

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>

inline constexpr int kCelulasGrade = 14;

struct Controles {
  // Order box and header box.
  QGroupBox* Frame4 = nullptr;
  QLineEdit* txtarquivo = nullptr;
  QComboBox* cmbtipo = nullptr;
  QGroupBox* Frame2 = nullptr;
  QLineEdit* txtcliente = nullptr;
  QLineEdit* txtlote = nullptr;

  // Product panel (box front, hidden, hang tags and accessories).
  QGroupBox* Frame1 = nullptr;
  QComboBox* cmb_referencia = nullptr;
  QLineEdit* txtcodigo = nullptr;
  QLineEdit* txtcor = nullptr;
  QLineEdit* txtsemana = nullptr;
  QLineEdit* txtbandeira = nullptr;
  QLineEdit* txtpreco = nullptr;
  QLineEdit* txtdescricao = nullptr;
  QLabel* Label9 = nullptr;  // "Promoção"
  QLineEdit* txtpromocao = nullptr;
  QLineEdit* txtsubsegmento = nullptr;
  QLineEdit* txtcomplemento = nullptr;
  std::array<QLabel*, kCelulasGrade> Label7{};
  std::array<QLineEdit*, kCelulasGrade> txtnumero{};
  QLabel* Label71 = nullptr;  // "Total de Pares" / "Total de Itens"
  QLineEdit* TXTPARES = nullptr;
  QLabel* Label72 = nullptr;  // "Total de Etiquetas Ocultas"
  QLineEdit* TXTOCULTAS = nullptr;
  QLabel* LBLTORNELZ = nullptr;
  QGroupBox* frmtag = nullptr;
  QComboBox* cmbcabedal = nullptr;
  QComboBox* cmbforro = nullptr;
  QComboBox* cmbsola = nullptr;
  QLabel* pctimage = nullptr;  // the product photo
  QLabel* pctlogo1 = nullptr;  // the banner logo shown on the window

  // Carton panel.
  QGroupBox* Frame3 = nullptr;
  QComboBox* cmb_referencia1 = nullptr;
  QLineEdit* txtcodigo1 = nullptr;
  QLineEdit* txtcor1 = nullptr;
  QLineEdit* txtsemana1 = nullptr;
  QLineEdit* txtqte1 = nullptr;
  QLineEdit* txtdescricao1 = nullptr;
  QLineEdit* txtprepack = nullptr;
  QLineEdit* txtgrade1 = nullptr;
  QLineEdit* txtgrade2 = nullptr;
  QLineEdit* txttotgrade = nullptr;
  QLineEdit* txtdepartamento = nullptr;
  QLineEdit* txtfornecedor1 = nullptr;
  QLabel* lblean = nullptr;
  QLineEdit* txtean = nullptr;
  QLineEdit* txtdestino1 = nullptr;
  QLineEdit* txtvolume = nullptr;
  QLineEdit* txtcampanha = nullptr;
  QLineEdit* txtiniciopromocao = nullptr;
  QComboBox* cmb_vol1 = nullptr;
  QComboBox* cmb_vol2 = nullptr;
  QLabel* lblmax = nullptr;

  // Buttons and the printer list.
  QPushButton* cmd_printacessorio = nullptr;
  QPushButton* cmd_calibra = nullptr;
  QPushButton* cmd_parametro = nullptr;
  QPushButton* cmd_sair = nullptr;
  QComboBox* CMBPRINTER = nullptr;

  // Captions whose double click does nothing (they sit on the order and header boxes).
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label28 = nullptr;
  QLabel* Label31 = nullptr;
};
