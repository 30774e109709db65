#include "files.h"

#include "text.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The kernel's lock on "<file>.lock", held while the object lives. The system drops it when
// the holder ends, however it ends, so no lock outlives its program: a lock file that a
// killed program left is taken at once. The holder removes the lock file before it lets the
// lock go, and whoever then holds a lock on a file no longer under that name takes the new
// one instead, so one name always means one lock.
class FileLock {
 public:
  // Taken within `wait` (at once or not at all when zero), or not had.
  FileLock(const QString& file, std::chrono::milliseconds wait)
      : path_(QFile::encodeName(file + QStringLiteral(".lock"))) {
    const QDeadlineTimer deadline(wait);
    for (int renamed = 0; renamed < 100;) {
      // Read-only is enough for the lock, and opens one that another user made.
      const int fd = ::open(path_.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
      if (fd < 0) return;
      step("lock file opened");
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        struct stat held {};
        struct stat named {};
        if (::fstat(fd, &held) == 0 && ::stat(path_.constData(), &named) == 0 &&
            sameFile(held, named)) {
          fd_ = fd;
          locked_ = true;
          return;
        }
        ::close(fd);  // removed by the holder before us: the name holds a new lock file
        ++renamed;
        continue;
      }
      const int error = errno;
      if (error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL) {
        // A file system that keeps no locks (a share mounted without them): the write goes on
        // as the only one it can know of, rather than never.
        fd_ = fd;
        return;
      }
      ::close(fd);
      if ((error != EWOULDBLOCK && error != EINTR) || deadline.hasExpired()) return;
      step("waiting for the lock");
      // Short and uneven, so that a lock freed between two saves of another program is seen.
      QThread::msleep(QRandomGenerator::global()->bounded(2, 20));
    }
  }
  ~FileLock() {
    if (fd_ < 0) return;
    // Still held: nobody takes the lock of this name meanwhile.
    if (locked_) ::unlink(path_.constData());
    ::close(fd_);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool held() const { return fd_ >= 0; }

 private:
  QByteArray path_;
  int fd_ = -1;
  bool locked_ = false;
};

// Only the holder of the file's lock writes it, so a temporary file found under the lock is
// one that a killed write left.
void removeInterruptedWrites(const QString& file) {
  const QFileInfo info(file);
  const QDir dir = info.absoluteDir();
  const QRegularExpression pattern = savingPattern(info.fileName());
  const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& entry : entries)
    if (pattern.match(entry).hasMatch()) QFile::remove(dir.filePath(entry));
}

// The file's folder on the disk, so that a rename in it survives a power cut. A file system
// that has no such step (EINVAL) has nothing more to write.
bool syncFolder(const QString& file) {
  const int fd = ::open(QFile::encodeName(QFileInfo(file).absolutePath()).constData(),
                        O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
  ::close(fd);
  return synced;
}

// Replaces `file` (resolved, its lock held) with `bytes`.
bool replace(const QString& file, const QByteArray& bytes) {
  QFile temporary;
  for (int attempt = 0;; ++attempt) {
    temporary.setFileName(savingName(file));
    // Unbuffered, so a full disk or a size limit fails the write itself.
    if (temporary.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) break;
    if (!temporary.exists() || attempt == 100) return false;  // not a name already taken
  }
  step("created");
  bool written = true;
  if (struct stat old{}; ::stat(QFile::encodeName(file).constData(), &old) == 0)
    written = ::fchmod(temporary.handle(), old.st_mode & 07777) == 0;
  // In pieces, so that a test can stop the write between two of them.
  constexpr qsizetype kPiece = 4096;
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
                              QFile::encodeName(file).constData()) != 0) {
    temporary.remove();
    return false;
  }
  step("renamed");
  if (!syncFolder(file)) return false;
  step("folder synced");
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

QString resolvedFile(const QString& path) {
  QFileInfo info(path);
  for (int depth = 0; depth < 64 && info.isSymLink(); ++depth) info.setFile(info.symLinkTarget());
  if (info.isSymLink()) info.setFile(path);  // a loop of links: the write fails on its own
  const QString folder = QDir(info.absolutePath()).canonicalPath();
  if (folder.isEmpty()) return QDir::cleanPath(info.absoluteFilePath());
  return join(folder, info.fileName());
}

bool writeBytesAtomically(const QString& path, const QByteArray& bytes) {
  const QString file = resolvedFile(path);
  const FileLock lock(file, lockWait);
  if (!lock.held()) return false;
  removeInterruptedWrites(file);
  return replace(file, bytes);
}

bool updateShared(const QString& path,
                  const std::function<std::optional<QByteArray>(const QByteArray&)>& change) {
  const QString file = resolvedFile(path);
  const FileLock lock(file, lockWait);
  if (!lock.held()) return false;
  step("locked");
  removeInterruptedWrites(file);
  QByteArray bytes;
  if (QFile old(file); old.exists()) {
    if (!old.open(QIODevice::ReadOnly)) return false;
    bytes = old.readAll();
    if (old.error() != QFileDevice::NoError) return false;
  }
  const std::optional<QByteArray> changed = change(bytes);
  return changed && replace(file, *changed);
}

void tidyShared(const QString& path) {
  const QString file = resolvedFile(path);
  if (const FileLock lock(file, std::chrono::milliseconds(0)); lock.held())
    removeInterruptedWrites(file);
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
