#pragma once
// The folder picker of the printer-parameter window.

#include <QString>

class QWidget;

// Shows the folder dialog, modal to `janela`, with `titulo` as its instruction, and returns
// the full path of the folder chosen. Cancelling, closing the dialog or any failure gives an
// empty text; nothing is shown. The dialog is Qt's own (non-native) one, taken through the
// platform's FolderPicker, which tests replace by one that answers without a dialog.
QString seleciona_pasta(QWidget* janela, const QString& titulo);
