#pragma once
// The shared routines of the main window's module, used by the print jobs, the main window
// and the calibration windows alike: the settings file, the printer choice, the font check
// and the key rules of the number boxes.

#include "platform/profile.h"

#include <QString>

#include <vector>

class QLineEdit;

// The settings file "Bravona.ini" in the program folder.
inline const QString kArquivoIni = QStringLiteral("Bravona.ini");

// The path of the settings file, built afresh from the program folder.
QString caminho_arquivo_ini();

// One key of a settings file; `padrao` when the file, the section or the key is missing.
// The whole value comes back, however long, from one read of the file.
QString le_ini(const QString& arquivo, const QString& secao, const QString& chave,
               const QString& padrao);

// Puts a settings value into a text box whole. A box holds 32,767 characters unless told
// otherwise; its limit is raised to the value's length, so that the box gives back what it
// was given when the operator does not change it.
void preenche_caixa(QLineEdit* caixa, const QString& valor);

// One save of a settings file: the keys noted with `grava` reach the file together, in one
// replacement of it when `conclui` or `confere` runs, or none of them does; a failed save
// is reported once.
class GravaIni {
 public:
  explicit GravaIni(QString arquivo);
  void grava(const QString& secao, const QString& chave, const QString& valor);
  // Writes the keys noted so far; false when this save failed.
  bool conclui();
  // `conclui`, then, when the save failed: "Não foi possível gravar as configurações em
  // <file>." (exclamation, "ATENÇÃO!!!"), and false.
  bool confere();

 private:
  QString arquivo_;
  std::vector<profile::Entry> chaves_;
  bool falhou_ = false;
};

// Makes current the first printer whose device name equals `nome` exactly, among the printers
// the last read of the system's list found (the click's read; it asks the system nothing).
// False, and the current printer left as it was, when none does.
bool seleciona_impressora(const QString& nome);

// Select-on-focus of a text box: from the start, for the length of its trimmed text.
void seleciona_texto(QLineEdit* caixa);
// Key rules of number boxes: the character code to keep, or 0 to cancel the key.
int filtra_inteiro(int tecla);
int filtra_decimal(int tecla);

// Writes a new settings file with its default keys and deletes the batch file of the older
// raw printer output.
void gera_ini_base();

// Checks that the current printer knows the fonts the layouts use, and names the missing ones
// in one message.
void verifica_fontes();
