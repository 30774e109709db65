#pragma once

#include <QString>

class QWidget;

// Asks the operator for a folder. Returns the chosen path, or an empty text when the
// operator cancels. Tests install a picker that answers without a dialog.
class FolderPicker {
 public:
  virtual ~FolderPicker() = default;
  virtual QString pick(QWidget* parent, const QString& title) = 0;
};

// Qt's own (non-native) folder dialog, titled "Procurar Pasta", with `title` as the
// instruction shown inside it above the folders.
class QtFolderPicker : public FolderPicker {
 public:
  QString pick(QWidget* parent, const QString& title) override;
};

void setFolderPicker(FolderPicker* picker);  // not owned; nullptr restores the Qt dialog
FolderPicker& folderPicker();
