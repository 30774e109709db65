#pragma once
// The window "Parâmetro de Impressão": the order folder and the Java folder, saved into
// section Impressora of the settings file and copied into the main window's mirrors. The
// printer-language, port and label-format settings of the older raw printer output sit in
// frames that are never shown; they are loaded, kept and saved with the rest.

#include <QString>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

// The Java runtime the QR program runs with, looked for in the Java folder.
inline const QString kArquivoJava = QStringLiteral("java");

class FrmParametroImpressora : public QWidget {
 public:
  FrmParametroImpressora();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void load_parametros();
  void Oculta_Frame();
  void escolhe_pasta(QLineEdit* caixa, const QString& titulo);
  void cmd_grava_Click();

  // 0 once the window is loaded, 1 once the settings are in the controls: they are read
  // once per opening, so showing the window again keeps what the operator picked.
  int parametros_carregados = 0;

  QLineEdit* TXTPATH = nullptr;
  QLineEdit* txtjava = nullptr;
  QRadioButton* optzpl = nullptr;
  QRadioButton* optppla = nullptr;
  QRadioButton* optParalela = nullptr;
  QRadioButton* optSerial = nullptr;
  QRadioButton* optUsb = nullptr;
  QGroupBox* FrameParalela = nullptr;
  QGroupBox* FrameSerial = nullptr;
  QGroupBox* FrameUSB = nullptr;
  QComboBox* cmbparalela1 = nullptr;
  QComboBox* cmbparalela2 = nullptr;
  QComboBox* cmbserial = nullptr;
  QLineEdit* txtserialconfiguracao = nullptr;
  QLineEdit* txtnomecompartilhamento = nullptr;
  QRadioButton* optoculta[4] = {};
  QRadioButton* optfrentecaixa1 = nullptr;
  QRadioButton* optfrentecaixa2 = nullptr;
};
