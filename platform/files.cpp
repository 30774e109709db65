#include "files.h"

#include "text.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include <cstdio>

#include <unistd.h>

namespace files {
namespace {

QString& programFolderOverride() {
  static QString folder;
  return folder;
}

std::chrono::milliseconds lockWait = kLockWait;
void (*writeStepHook)(const char*) = nullptr;

void step(const char* name) {
  if (writeStepHook) writeStepHook(name);
}

const QString kSavingInfix = QStringLiteral(".saving-");
constexpr int kSavingRandomLength = 6;

// The temporary files that writes of `path` create; nothing else is ever matched.
QRegularExpression savingPattern(const QString& name) {
  return QRegularExpression(u'^' + QRegularExpression::escape(name + kSavingInfix) +
                            QStringLiteral("[A-Za-z0-9]{%1}$").arg(kSavingRandomLength));
}

QString savingName(const QString& path) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  QString name = path + kSavingInfix;
  for (int i = 0; i < kSavingRandomLength; ++i)
    name += QChar::fromLatin1(kLetters[QRandomGenerator::global()->bounded(62)]);
  return name;
}

// The file a write replaces: the one a link names, as the link stays.
QString replacedFile(const QString& path) {
  QFileInfo info(path);
  for (int depth = 0; depth < 64 && info.isSymLink(); ++depth) info.setFile(info.symLinkTarget());
  return info.isSymLink() ? path : info.filePath();
}

// Only the holder of the lock writes, so a temporary file found under it is one that a
// killed write left.
void removeInterruptedWrites(const QString& path) {
  const QFileInfo info(replacedFile(path));
  const QDir dir = info.absoluteDir();
  const QRegularExpression pattern = savingPattern(info.fileName());
  const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& entry : entries)
    if (pattern.match(entry).hasMatch()) QFile::remove(dir.filePath(entry));
}

// Taken within `lockWait`, or false. The retries are short so that a lock freed between two
// saves of another program is seen; a lock whose program is gone is taken over by tryLock.
bool takeLock(QLockFile& lock) {
  lock.setStaleLockTime(static_cast<int>(kStaleLock.count()));
  const QDeadlineTimer deadline(lockWait);
  while (!lock.tryLock(0)) {
    if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired()) return false;
    QThread::msleep(QRandomGenerator::global()->bounded(2, 20));
  }
  return true;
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
  const QString target = replacedFile(path);
  QFile temporary;
  for (int attempt = 0;; ++attempt) {
    temporary.setFileName(savingName(target));
    // Unbuffered, so a full disk or a size limit fails the write itself.
    if (temporary.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) break;
    if (!temporary.exists() || attempt == 100) return false;  // not a name already taken
  }
  step("created");
  if (const QFileInfo old(target); old.exists()) temporary.setPermissions(old.permissions());
  // In pieces, so that a test can stop the write between two of them.
  constexpr qsizetype kPiece = 4096;
  bool written = true;
  for (qsizetype at = 0; written && at < bytes.size(); at += kPiece) {
    const QByteArray piece = bytes.mid(at, kPiece);
    written = temporary.write(piece) == piece.size();
    step("piece written");
  }
  // On the disk before the rename: after a crash the name holds the old bytes or the new.
  written = written && ::fsync(temporary.handle()) == 0;
  temporary.close();
  written = written && temporary.error() == QFileDevice::NoError;
  step("synced");
  if (!written || std::rename(QFile::encodeName(temporary.fileName()).constData(),
                              QFile::encodeName(target).constData()) != 0) {
    temporary.remove();
    return false;
  }
  step("renamed");
  return true;
}

bool updateShared(const QString& path,
                  const std::function<std::optional<QByteArray>(const QByteArray&)>& change) {
  QLockFile lock(path + QStringLiteral(".lock"));
  if (!takeLock(lock)) return false;
  step("locked");
  removeInterruptedWrites(path);
  QByteArray bytes;
  if (QFile file(path); file.exists()) {
    if (!file.open(QIODevice::ReadOnly)) return false;
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return false;
  }
  const std::optional<QByteArray> changed = change(bytes);
  return changed && writeBytesAtomically(path, *changed);
}

void tidyShared(const QString& path) {
  QLockFile lock(path + QStringLiteral(".lock"));
  if (takeLock(lock)) removeInterruptedWrites(path);
}

void setLockWait(std::chrono::milliseconds wait) { lockWait = wait; }
void setWriteStepHook(void (*hook)(const char*)) { writeStepHook = hook; }

bool writeLines(const QString& path, const QStringList& lines) {
  QByteArray bytes;
  for (const QString& line : lines) {
    bytes += text::toCp1252(line);
    bytes += "\r\n";
  }
  return writeBytesAtomically(path, bytes);
}

}  // namespace files
