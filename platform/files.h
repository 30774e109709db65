#pragma once
// Files and folders as the program sees them. Paths use "/"; the fixed names the program
// looks for ("Bravona.ini", the pictures, "IMPRIMIR.BAT", "Qr.jar") are found without regard
// to case, as on the file system the program was first written for.

#include <QString>
#include <QStringList>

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
bool writeBytesAtomically(const QString& path, const QByteArray& bytes);

}  // namespace files
