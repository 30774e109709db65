#include "profile.h"

#include "files.h"
#include "text.h"

#include <QFile>

#include <optional>
#include <vector>

namespace profile {
namespace {

// One line of the file as it stands: its bytes without the line end, the line end, and the
// bytes read as text.
struct RawLine {
  QByteArray content;
  QByteArray ending;
  QString text;
};

std::vector<RawLine> splitRaw(const QByteArray& bytes) {
  std::vector<RawLine> lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const char c = bytes.at(i);
    if (c != '\r' && c != '\n') continue;
    RawLine line{bytes.mid(start, i - start), QByteArray(1, c), {}};
    if (c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n') {
      line.ending = "\r\n";
      ++i;
    }
    lines.push_back(line);
    start = i + 1;
  }
  if (start < bytes.size()) lines.push_back(RawLine{bytes.mid(start), QByteArray(), {}});
  for (RawLine& line : lines) line.text = text::fromCp1252(line.content);
  return lines;
}

bool isBlankChar(QChar c) { return c == u' ' || c == u'\t'; }

QString trimBlanks(const QString& s) {
  qsizetype b = 0;
  qsizetype e = s.size();
  while (b < e && isBlankChar(s.at(b))) ++b;
  while (e > b && isBlankChar(s.at(e - 1))) --e;
  return s.mid(b, e - b);
}

// The section name of a "[name]" line, or nothing.
std::optional<QString> sectionName(const QString& line) {
  const QString t = trimBlanks(line);
  if (!t.startsWith(u'[')) return std::nullopt;
  const qsizetype close = t.indexOf(u']');
  return trimBlanks(t.mid(1, close < 0 ? -1 : close - 1));
}

struct KeyLine {
  QString name;
  QString value;
};

std::optional<KeyLine> keyLine(const QString& line) {
  const QString t = trimBlanks(line);
  if (t.isEmpty() || t.startsWith(u';')) return std::nullopt;
  const qsizetype eq = t.indexOf(u'=');
  if (eq < 0) return std::nullopt;
  QString value = trimBlanks(t.mid(eq + 1));
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
      value.back() == value.front()) {
    value = value.mid(1, value.size() - 2);
  }
  return KeyLine{trimBlanks(t.left(eq)), value};
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

std::optional<QString> lookup(const QString& path, const QString& section, const QString& key) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QStringList lines = text::splitLines(text::fromCp1252(file.readAll()));
  const QString wantedSection = trimBlanks(section);
  const QString wantedKey = trimBlanks(key);
  bool inSection = false;
  for (const QString& line : lines) {
    if (const auto name = sectionName(line)) {
      if (inSection) return std::nullopt;  // only the first section of that name counts
      inSection = sameName(*name, wantedSection);
      continue;
    }
    if (!inSection) continue;
    if (const auto kl = keyLine(line); kl && sameName(kl->name, wantedKey)) return kl->value;
  }
  return std::nullopt;
}

// Sets one key in the lines of a file: its value replaced in place, or the key added at the
// end of its section, or the section added at the end of the file.
void setKey(std::vector<RawLine>& lines, const Entry& entry) {
  const QString wantedSection = trimBlanks(entry.section);
  const QString wantedKey = trimBlanks(entry.key);

  // The first section of that name and, within it, the first key of that name: the ones the
  // reader reads.
  std::optional<size_t> sectionAt;
  std::optional<size_t> keyAt;
  size_t sectionEnd = lines.size();  // index after the last line of the section
  for (size_t i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i].text;
    if (const auto name = sectionName(line)) {
      if (sectionAt) {
        sectionEnd = i;
        break;
      }
      if (sameName(*name, wantedSection)) sectionAt = i;
      continue;
    }
    if (!sectionAt || keyAt) continue;
    if (const auto kl = keyLine(line); kl && sameName(kl->name, wantedKey)) keyAt = i;
  }

  auto newLine = [](const QString& s) { return RawLine{text::toCp1252(s), "\r\n", s}; };
  if (keyAt) {
    // Keep the key's own spelling; only the value changes.
    const QString& line = lines[*keyAt].text;
    const QString name = trimBlanks(line.left(line.indexOf(u'=')));
    lines[*keyAt] = RawLine{text::toCp1252(name + u'=' + entry.value), lines[*keyAt].ending,
                            name + u'=' + entry.value};
  } else if (sectionAt) {
    // After the section's last non-blank line, so blank lines between sections stay between them.
    size_t insertAt = sectionEnd;
    while (insertAt > *sectionAt + 1 && lines[insertAt - 1].content.trimmed().isEmpty()) --insertAt;
    if (insertAt > 0 && lines[insertAt - 1].ending.isEmpty()) lines[insertAt - 1].ending = "\r\n";
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt),
                 newLine(wantedKey + u'=' + entry.value));
  } else {
    if (!lines.empty() && lines.back().ending.isEmpty()) lines.back().ending = "\r\n";
    lines.push_back(newLine(u'[' + wantedSection + u']'));
    lines.push_back(newLine(wantedKey + u'=' + entry.value));
  }
}

}  // namespace

int getString(const QString& section, const QString& key, const QString& defaultValue,
              QString* buffer, int bufferSize, const QString& path) {
  QString value = lookup(path, section, key).value_or(trimBlanks(defaultValue));
  if (bufferSize <= 0) {
    buffer->clear();
    return 0;
  }
  if (value.size() > bufferSize - 1) value.truncate(bufferSize - 1);
  *buffer = value;
  return static_cast<int>(value.size());
}

QString readString(const QString& path, const QString& section, const QString& key,
                   const QString& defaultValue) {
  return lookup(path, section, key).value_or(defaultValue);
}

bool writeString(const QString& section, const QString& key, const QString& value,
                 const QString& path) {
  return writeStrings(path, {Entry{section, key, value}});
}

bool writeStrings(const QString& path, const std::vector<Entry>& entries) {
  // A line break would end the line early and write what follows as a line of its own: a
  // second key, or a section, that nobody asked for.
  for (const Entry& e : entries)
    for (const QString* s : {&e.section, &e.key, &e.value})
      if (s->contains(u'\r') || s->contains(u'\n')) return false;
  return files::updateShared(path, [&](const QByteArray& bytes) -> std::optional<QByteArray> {
    std::vector<RawLine> lines = splitRaw(bytes);
    for (const Entry& e : entries) setKey(lines, e);
    QByteArray out;
    for (const RawLine& line : lines) out += line.content + line.ending;
    return out;
  });
}

void tidy(const QString& path) { files::tidyShared(path); }

}  // namespace profile
