#pragma once
// Our reader and writer of the Windows profile ("INI") format, with the
// behaviour of the platform's profile functions: section and key names compare without
// regard to case; reading trims blanks around names and values and drops one pair of
// enclosing quotes; a write replaces a value in place, adds a key at the end of its section
// or a section at the end of the file, and keeps every other line byte for byte; a name or
// value holding a line break is refused, the file left as it was. Files are
// Windows-1252 with CR LF line ends (LF and lone CR are read too).

#include <QString>

#include <vector>

namespace profile {

// Copies the value of `key` (or `defaultValue` when the file, section or key is missing)
// into a buffer of `bufferSize` characters, as the platform's read does: at most
// bufferSize - 1 characters are kept. Returns the number of characters copied.
int getString(const QString& section, const QString& key, const QString& defaultValue,
              QString* buffer, int bufferSize, const QString& path);

// The whole value, or `defaultValue` when the file, section or key is missing.
QString readString(const QString& path, const QString& section, const QString& key,
                   const QString& defaultValue = QString());

// Writes one key, creating the file, the section or the key when missing. The file is
// replaced through a temporary file and a rename, under the lock that every program writing
// it takes (files::updateShared), so a write of another program at the same moment is not
// lost. Returns false when it could not be written.
bool writeString(const QString& section, const QString& key, const QString& value,
                 const QString& path);

struct Entry {
  QString section;
  QString key;
  QString value;
};
// Writes the keys of one save, in order, each as writeString would, with one replacement of
// the file: all of them reach it, or none does (a line break in any name or value included).
bool writeStrings(const QString& path, const std::vector<Entry>& entries);

// At start: removes what a write that was killed midway left beside the file.
void tidy(const QString& path);

}  // namespace profile
