/*
 * Creates a temporary directory per object and registers it as the file layer's program folder
 * until destruction; the helpers read and write files by name inside it.
 */
#include "program_folder.h"

#include "platform/files.h"
#include "platform/text.h"

#include <QFile>

ProgramFolder::ProgramFolder() : dir_(std::make_unique<QTemporaryDir>()) {
  path_ = dir_->path();
  files::setProgramFolder(path_);
}

// Runs before `dir_` is destroyed, so the setting is cleared while the folder still exists.
ProgramFolder::~ProgramFolder() { files::setProgramFolder(QString()); }

QString ProgramFolder::file(const QString& name) const { return files::join(path_, name); }

void ProgramFolder::writeBytes(const QString& name, const QByteArray& bytes) const {
  QFile f(file(name));
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(bytes);
}

QByteArray ProgramFolder::readBytes(const QString& name) const {
  QFile f(file(name));
  // A missing or unreadable file reads as empty.
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

void ProgramFolder::writeLines(const QString& name, const QStringList& lines) const {
  QByteArray bytes;
  // Every line ends with CR LF, including the last.
  for (const QString& line : lines) bytes += text::toCp1252(line) + "\r\n";
  writeBytes(name, bytes);
}
