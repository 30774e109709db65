#pragma once
// The capture of the "Início da Promoção" caption of the main window: the window's picture
// at that caption's place copied to the clipboard as a bitmap and saved as "ean.BMP" in the
// program folder.

#include "janela_antiga.h"

#include <QImage>

inline const QString kArquivoCaptura = QStringLiteral("ean.BMP");

// Copies the rectangle of Label17 in the main window's client area, as the window shows it,
// into `captura` (sized as Label17), puts it on the clipboard and saves it as a Windows
// bitmap. A file that cannot be written is said so; the clipboard keeps the picture.
void monta_codigo(JanelaAntiga& j, QImage& captura);
