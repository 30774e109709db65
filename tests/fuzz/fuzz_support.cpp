/*
 * Sets up, once per process, an offscreen application, a temporary program folder and recorded
 * message boxes, and slices the fuzzer's bytes into parts.
 */
#include "fuzz_support.h"

#include "platform/files.h"
#include "platform/messages.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

QString inicia() {
  static QString pasta;
  static RecordingMessageService mensagens;
  // Cleared on every call, before the early return, so each input starts with no recorded
  // messages.
  mensagens.clear();
  if (!pasta.isEmpty()) return pasta;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Static because QApplication keeps references to argc and argv for its whole life.
  static int argc = 1;
  static char nome[] = "fuzz";
  static char* argv[] = {nome, nullptr};
  static QApplication app(argc, argv);
  static QTemporaryDir dir;
  if (!dir.isValid()) falha("no temporary folder");
  pasta = dir.path();
  files::setProgramFolder(pasta);
  setMessageService(&mensagens);
  return pasta;
}

QByteArray Partes::proxima() {
  const std::size_t inicio = pos_;
  while (pos_ < size_ && data_[pos_] != '\0') ++pos_;
  QByteArray parte(data_ + inicio, static_cast<qsizetype>(pos_ - inicio));
  // Skips the 0x00 separator: "ab\0cd" gives "ab", then "cd".
  if (pos_ < size_) ++pos_;
  return parte;
}

std::uint8_t Partes::byte() { return pos_ < size_ ? static_cast<std::uint8_t>(data_[pos_++]) : 0; }

QByteArray Partes::resto() {
  QByteArray parte(data_ + pos_, static_cast<qsizetype>(size_ - pos_));
  pos_ = size_;
  return parte;
}

void falha(const char* oque, const QString& detalhe) {
  std::fprintf(stderr, "fuzz finding: %s %s\n", oque, qPrintable(detalhe));
  std::abort();
}

}  // namespace fuzz
