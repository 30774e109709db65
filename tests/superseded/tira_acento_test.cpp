// The accent stripper: every letter of its table, the four capitals left out of it, and texts
// with nothing to strip.

#include "superseded/tira_acento.h"

#include <gtest/gtest.h>

namespace {

struct Caso {
  const char16_t* entrada;
  const char16_t* esperado;
  const char* fonte;  // where the expectation comes from
};

const Caso kCasos[] = {
    {u"", u"", "the empty text returns empty"},
    {u"Composição", u"Composicao", "c with cedilla and a with tilde in one word"},
    {u"Sintético", u"Sintetico", "e with acute"},
    {u"AÇÃO", u"AÇAO", "capital C with cedilla stays, capital A with tilde goes"},
    {u"TENIS 34/35 - COURO, REF.1200!", u"TENIS 34/35 - COURO, REF.1200!",
     "plain letters, digits and punctuation unchanged"},
    // The 28 letters of the table, in its order, each against its plain letter.
    {u"áàÁÀãÃâ", u"aaAAaAa", "table rows 1-7"},
    {u"çéèêÉÈÊ", u"ceeeEEE", "table rows 8-14"},
    {u"íìÍÌóòÓ", u"iiIIooO", "table rows 15-21"},
    {u"ÒõôúùÚÙ", u"OoouuUU", "table rows 22-28"},
    // Accented letters outside the table.
    {u"ÂÇÔÕ", u"ÂÇÔÕ", "the four capitals left out of the table"},
    {u"äëïöüÿîûñ", u"äëïöüÿîûñ", "diaeresis, i and u with circumflex, n with tilde"},
    {u"ação é ÓTIMA à vista", u"acao e OTIMA a vista", "every listed letter, wherever it stands"},
    {u"çççããã", u"cccaaa", "repeated letters, each replaced"},
    {u"ã😀é", u"a😀e", "a character outside the basic plane passes unchanged"},
};

TEST(TiraAcento, ReplacesTheLettersOfItsTableOnly) {
  for (const Caso& caso : kCasos) {
    const QString entrada = QString::fromUtf16(caso.entrada);
    SCOPED_TRACE(caso.fonte);
    const QString copia = entrada;
    const QString resultado = tira_acento(entrada);
    EXPECT_EQ(resultado, QString::fromUtf16(caso.esperado)) << resultado.toStdString();
    EXPECT_EQ(resultado.size(), entrada.size());
    EXPECT_EQ(entrada, copia);  // the argument is left unchanged
  }
}

}  // namespace
