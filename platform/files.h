#pragma once
// Files and folders as the program sees them. Paths use "/"; the fixed names the program
// looks for ("Bravona.ini", the pictures, "IMPRIMIR.BAT", "Qr.jar") are found without regard
// to case, as on the file system the program was first written for.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

namespace files {

// The program folder: the executable's folder, or the one a test sets.
QString programFolder();
void setProgramFolder(const QString& folder);

// Joins a folder and a name with "/" unless the folder already ends with one.
QString join(const QString& folder, const QString& name);

// The path of an existing entry of `folder` whose name equals `name` without regard to
// case (the exact name first); empty when there is none.
QString findNoCase(const QString& folder, const QString& name);
// `join(folder, name)` when no entry matches, so a writer creates it under the given name.
QString resolveNoCase(const QString& folder, const QString& name);

bool fileExists(const QString& path);
bool folderExists(const QString& path);
bool entryExists(const QString& path);  // a file or a folder
bool makeFolder(const QString& path);
bool removeFile(const QString& path);

// Names (not paths) of the files in `folder` whose name, without regard to case, starts with
// anything, contains `middle` literally and ends with `suffix`, in name order. `middle` is
// taken as plain text: "*", "?" and separators in it match only themselves.
QStringList listFilesContaining(const QString& folder, const QString& middle,
                                const QString& suffix);

// A whole Windows-1252 text file as lines (CR LF, LF or lone CR); empty when unreadable.
std::optional<QStringList> readLines(const QString& path);
// Writes lines as Windows-1252 with CR LF after each, through a temporary file and a
// rename, so a failure never leaves a half-written file.
bool writeLines(const QString& path, const QStringList& lines);
// Replaces the file with `bytes`: they go to a temporary file beside it
// ("<name>.saving-XXXXXX"), reach the disk, are renamed over the file, and the rename reaches
// the disk with the folder, so the file is always the old one or the new one, whole, even
// after a power cut. An existing file keeps its permissions. The write holds the file's lock
// (as `updateShared`) and first removes what a killed write of the file left. False, with the
// old file as it was and no temporary file left, when it could not be written.
bool writeBytesAtomically(const QString& path, const QByteArray& bytes);

// The file a path names, for every writer of it to agree on: a link is followed to the file
// it names (which need not exist yet) and the folder is taken in its canonical form, so two
// names of one file give one path. A path whose folder does not exist comes back cleaned.
// Asks the file system each time.
QString resolvedFile(const QString& path);

// Reads, changes and replaces a file shared by several programs (two windows on one desk, or
// desks on one shared folder) under a lock that every process takes, so each change starts
// from the file as the last one left it and none is lost. The lock is the kernel's, on a
// lock file beside the file ("<name>.lock"): the system drops it when its holder ends, however
// it ends, so a killed program leaves nothing to wait for; the holder removes the lock file
// when it is done, and one left by a killed program is harmless. The lock file is open to
// every user, whatever the umask of the program that made it; one this user cannot open
// (left by an older program) is removed under the folder's own lock, which whoever holds
// such a lock file keeps as long, and made anew. The path is resolved once
// (`resolvedFile`): the lock, the temporary file and the rename are all of the resolved file.
// `change` gets the file's bytes (empty when there is no file) and gives the new bytes, or
// nothing to leave the file alone. False when another program kept the lock for
// `kLockWait`, the file could not be read or written, or `change` refused. Temporary files
// of a write that was killed midway are removed first.
bool updateShared(const QString& path,
                  const std::function<std::optional<QByteArray>(const QByteArray&)>& change);
// What a killed write of the file left beside it (temporary files, the lock file), removed
// under its lock: for the start of the program, so nothing stays behind when no save follows.
// Never waits: while another program holds the lock, that program's own write does it.
void tidyShared(const QString& path);

inline constexpr std::chrono::milliseconds kLockWait{5000};

// For tests: how long a write waits for another program's lock (`kLockWait` unless told),
// and a call at each step of a write (the step's name), so that a test can stop it there.
// "waiting for the lock" is called before each pause of a wait for another program's lock.
// The call that puts a file or a folder on the disk (`fsync` unless told; null restores it),
// so that a test can see what reached the disk. The call that gives a new lock file its name
// (`link` unless told; null restores it), so that a test can have the file system refuse it.
void setLockWait(std::chrono::milliseconds wait);
void setWriteStepHook(void (*hook)(const char* step));
void setSyncCall(int (*sync)(int fd));
void setLinkCall(int (*link)(const char* from, const char* to));

}  // namespace files
