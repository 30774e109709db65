/*
 * Splits a description into two lines by its measured width, moving the cut back to the last
 * blank.
 */
#include "corte_no_branco.h"

LinhasDescricao corta_no_branco(const QString& d, double limiteMm) {
  if (largura(d) <= limiteMm) return {d, QString()};
  qsizetype n = 1;
  while (n < d.size() && largura(d.left(n)) < limiteMm) ++n;
  qsizetype corte = n;
  for (qsizetype k = n; k >= 1; --k) {
    if (d.at(k - 1) == u' ') {
      corte = k;
      break;
    }
  }
  return {d.left(corte), d.mid(corte)};
}
