#pragma once
// The older raw printer output: a job's printer-language lines (ZPL II, or PPLA) go into the
// spool file "epltemp.prn" of the program folder, and the print batch file "IMPRIMIR.BAT",
// written once when missing, copies it to the label printer's port. The batch file is run by
// our own runner (platform/batch_runner.h), without waiting.

#include "janela_saida_bruta.h"

#include <QString>
#include <QStringList>

#include <optional>

inline const QString kArquivoSpool = QStringLiteral("epltemp.prn");
inline const QString kBatImpressao = QStringLiteral("IMPRIMIR.BAT");
// The share of line 2 lies on this machine.
inline const QString kEnderecoLocal = QStringLiteral("127.0.0.1");

// The paths of the spool file and of the batch file in the program folder.
QString arquivo_spool();
QString bat_impressao();

// The escape of ç and Ç for ZPL II field text with "\" as hexadecimal indicator ("\87",
// "\80"); the result is also stored back into the argument.
QString troca_zpl(QString& m_string);

// How a writer's batch file differs from the others': whether lines 1 and 2 take the port
// trimmed, and whether the copy line ends with a line feed before its CR LF.
struct FormaLote {
  bool portaAparada = false;
  bool avancoNaCopia = false;
};
inline constexpr FormaLote kLoteEtiquetaZpl{true, false};   // imprime_etiqueta_zpl
inline constexpr FormaLote kLoteOcultaNova{true, true};     // Imprime_OcultaNova
inline constexpr FormaLote kLoteTesteFrente{false, true};   // box-front margin window
inline constexpr FormaLote kLoteTesteOculta{false, false};  // hidden-label margin windows

// The bytes of a new batch file, from the main window's port labels as they are now.
QByteArray conteudo_lote(const JanelaSaidaBruta& janela, FormaLote forma);

// Deletes the spool file when it exists.
void apaga_spool();

// A raw job: its printer-language lines, and the order's, operator's and settings' texts that
// went into them, which must reach the printer as text and never as commands.
struct TrabalhoBruto {
  QStringList linhas;
  QStringList textos = {};
};

// The first text holding what a label printer takes as a command: "^" or "~" (the prefixes of
// ZPL II, and PPLA's other set of control codes) or a control character (PPLA's SOH and STX, a
// line end); nothing when every text is plain.
std::optional<QString> texto_com_comandos(const QStringList& textos);

// Sends one job: the spool file is replaced by the job's lines (Windows-1252, CR LF after
// each; a new job never follows an old one), the batch file is written when missing, and the
// runner starts it. A job whose texts hold printer commands is refused with a message naming
// the text, and nothing is written. A spool or batch file that cannot be written is reported
// and nothing is started, so no stale job is printed. False when the job did not start.
bool envia_spool(const JanelaSaidaBruta& janela, const TrabalhoBruto& trabalho, FormaLote forma);
