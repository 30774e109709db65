/*
 * Makes EAN-13 codes: EAN13 checks 12 digits, appends the computed check digit to its argument and
 * returns a string where each digit becomes a letter from the range of its coding set, with "*"
 * between the halves and "+" at the end.
 */
#include "texto_barras.h"

#include "platform/text.h"

#include <algorithm>
#include <array>

namespace {

constexpr qsizetype kDigitosSemVerificador = 12;
constexpr qsizetype kTamanhoCodigo = 13;

// For each first digit, whether each of the digits 3 to 7 is coded in set A (else set B):
// the standard EAN-13 first-digit parity pattern (digit 2 is always set A).
constexpr std::array<std::array<bool, 5>, 10> kParidadeA = {{
    {true, true, true, true, true},     // 0
    {true, false, true, false, false},  // 1
    {true, false, false, true, false},  // 2
    {true, false, false, false, true},  // 3
    {false, true, true, false, false},  // 4
    {false, false, true, true, false},  // 5
    {false, false, false, true, true},  // 6
    {false, true, false, true, false},  // 7
    {false, true, false, false, true},  // 8
    {false, false, true, false, true},  // 9
}};

QChar conjunto(char base, int digito) { return QChar(base + digito); }

}  // namespace

QString EAN13(QString& chaine) {
  // A wrong length or any non-digit returns an empty string and leaves the argument unchanged.
  if (chaine.size() != kDigitosSemVerificador) return {};
  std::array<int, kTamanhoCodigo> d{};
  for (qsizetype i = 0; i < kDigitosSemVerificador; ++i) {
    const char16_t c = chaine[i].unicode();
    if (c < u'0' || c > u'9') return {};
    d[i] = c - u'0';
  }
  // Places 12, 10, ..., 2 (counted from 1) weigh 3; places 11, 9, ..., 1 weigh 1.
  int soma = 0;
  for (qsizetype i = 1; i < kDigitosSemVerificador; i += 2) soma += d[i];
  soma *= 3;
  for (qsizetype i = 0; i < kDigitosSemVerificador; i += 2) soma += d[i];
  // For 400638133393: 3×23 + 20 = 89, so the check digit is 1; the outer % 10 turns a sum ending
  // in 0 into 0, not 10.
  d[12] = (10 - soma % 10) % 10;
  chaine += QChar(u'0' + d[12]);

  QString texto;
  texto.reserve(15);
  texto += QChar(u'0' + d[0]);
  texto += conjunto('A', d[1]);
  for (int i = 2; i <= 6; ++i) {
    // Set B starts at 'K', so a 5 coded in set B becomes 'P'.
    texto += kParidadeA[d[0]][i - 2] ? conjunto('A', d[i]) : conjunto('K', d[i]);
  }
  texto += u'*';
  for (int i = 7; i < kTamanhoCodigo; ++i) texto += conjunto('a', d[i]);
  texto += u'+';
  return texto;
}

QString RET_CODCERTO(const QString& M_COD) {
  // "12345" gets 8 zeros; a code of 13 or more characters gets none.
  const qsizetype zeros = kTamanhoCodigo - text::trim(M_COD).size();
  return QString(std::max<qsizetype>(zeros, 0), u'0') + M_COD;
}
