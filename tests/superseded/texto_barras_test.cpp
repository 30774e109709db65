// Barcode-font text of 12 digits and the zero-filled product code, each against a table of
// cases worked by hand from the EAN-13 coding rules.

#include "superseded/texto_barras.h"

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

struct CasoEan13 {
  const char* chaine;
  const char* texto;   // expected result; "" for a refused text
  const char* depois;  // the caller's variable afterwards
  const char* origem;
};

const CasoEan13 kCasosEan13[] = {
    // First digit 1: digits 3 to 7 in sets A B A B B.
    {"123456789012", "1CDOFQR*ijabci+", "1234567890128", "worked example, check digit 8"},
    {"000000000000", "0AAAAAA*aaaaaa+", "0000000000000", "first digit 0: all set A"},
    // First digit 7: digits 3 to 7 in sets B A B A B; check digit 6.
    {"789100200300", "7ITBKAM*aadaag+", "7891002003006", "first digit 7, check digit 6"},
    // First digit 9: sets B B A B A; the published ISBN 978-0-201-37962-4 ends in 4.
    {"978020137962", "9HSKCKB*dhjgce+", "9780201379624", "ISBN 978-0-201-37962-4"},
    {"12345678901", "", "12345678901", "11 digits"},
    {"1234567890128", "", "1234567890128", "13 digits"},
    {"", "", "", "blank"},
    {"12345 789012", "", "12345 789012", "a blank among 12"},
    {"12345A789012", "", "12345A789012", "a letter among 12"},
    {"12345/789012", "", "12345/789012", "code just below '0'"},
    {"12345:789012", "", "12345:789012", "code just above '9'"},
};

TEST(TextoBarras, Ean13DeDozeDigitos) {
  for (const CasoEan13& c : kCasosEan13) {
    SCOPED_TRACE(c.origem);
    QString chaine = QString::fromLatin1(c.chaine);
    EXPECT_EQ(EAN13(chaine), QString::fromLatin1(c.texto));
    EXPECT_EQ(chaine, QString::fromLatin1(c.depois));
  }
}

TEST(TextoBarras, Ean13SempreQuinzeCaracteresComMarcas) {
  for (int primeiro = 0; primeiro <= 9; ++primeiro) {
    QString chaine = QString::number(primeiro) + QStringLiteral("12345678901");
    const QString texto = EAN13(chaine);
    SCOPED_TRACE(texto.toStdString());
    ASSERT_EQ(texto.size(), 15);
    EXPECT_EQ(texto[0], QChar(u'0' + primeiro));
    EXPECT_EQ(texto[7], u'*');
    EXPECT_EQ(texto[14], u'+');
    // Set A holds 3 of digits 2..7 plus digit 2 itself, except for first digit 0 (all six).
    int emA = 0;
    for (int i = 1; i <= 6; ++i) emA += texto[i] >= u'A' && texto[i] <= u'J';
    EXPECT_EQ(emA, primeiro == 0 ? 6 : 3);
  }
}

struct CasoCodCerto {
  const char* codigo;
  const char* esperado;
  const char* origem;
};

const CasoCodCerto kCasosCodCerto[] = {
    {"12345", "0000000012345", "five digits: eight zeros"},
    {"", "0000000000000", "empty: thirteen zeros"},
    {" 123 ", "0000000000 123 ", "trimmed length 3, code kept as passed (15 characters)"},
    {"1234567890123", "1234567890123", "13 characters: none added"},
    {"12345678901234", "12345678901234", "14 characters: unchanged"},
    {"   ", "0000000000000   ", "blanks only count as empty"},
    {"AB-1", "000000000AB-1", "any characters count"},
};

TEST(TextoBarras, CodigoCompletadoComZeros) {
  for (const CasoCodCerto& c : kCasosCodCerto) {
    SCOPED_TRACE(c.origem);
    const QString codigo = QString::fromLatin1(c.codigo);
    EXPECT_EQ(RET_CODCERTO(codigo), QString::fromLatin1(c.esperado));
  }
}

}  // namespace
