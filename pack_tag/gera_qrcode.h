#pragma once
// The QR pictures of the carton product on screen: decides whether they are needed, writes
// the request, runs the outside QR program and says whether the pictures were made.

#include "janela_pack_tag.h"

#include <QString>

// The Java runtime in the Java folder, and the archive of the QR program in the program folder.
inline const QString kProgramaJava = QStringLiteral("java");
inline const QString kArquivoQrJar = QStringLiteral("Qr.jar");

// How long the carton job waits for the QR program before it stops it, in milliseconds.
extern int espera_qrcode_ms;
inline constexpr int kEsperaQrcodePadraoMs = 120000;

// True: the carton job may print, with or without QR pictures as `imprime_qrcode` says.
// False: the pictures were not made (the caller reports it).
bool Gera_QrCode(JanelaPackTag& janela);
