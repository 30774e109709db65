/*
 * Turns a quantity cell into a bounded whole count through the decimal parser.
 */
#include "quantidade_bruta.h"

#include "platform/text.h"

#include <cmath>

std::optional<int> quantidade_inteira(const QString& celula, int minimo, int maximo) {
  const auto valor = text::parseDecimal(celula);
  // "3,0" passes as 3; "2,5" fails here.
  if (!valor || std::floor(*valor) != *valor) return std::nullopt;
  if (*valor < minimo || *valor > maximo) return std::nullopt;
  return static_cast<int>(*valor);
}
