#include "fonts.h"

#include <QFont>

namespace fonts {

const std::vector<Substitute>& substitutes() {
  // Qt maps a family, never a weight: a bold text asks the substitute family for its bold
  // face, and a family of one weight prints it in that weight. So the Franklin Gothic
  // names go to families that have a true bold (README, "Fonts", has the measurements).
  static const std::vector<Substitute> tabela = {
      {QStringLiteral("Franklin Gothic Medium"), QStringLiteral("Roboto Condensed"),
       QStringLiteral("fonts-roboto-unhinted")},
      {QStringLiteral("Franklin Gothic Semilight"), QStringLiteral("Roboto Condensed Light"),
       QStringLiteral("fonts-roboto-unhinted")},
      {QStringLiteral("Malgun Gothic Semilight"), QStringLiteral("Roboto"),
       QStringLiteral("fonts-roboto-unhinted")},
      {QStringLiteral("Estrangelo Edessa"), QStringLiteral("Liberation Sans"),
       QStringLiteral("fonts-liberation2")},
      {QStringLiteral("Calibri"), QStringLiteral("Carlito"),
       QStringLiteral("fonts-crosextra-carlito")},
      {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
       QStringLiteral("fonts-liberation2")},
  };
  return tabela;
}

void installSubstitutes() {
  // Qt compares family names without regard to case, so "ARIAL" finds "Arial" too.
  for (const Substitute& s : substitutes()) QFont::insertSubstitution(s.name, s.substitute);
}

}  // namespace fonts
