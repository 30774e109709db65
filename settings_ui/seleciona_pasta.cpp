/*
 * Wraps the platform folder picker so that any exception becomes an empty path.
 */
#include "seleciona_pasta.h"

#include "platform/folder_picker.h"

QString seleciona_pasta(QWidget* janela, const QString& titulo) {
  try {
    return folderPicker().pick(janela, titulo);
  } catch (...) {
    return QString();
  }
}
