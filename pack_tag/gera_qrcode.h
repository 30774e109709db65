#pragma once
// The QR pictures of the carton product on screen: decides whether they are needed, writes
// the request, runs the outside QR program and says whether the pictures were made.

#include "janela_pack_tag.h"

#include "platform/process.h"

#include <QString>

// The Java runtime in the Java folder, and the archive of the QR program in the program folder.
inline const QString kProgramaJava = QStringLiteral("java");
inline const QString kArquivoQrJar = QStringLiteral("Qr.jar");

// How long the carton job waits for the QR program before it stops it, in milliseconds.
extern int espera_qrcode_ms;
inline constexpr int kEsperaQrcodePadraoMs = 120000;

// Runs the QR program `jar` (a file of `pastaPrograma`) with the runtime `java`, as every
// carton job does: "java -jar <jar>" in the program folder, its input closed, under the
// C.UTF-8 locale whatever this program's own, leading a process group that is stopped when
// the wait of `esperaMs` ends.
ProcessResult executa_programa_qr(const QString& java, const QString& pastaPrograma,
                                  const QString& jar, int esperaMs);

// Makes the QR pictures of the carton product on screen. Each volume's code is the product's
// own entry for that volume (master code and volume text, as the label prints it); a blank
// code has no QR code. True: the carton job may print, with or without QR pictures as
// `imprime_qrcode` says. False: the pictures were not made (the caller reports it): no Java
// runtime, no Qr.jar, a program that had to be stopped, or a requested picture missing.
bool Gera_QrCode(JanelaPackTag& janela);

// True when a page of volumes `inicio` to `fim` has a pack code whose picture is missing
// (or would not be painted): such a job must not print, or a carton would go out without
// the QR code its text promises.
bool faltam_qrcodes(const JanelaPackTag& janela, int inicio, int fim);
