#pragma once
// What every fuzz target needs around the routine it feeds: an offscreen application, a
// program folder of its own, message boxes that only record, and a way to take the
// fuzzer's bytes apart into several inputs.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace fuzz {

// Starts the offscreen application and the program folder once per process; every message
// box is recorded and forgotten. Returns the program folder.
QString inicia();

// Takes the fuzzer's bytes apart: each call gives the next part, up to a 0x00 byte (or the end).
class Partes {
 public:
  Partes(const std::uint8_t* data, std::size_t size)
      : data_(reinterpret_cast<const char*>(data)), size_(size) {}
  QByteArray proxima();
  // The next byte, or 0 at the end.
  std::uint8_t byte();
  // All that is left.
  QByteArray resto();

 private:
  const char* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// Stops the run with a message naming what was broken (libFuzzer keeps the input).
[[noreturn]] void falha(const char* oque, const QString& detalhe = QString());

}  // namespace fuzz
