#include "pack_tag/separa_string.h"

#include <gtest/gtest.h>

namespace {

struct CasoSeparacao {
  const char* linha;
  const char* esperado;
  const char* porque;
};

// The campaign split of the carton label: the limit is half the length plus one, and every
// word is tried on line 1 by itself.
const CasoSeparacao kCasos[] = {
    {"PROMOCAO DE VERAO", "PROMOCAO|DE VERAO", "17 characters, limit 9"},
    {"LIQUIDA TOTAL", "TOTAL|LIQUIDA",
     "13 characters, limit 7: LIQUIDA goes down, TOTAL still fits line 1"},
    {"NATAL", "|NATAL", "one word of 5 never fits below the limit 3"},
    {"", "|", "an empty text: the split is still called for one"},
    {"QUEIMA  DE ESTOQUE", "QUEIMA|DE ESTOQUE",
     "18 characters, limit 10: the empty word between two blanks takes a blank of line 1's "
     "room, so DE no longer fits"},
};

TEST(SeparaString, SplitsIntoTwoLinesOfAboutEqualLength) {
  for (const CasoSeparacao& c : kCasos) {
    SCOPED_TRACE(c.porque);
    EXPECT_EQ(SEPARA_STRING(QString::fromUtf8(c.linha)), QString::fromUtf8(c.esperado));
  }
}

TEST(SeparaString, LeavesItsArgumentAlone) {
  const QString linha = QStringLiteral(" PROMOCAO DE VERAO ");
  const QString copia = linha;
  SEPARA_STRING(linha);
  EXPECT_EQ(linha, copia);
}

}  // namespace
