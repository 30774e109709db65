#pragma once
// The shared routines of the main window's module, used by the print jobs, the main window
// and the calibration windows alike: the settings file, the printer choice, the font check
// and the key rules of the number boxes.

#include <QString>

class QLineEdit;

// The settings file "Bravona.ini" in the program folder.
inline const QString kArquivoIni = QStringLiteral("Bravona.ini");

// The path of the settings file, built afresh from the program folder.
QString caminho_arquivo_ini();

// One key of a settings file; `padrao` when the file, the section or the key is missing.
// The whole value comes back, however long, from one read of the file.
QString le_ini(const QString& arquivo, const QString& secao, const QString& chave,
               const QString& padrao);

// Writes keys of one settings file and reports a failed save once: every key is still
// tried, so a failure loses nothing that could be written, and the operator learns that the
// values were not kept.
class GravaIni {
 public:
  explicit GravaIni(QString arquivo);
  void grava(const QString& secao, const QString& chave, const QString& valor);
  bool falhou() const { return falhou_; }
  // When a write failed: "Não foi possível gravar as configurações em <file>." (exclamation,
  // "ATENÇÃO!!!"), and false.
  bool confere() const;

 private:
  QString arquivo_;
  bool falhou_ = false;
};

// Makes current the first installed printer whose device name equals `nome` exactly.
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
