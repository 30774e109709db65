/*
 * Asks the operator for a folder through a Qt file dialog set inside an outer dialog, below an
 * instruction label. Callers reach it through folderPicker(), which gives the picker a test
 * installed or else one static Qt picker.
 */
#include "folder_picker.h"

#include "forms.h"

#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QVBoxLayout>

namespace {
FolderPicker* g_picker = nullptr;
}

QString QtFolderPicker::pick(QWidget* parent, const QString& title) {
  // The instruction stands inside the dialog, above the folder tree; the dialog's own texts
  // come from Qt's translations.
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("SelecionaPasta"));
  dialog.setWindowTitle(QStringLiteral("Procurar Pasta"));
  dialog.setFont(smallWindowFont());
  auto* layout = new QVBoxLayout(&dialog);
  auto* instruction = new QLabel(title, &dialog);
  instruction->setObjectName(QStringLiteral("instrucao"));
  instruction->setWordWrap(true);
  layout->addWidget(instruction);
  auto* folders = new QFileDialog(&dialog);
  // Qt::Widget makes the file dialog a child widget of the outer dialog rather than a window of
  // its own.
  folders->setWindowFlags(Qt::Widget);
  folders->setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  folders->setFileMode(QFileDialog::Directory);
  // Qt's Portuguese texts lack the choosing button's.
  folders->setLabelText(QFileDialog::Accept, QStringLiteral("&Escolher"));
  layout->addWidget(folders);
  // Accepting or cancelling the file dialog ends the outer dialog with the same result, so exec
  // returns Accepted only when a folder was chosen.
  QObject::connect(folders, &QDialog::finished, &dialog, &QDialog::done);
  if (dialog.exec() != QDialog::Accepted) return QString();
  const QStringList chosen = folders->selectedFiles();
  // Empty when the accepted dialog reports no selection.
  return chosen.isEmpty() ? QString() : chosen.first();
}

void setFolderPicker(FolderPicker* picker) { g_picker = picker; }

FolderPicker& folderPicker() {
  static QtFolderPicker qtPicker;
  return g_picker ? *g_picker : qtPicker;
}
