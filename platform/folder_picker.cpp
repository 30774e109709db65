#include "folder_picker.h"

#include <QFileDialog>

namespace {
FolderPicker* g_picker = nullptr;
}

QString QtFolderPicker::pick(QWidget* parent, const QString& title) {
  return QFileDialog::getExistingDirectory(
      parent, title, QString(), QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
}

void setFolderPicker(FolderPicker* picker) { g_picker = picker; }

FolderPicker& folderPicker() {
  static QtFolderPicker qtPicker;
  return g_picker ? *g_picker : qtPicker;
}
