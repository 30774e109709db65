#include "tira_acento.h"

#include <array>
#include <utility>

namespace {

// In the order a character is compared with them; the first that equals it wins. The
// capitals with circumflex, the capital with cedilla and the capital with tilde on "O" were
// never in the table and stay as they are.
constexpr std::array<std::pair<char16_t, char16_t>, 28> kTabela{{
    {u'á', u'a'}, {u'à', u'a'}, {u'Á', u'A'}, {u'À', u'A'}, {u'ã', u'a'}, {u'Ã', u'A'},
    {u'â', u'a'}, {u'ç', u'c'}, {u'é', u'e'}, {u'è', u'e'}, {u'ê', u'e'}, {u'É', u'E'},
    {u'È', u'E'}, {u'Ê', u'E'}, {u'í', u'i'}, {u'ì', u'i'}, {u'Í', u'I'}, {u'Ì', u'I'},
    {u'ó', u'o'}, {u'ò', u'o'}, {u'Ó', u'O'}, {u'Ò', u'O'}, {u'õ', u'o'}, {u'ô', u'o'},
    {u'ú', u'u'}, {u'ù', u'u'}, {u'Ú', u'U'}, {u'Ù', u'U'},
}};

char16_t sem_acento(char16_t letra) {
  for (const auto& [acentuada, simples] : kTabela) {
    if (letra == acentuada) return simples;
  }
  return letra;
}

}  // namespace

QString tira_acento(const QString& texto) {
  QString resultado = texto;
  // Every letter of the table lies in the basic plane, so one UTF-16 unit is one letter and
  // a surrogate never matches.
  for (QChar& c : resultado) c = QChar(sem_acento(c.unicode()));
  return resultado;
}
