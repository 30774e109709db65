#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

// A temporary program folder for one test: the settings file, pictures and order files
// are written there, and the program's routines look for them there.
class ProgramFolder {
 public:
  ProgramFolder();
  ~ProgramFolder();
  const QString& path() const { return path_; }
  QString file(const QString& name) const;
  // Writes bytes as they are.
  void writeBytes(const QString& name, const QByteArray& bytes) const;
  QByteArray readBytes(const QString& name) const;
  // Writes lines as Windows-1252 with CR LF.
  void writeLines(const QString& name, const QStringList& lines) const;

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  QString path_;
};
