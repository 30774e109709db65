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
int (*syncCall)(int) = ::fsync;
int (*linkCall)(const char*, const char*) = ::link;

void step(const char* name) {
  if (writeStepHook) writeStepHook(name);
}

const QString kSavingInfix = QStringLiteral(".saving-");
const QString kLockMakingInfix = QStringLiteral(".lock-");
constexpr int kRandomLength = 6;

// The temporary files that writes of `path` create (copies being written, lock files being
// made); nothing else is ever matched.
QRegularExpression temporaryPattern(const QString& name) {
  return QRegularExpression(u'^' + QRegularExpression::escape(name) + QStringLiteral("(") +
                            QRegularExpression::escape(kSavingInfix) + u'|' +
                            QRegularExpression::escape(kLockMakingInfix) +
                            QStringLiteral(")[A-Za-z0-9]{%1}$").arg(kRandomLength));
}

QString temporaryName(const QString& path, const QString& infix) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  QString name = path + infix;
  for (int i = 0; i < kRandomLength; ++i)
    name += QChar::fromLatin1(kLetters[QRandomGenerator::global()->bounded(62)]);
  return name;
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Every user who may write the file must be able to open its lock file, whatever the umask
// of the program that made it: one who cannot would never save.
constexpr mode_t kLockFileMode = 0666;

// Read-only is all a lock needs; a lock file without it for someone was made by a program
// from before this rule, or changed by a person.
bool openToAll(const struct stat& s) { return (s.st_mode & 0444) == 0444; }

// A pause of a wait for a lock: short and uneven, so that a lock freed between two saves of
// another program is seen.
void pauseForLock() {
  step("waiting for the lock");
  QThread::msleep(QRandomGenerator::global()->bounded(2, 20));
}

// The folder's own kernel lock, tried once. It guards what the lock file cannot guard: the
// removal of a lock file that some user cannot open, which only a program that does not hold
// it can do. Whoever holds such a lock file keeps the folder's lock as long, so under the
// folder's lock nobody holds one.
enum class FolderLock { Taken, Busy, Unkept, Failed };
FolderLock tryFolderLock(const QByteArray& folder, int& fd) {
  fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return FolderLock::Failed;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return FolderLock::Taken;
  const int error = errno;
  ::close(fd);
  fd = -1;
  if (error == EWOULDBLOCK || error == EINTR) return FolderLock::Busy;
  // A file system that keeps no lock on a folder: nobody can remove a lock file there that
  // they cannot open, so nobody needs to be kept from it.
  if (error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL ||
      error == EBADF)
    return FolderLock::Unkept;
  return FolderLock::Failed;
}

// The kernel's lock on "<file>.lock", held while the object lives. The system drops it when
// the holder ends, however it ends, so no lock outlives its program: a lock file that a
// killed program left is taken at once. The holder removes the lock file before it lets the
// lock go, and whoever then holds a lock on a file no longer under that name takes the new
// one instead, so one name always means one lock. A lock file is made open to every user; one
// that this user cannot open is removed under the folder's lock and made anew.
class FileLock {
 public:
  // Taken within `wait` (at once or not at all when zero), or not had.
  FileLock(const QString& file, std::chrono::milliseconds wait)
      : file_(file),
        path_(QFile::encodeName(file + QStringLiteral(".lock"))),
        folder_(QFile::encodeName(QFileInfo(file).absolutePath())) {
    const QDeadlineTimer deadline(wait);
    for (int raced = 0; raced < 100;) {
      int fd = ::open(path_.constData(), O_RDONLY | O_CLOEXEC);
      if (fd < 0 && errno == ENOENT) fd = make();
      if (fd < 0) {
        const int error = errno;
        if (error == EEXIST || error == ENOENT) {  // another program made or removed it first
          ++raced;
          continue;
        }
        if (error != EACCES) return;
        const FolderLock removed = removeUnopenable();
        if (removed == FolderLock::Taken) {
          ++raced;
          continue;
        }
        if (removed != FolderLock::Busy || deadline.hasExpired()) return;
        pauseForLock();
        continue;
      }
      step("lock file opened");
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        struct stat held {};
        if (::fstat(fd, &held) != 0) {
          ::close(fd);
          return;
        }
        if (!openToAll(held)) {
          const FolderLock folder = tryFolderLock(folder_, folderFd_);
          if (folder == FolderLock::Failed) {
            ::close(fd);
            return;
          }
          if (folder == FolderLock::Busy) {
            ::close(fd);  // not held while waiting: the folder's holder may want this one next
            if (deadline.hasExpired()) return;
            pauseForLock();
            continue;
          }
        }
        struct stat named {};
        if (::stat(path_.constData(), &named) == 0 && sameFile(held, named)) {
          fd_ = fd;
          locked_ = true;
          return;
        }
        // Removed by the holder before us: the name holds a new lock file.
        ::close(fd);
        releaseFolder();
        ++raced;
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
      pauseForLock();
    }
  }
  ~FileLock() {
    if (fd_ >= 0) {
      // Still held: nobody takes the lock of this name meanwhile.
      if (locked_) ::unlink(path_.constData());
      ::close(fd_);
    }
    releaseFolder();
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool held() const { return fd_ >= 0; }

 private:
  // A new lock file under the lock's name, open to every user: made under a temporary name,
  // given its mode (which the umask narrowed) and only then linked in, so that nobody ever
  // finds it under its name closed to them. Its descriptor, or -1 with errno: EEXIST when
  // another program's came first, ENOENT when a holder tidied the temporary name away.
  int make() const {
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
      temporary = QFile::encodeName(temporaryName(file_, kLockMakingInfix));
      fd = ::open(temporary.constData(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, kLockFileMode);
      if (fd < 0 && (errno != EEXIST || attempt == 100)) return -1;
    }
    if (::fchmod(fd, kLockFileMode) != 0) {
      const int error = errno;
      ::close(fd);
      ::unlink(temporary.constData());
      errno = error;
      return -1;
    }
    step("lock file made");
    const bool linked = linkCall(temporary.constData(), path_.constData()) == 0;
    const int error = errno;
    ::unlink(temporary.constData());
    if (linked) return fd;
    ::close(fd);
    if (error == EPERM || error == EOPNOTSUPP || error == ENOSYS) {
      // A file system without second names for a file (a FAT disk, some shares) takes its
      // modes from how it was mounted, the same for every user: made under its own name.
      fd = ::open(path_.constData(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, kLockFileMode);
      if (fd >= 0) (void)::fchmod(fd, kLockFileMode);
      return fd;
    }
    errno = error;
    return -1;
  }

  // A lock file this user cannot open, removed under the folder's lock (Taken, then made
  // anew), or left to whoever holds the folder's lock (Busy). It is removed only when its
  // mode closes it to someone: such a file's holder keeps the folder's lock, so nobody holds
  // it now. It is not ours to remove otherwise (Failed).
  FolderLock removeUnopenable() const {
    int folder = -1;
    const FolderLock taken = tryFolderLock(folder_, folder);
    if (taken != FolderLock::Taken) return taken == FolderLock::Busy ? taken : FolderLock::Failed;
    FolderLock result = FolderLock::Taken;  // looked at again: made anew, or opens now
    if (const int fd = ::open(path_.constData(), O_RDONLY | O_CLOEXEC); fd >= 0) {
      ::close(fd);
    } else if (errno == EACCES) {
      struct stat named {};
      if (::stat(path_.constData(), &named) != 0 || openToAll(named) ||
          (::unlink(path_.constData()) != 0 && errno != ENOENT))
        result = FolderLock::Failed;
    } else if (errno != ENOENT) {
      result = FolderLock::Failed;
    }
    ::close(folder);
    return result;
  }

  void releaseFolder() {
    if (folderFd_ >= 0) ::close(folderFd_);
    folderFd_ = -1;
  }

  QString file_;
  QByteArray path_;
  QByteArray folder_;
  int fd_ = -1;
  int folderFd_ = -1;  // the folder's lock, kept with a lock file some user cannot open
  bool locked_ = false;
};

// Only the holder of the file's lock writes it, so a copy found under the lock is one that a
// killed write left. A lock file in the making may be another program's, on its way to the
// lock: that program finds its name gone and makes another.
void removeInterruptedWrites(const QString& file) {
  const QFileInfo info(file);
  const QDir dir = info.absoluteDir();
  const QRegularExpression pattern = temporaryPattern(info.fileName());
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
  const bool synced = syncCall(fd) == 0 || errno == EINVAL;
  ::close(fd);
  return synced;
}

// Replaces `file` (resolved, its lock held) with `bytes`.
bool replace(const QString& file, const QByteArray& bytes) {
  QFile temporary;
  for (int attempt = 0;; ++attempt) {
    temporary.setFileName(temporaryName(file, kSavingInfix));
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
  written = written && syncCall(temporary.handle()) == 0;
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
void setSyncCall(int (*sync)(int fd)) { syncCall = sync ? sync : ::fsync; }
void setLinkCall(int (*link)(const char* from, const char* to)) { linkCall = link ? link : ::link; }

bool writeLines(const QString& path, const QStringList& lines) {
  QByteArray bytes;
  for (const QString& line : lines) {
    bytes += text::toCp1252(line);
    bytes += "\r\n";
  }
  return writeBytesAtomically(path, bytes);
}

}  // namespace files
