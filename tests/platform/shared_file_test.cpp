// The settings file's save as the disk and other programs see it: what reaches the disk and
// when, a save that locked a lock file just removed, and lock files that not every user
// could open.

#include "platform/files.h"
#include "platform/profile.h"
#include "tests/support/outro_programa.h"
#include "tests/support/program_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// In octal, as "ls -l" and chmod have it; "none" when there is no such file.
std::string modeOf(const QString& path) {
  struct stat s {};
  if (::stat(QFile::encodeName(path).constData(), &s) != 0) return "none";
  return QString::number(s.st_mode & 07777, 8).rightJustified(4, u'0').toStdString();
}

// What is in `folder` beside the settings file (lock files, temporary files), by name.
std::string besideIn(const QString& folder) {
  QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
  names.removeAll(QStringLiteral("Bravona.ini"));
  return names.join(u' ').toStdString();
}

class SharedFileTest : public ::testing::Test {
 protected:
  void TearDown() override {
    files::setWriteStepHook(nullptr);
    files::setSyncCall(nullptr);
    files::setLinkCall(nullptr);
  }
  QByteArray lockPath() const { return QFile::encodeName(ini + QStringLiteral(".lock")); }
  std::string beside() const { return besideIn(folder.path()); }
  std::string key(const char* name) const {
    return profile::readString(ini, "Config", name).toStdString();
  }

  ProgramFolder folder;
  QString ini = folder.file(QStringLiteral("Bravona.ini"));
};

// Lets the other program go from step to step up to `step`, where it stands.
void upTo(OutroPrograma& other, const std::string& step) {
  for (std::string s = other.passo(); s != step; s = other.passo()) {
    ASSERT_FALSE(s.empty()) << "it ended before " << step;
    other.continua();
  }
}

// The write's steps and each call that put something on the disk, in order: "folder <inode>"
// or "file <inode>".
std::vector<std::string> events;
bool folderSyncFails = false;
void noteStep(const char* step) { events.emplace_back(step); }
int noteSync(int fd) {
  struct stat s {};
  if (::fstat(fd, &s) != 0) return -1;
  const bool isFolder = S_ISDIR(s.st_mode);
  events.push_back((isFolder ? "folder " : "file ") + std::to_string(s.st_ino));
  if (isFolder && folderSyncFails) {
    errno = EIO;
    return -1;
  }
  return ::fsync(fd);
}

// The new file's bytes reach the disk before the rename, and the folder, which holds the
// rename, after it: only then is the save said to be done, and a folder that cannot be
// written to the disk fails the save, since a power cut could bring the old file back.
TEST_F(SharedFileTest, TheFolderReachesTheDiskAfterTheRename) {
  struct stat folderStat {};
  ASSERT_EQ(::stat(QFile::encodeName(folder.path()).constData(), &folderStat), 0);
  const std::string folderSynced = "folder " + std::to_string(folderStat.st_ino);
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "the folder's sync fails" : "the folder's sync works");
    folder.writeBytes(QStringLiteral("Bravona.ini"), "[Config]\r\narquivo=1\r\n");
    events.clear();
    folderSyncFails = fails;
    files::setWriteStepHook(noteStep);
    files::setSyncCall(noteSync);
    const bool saved = profile::writeString("Config", "arquivo", "2", ini);
    files::setWriteStepHook(nullptr);
    files::setSyncCall(nullptr);
    EXPECT_EQ(saved, !fails);
    EXPECT_EQ(key("arquivo"), "2");
    struct stat fileStat {};
    ASSERT_EQ(::stat(QFile::encodeName(ini).constData(), &fileStat), 0);
    const std::string fileSynced = "file " + std::to_string(fileStat.st_ino);
    std::string seen;
    for (const std::string& e : events) seen += e + " | ";
    SCOPED_TRACE(seen);
    const auto at = [&](const std::string& e) {
      return std::find(events.begin(), events.end(), e) - events.begin();
    };
    const auto end = static_cast<std::ptrdiff_t>(events.size());
    ASSERT_LT(at("renamed"), end);
    EXPECT_LT(at(fileSynced), at("renamed")) << "the new file's bytes on the disk first";
    EXPECT_LT(at(folderSynced), end) << "the folder never reached the disk";
    EXPECT_GT(at(folderSynced), at("renamed"));
    if (!fails) {
      EXPECT_LT(at(folderSynced), at("folder synced"));
    }
  }
}

// A save that opened the lock file, then was held off before locking it while another
// program finished a save (removing that lock file) and began the next: the lock it gets is
// of a removed file, so it takes the new lock file's lock instead, and waits for the other
// program's save to end. Every save of both is in the file.
TEST_F(SharedFileTest, ASaveThatLockedARemovedLockFileWaitsForTheNewOne) {
  folder.writeBytes(QStringLiteral("Bravona.ini"), "[Config]\r\n");
  OutroPrograma held([&] {
    if (!profile::writeString("Config", "Held", "1", ini)) ::_exit(1);
  });
  upTo(held, "lock file opened");
  OutroPrograma other([&] {
    if (!profile::writeString("Config", "First", "1", ini)) ::_exit(1);
    if (!profile::writeString("Config", "Second", "1", ini)) ::_exit(1);
  });
  upTo(other, "locked");
  other.continua();
  upTo(other, "locked");  // inside its second save, on a lock file made anew
  held.continua();
  ASSERT_EQ(held.passo(), "lock file opened") << "it took the lock of a removed lock file";
  held.continua();
  ASSERT_EQ(held.passo(), "waiting for the lock");
  EXPECT_EQ(other.termina(), 0);
  EXPECT_EQ(held.termina(), 0);
  for (const char* name : {"Held", "First", "Second"}) {
    EXPECT_EQ(key(name), "1") << name;
  }
  EXPECT_EQ(beside(), "");
}

// A lock file made under the umask 077 is still open to every user: it is made under a
// temporary name, given its mode there, and only then named, so nobody finds it under its
// name closed to them. Once named it has that name only: the temporary one is gone.
TEST_F(SharedFileTest, ALockFileIsOpenToEveryUserWhateverTheUmask) {
  folder.writeBytes(QStringLiteral("Bravona.ini"), "[Config]\r\n");
  OutroPrograma other([&] {
    ::umask(077);
    if (!profile::writeString("Config", "Chave", "1", ini)) ::_exit(1);
  });
  upTo(other, "lock file made");
  EXPECT_FALSE(QFile::exists(QFile::decodeName(lockPath()))) << "named before its mode was set";
  const QStringList making = QDir(folder.path()).entryList({"Bravona.ini.lock-*"}, QDir::Files);
  ASSERT_EQ(making.size(), 1);
  EXPECT_EQ(modeOf(folder.file(making[0])), "0666");
  other.continua();
  upTo(other, "lock file opened");
  EXPECT_EQ(modeOf(QFile::decodeName(lockPath())), "0666");
  EXPECT_EQ(beside(), "Bravona.ini.lock");
  EXPECT_EQ(other.termina(), 0);
  EXPECT_EQ(key("Chave"), "1");
  EXPECT_EQ(beside(), "");
}

// A link call that refuses with `linkError`, counting its calls; and what was beside the
// settings file in `savedFolder`, and the lock file's mode, when the save opened its lock file.
int linkError = 0;
int linkCalls = 0;
QString savedFolder;
std::string besideWhenOpened;
std::string lockModeWhenOpened;
int refusingLink(const char*, const char*) {
  ++linkCalls;
  errno = linkError;
  return -1;
}
void noteOpened(const char* step) {
  if (std::string(step) != "lock file opened") return;
  besideWhenOpened = besideIn(savedFolder);
  lockModeWhenOpened = modeOf(savedFolder + QStringLiteral("/Bravona.ini.lock"));
}

// A new lock file that the file system will not give its name. One without second names for a
// file (a FAT disk, some shares: EPERM, EOPNOTSUPP, ENOSYS) gets it made under its own name,
// open to every user all the same, and the save goes on. Any other refusal is a lock not had:
// the save fails at once (a refusal that is no race is not tried again), the file as it was and
// nothing left beside it, the temporary name included.
TEST_F(SharedFileTest, ALockFileTheFileSystemWillNotName) {
  const struct {
    int error;
    bool saved;
    const char* origin;  // link(2)
  } cases[] = {
      {EPERM, true, "EPERM: the file system does not support hard links"},
      {EOPNOTSUPP, true, "EOPNOTSUPP: no hard links on this share"},
      {ENOSYS, true, "ENOSYS: no link call at all"},
      {EIO, false, "EIO: an I/O error"},
      {ENOSPC, false, "ENOSPC: no room for the new name"},
      {EDQUOT, false, "EDQUOT: the user's quota used up"},
      {EMLINK, false, "EMLINK: too many links"},
  };
  const mode_t oldUmask = ::umask(077);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.origin);
    folder.writeBytes(QStringLiteral("Bravona.ini"), "[Config]\r\narquivo=1\r\n");
    linkError = c.error;
    linkCalls = 0;
    savedFolder = folder.path();
    besideWhenOpened = lockModeWhenOpened = "not opened";
    files::setLinkCall(refusingLink);
    files::setWriteStepHook(noteOpened);
    const bool saved = profile::writeString("Config", "arquivo", "2", ini);
    files::setWriteStepHook(nullptr);
    files::setLinkCall(nullptr);
    EXPECT_EQ(saved, c.saved);
    EXPECT_EQ(linkCalls, 1);
    EXPECT_EQ(key("arquivo"), c.saved ? "2" : "1");
    if (c.saved) {
      EXPECT_EQ(besideWhenOpened, "Bravona.ini.lock");
      EXPECT_EQ(lockModeWhenOpened, "0666");
    } else {
      EXPECT_EQ(besideWhenOpened, "not opened");
    }
    EXPECT_EQ(beside(), "");
  }
  ::umask(oldUmask);
}

// In a child process: becomes the user "nobody", who may write the test's folder and its
// settings file (the test made them open to all); exits with 77 where it cannot.
void becomeAnotherUser(const QString& folder) {
  const passwd* nobody = ::getpwnam("nobody");
  if (!nobody || ::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 ||
      ::setuid(nobody->pw_uid) != 0 ||
      ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
    ::_exit(77);
}

// As root, the other user is "nobody" in a child; as anyone else, a lock file closed even to
// its owner (mode 0) stands in for one that another user left.
struct AnotherUser {
  bool root = ::geteuid() == 0;
  mode_t leftMode() const { return root ? 0600 : 0; }
};

// A lock file left by a program killed under the umask 077 (before lock files were made open
// to all) can be neither opened nor locked by another user who may write the settings file:
// that user's save removes it and makes its own, and so does the start's tidy, with what a
// killed save left beside it.
TEST_F(SharedFileTest, ALockFileAnotherUserLeftClosedDoesNotStopASave) {
  const AnotherUser another;
  ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
  for (const bool tidy : {false, true}) {
    SCOPED_TRACE(tidy ? "the start's tidy" : "a save");
    folder.writeBytes(QStringLiteral("Bravona.ini"), "[Config]\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0666), 0);
    folder.writeBytes(QStringLiteral("Bravona.ini.lock"), "");
    folder.writeBytes(QStringLiteral("Bravona.ini.saving-AbC123"), "metade");
    ASSERT_EQ(::chmod(lockPath().constData(), another.leftMode()), 0);
    const auto work = [&] {
      if (tidy) {
        profile::tidy(ini);
        return true;
      }
      return profile::writeString("Config", "Chave", "1", ini);
    };
    if (another.root) {
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        becomeAnotherUser(folder.path());
        ::_exit(work() ? 0 : 1);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status));
      if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no user \"nobody\" who can reach the folder";
      EXPECT_EQ(WEXITSTATUS(status), 0) << "the save failed";
    } else {
      EXPECT_TRUE(work()) << "the save failed";
    }
    if (!tidy) {
      EXPECT_EQ(key("Chave"), "1");
    }
    EXPECT_EQ(beside(), "");
  }
}

// A program that holds a lock file that not every user can open keeps the folder's lock with
// it, so a user who cannot open that lock file waits for the save to end instead of removing
// the lock file under it, and both saves are kept.
TEST_F(SharedFileTest, ALockFileSomeUserCannotOpenIsNotRemovedWhileHeld) {
  const AnotherUser another;
  ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
  folder.writeBytes(QStringLiteral("Bravona.ini"), "[Config]\r\n");
  ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0666), 0);
  folder.writeBytes(QStringLiteral("Bravona.ini.lock"), "");
  ASSERT_EQ(::chmod(lockPath().constData(), 0400), 0);  // its owner can still open it
  OutroPrograma holder([&] {
    if (!profile::writeString("Config", "Dono", "1", ini)) ::_exit(1);
  });
  upTo(holder, "locked");
  // Closed to its owner too, where no other user can be had: the holder has it open already.
  if (!another.root) {
    ASSERT_EQ(::chmod(lockPath().constData(), 0), 0);
  }
  OutroPrograma waiting([&] {
    if (another.root) becomeAnotherUser(folder.path());
    if (!profile::writeString("Config", "Outro", "1", ini)) ::_exit(1);
  });
  const std::string first = waiting.passo();
  if (first.empty() && waiting.termina() == 77) {
    GTEST_SKIP() << "no user \"nobody\" who can reach the folder";
  }
  EXPECT_EQ(first, "waiting for the lock") << "it went on while the lock was held";
  EXPECT_EQ(holder.termina(), 0);
  EXPECT_EQ(waiting.termina(), 0);
  EXPECT_EQ(key("Dono"), "1");
  EXPECT_EQ(key("Outro"), "1");
  EXPECT_EQ(beside(), "");
}

}  // namespace
