#include "files.h"

#include "text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace files {
namespace {

QString& programFolderOverride() {
  static QString folder;
  return folder;
}

}  // namespace

QString programFolder() {
  if (!programFolderOverride().isEmpty()) return programFolderOverride();
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  return QDir::currentPath();
}

void setProgramFolder(const QString& folder) { programFolderOverride() = folder; }

QString join(const QString& folder, const QString& name) {
  if (folder.endsWith(u'/')) return folder + name;
  return folder + u'/' + name;
}

QString findNoCase(const QString& folder, const QString& name) {
  const QString exact = join(folder, name);
  if (QFileInfo::exists(exact)) return exact;
  const QDir dir(folder);
  const QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  for (const QString& entry : entries) {
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return join(folder, entry);
  }
  return {};
}

QString resolveNoCase(const QString& folder, const QString& name) {
  const QString found = findNoCase(folder, name);
  return found.isEmpty() ? join(folder, name) : found;
}

bool fileExists(const QString& path) { return QFileInfo(path).isFile(); }
bool folderExists(const QString& path) { return QFileInfo(path).isDir(); }
bool entryExists(const QString& path) { return QFileInfo::exists(path); }
bool makeFolder(const QString& path) { return QDir().mkpath(path); }
bool removeFile(const QString& path) { return QFile::remove(path); }

QStringList listFilesContaining(const QString& folder, const QString& middle,
                                const QString& suffix) {
  QStringList found;
  const QDir dir(folder);
  const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
  for (const QString& entry : entries) {
    if (entry.size() < suffix.size() + middle.size()) continue;
    if (!entry.endsWith(suffix, Qt::CaseInsensitive)) continue;
    const QString stem = entry.left(entry.size() - suffix.size());
    if (!stem.contains(middle, Qt::CaseInsensitive)) continue;
    found.append(entry);
  }
  return found;
}

std::optional<QStringList> readLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return text::splitLines(text::fromCp1252(file.readAll()));
}

bool writeBytesAtomically(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  // Unbuffered, so a full disk or a size limit fails the write itself and not a flush that
  // the commit would not look at: the old file is replaced only by a complete new one.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
  if (file.write(bytes) != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

bool writeLines(const QString& path, const QStringList& lines) {
  QByteArray bytes;
  for (const QString& line : lines) {
    bytes += text::toCp1252(line);
    bytes += "\r\n";
  }
  return writeBytesAtomically(path, bytes);
}

}  // namespace files
