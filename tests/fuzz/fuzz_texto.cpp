// Windows-1252 text, line ends and number rules: every byte string survives a round trip,
// lines never hold a line end, upper case stays inside the code page, and a number the
// settings file keeps reads back as the same number.

#include "fuzz_support.h"

#include "platform/text.h"

#include <iconv.h>
#include <array>
#include <cmath>

namespace {

// Each byte as the C library's own Windows-1252 converter reads it, a reader we did not
// write; 0 where it defines no character.
const std::array<char16_t, 256>& tabela_da_libc() {
  static const std::array<char16_t, 256> tabela = [] {
    std::array<char16_t, 256> t{};
    iconv_t cd = iconv_open("UTF-16LE", "WINDOWS-1252");
    if (cd == reinterpret_cast<iconv_t>(-1))
      fuzz::falha("no Windows-1252 converter in the C library");
    for (int b = 0; b < 256; ++b) {
      char entrada = static_cast<char>(b);
      char16_t saida = 0;
      char* in = &entrada;
      char* out = reinterpret_cast<char*>(&saida);
      size_t inLeft = 1, outLeft = sizeof saida;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      if (iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1) && outLeft == 0)
        t[b] = saida;
    }
    iconv_close(cd);
    return t;
  }();
  return tabela;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QString texto = text::fromCp1252(bytes);
  if (texto.size() != bytes.size()) fuzz::falha("Windows-1252 changed the length", texto);
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const char16_t libc = tabela_da_libc()[static_cast<unsigned char>(bytes[i])];
    if (libc != 0 && texto[i].unicode() != libc)
      fuzz::falha("a byte read unlike the C library's Windows-1252", texto);
  }
  if (text::toCp1252(texto) != bytes) fuzz::falha("Windows-1252 round trip", texto);

  const QStringList linhas = text::splitLines(texto);
  for (const QString& l : linhas)
    if (l.contains(u'\r') || l.contains(u'\n')) fuzz::falha("line end inside a line", l);
  if (text::splitLines(linhas.join(QStringLiteral("\r\n"))) != linhas &&
      !(linhas.size() > 0 && linhas.last().isEmpty()))
    fuzz::falha("lines joined and split again differ", texto);

  // Upper case never turns a letter into one the files cannot hold.
  const QString maiusculas = text::upper(texto);
  if (maiusculas.size() != texto.size()) fuzz::falha("upper case changed the length", texto);
  if (text::toCp1252(maiusculas).count('?') != bytes.count('?'))
    fuzz::falha("upper case left Windows-1252", texto);

  const QString aparado = text::trim(texto);
  if (aparado.startsWith(u' ') || aparado.endsWith(u' ')) fuzz::falha("trim left a blank", texto);

  if (const auto valor = text::parseDecimal(texto)) {
    if (std::isfinite(*valor) && std::fabs(*valor) < 1e9) {
      const QString escrito = text::formatDecimal(*valor);
      const auto lido = text::parseDecimal(escrito);
      if (!lido || std::fabs(*lido - *valor) > 1e-6)
        fuzz::falha("decimal does not read back", texto + " -> " + escrito);
    }
    const auto inteiro = text::parseInt16(texto);
    const double arredondado = text::roundHalfEven(*valor);
    const bool cabe = std::isfinite(*valor) && arredondado >= -32768 && arredondado <= 32767;
    if (inteiro.has_value() != cabe) fuzz::falha("16-bit number disagrees with its range", texto);
    if (inteiro && *inteiro != arredondado) fuzz::falha("16-bit number rounded wrong", texto);
  } else if (text::parseInt16(texto)) {
    fuzz::falha("a 16-bit number from a text that is not a number", texto);
  }
  return 0;
}
