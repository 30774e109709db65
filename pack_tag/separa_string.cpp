#include "separa_string.h"

#include "platform/text.h"

#include <QStringList>

DuasLinhas divide_em_duas_linhas(const QString& linha) {
  // Every character counts, blanks included; two blanks in a row make an empty word.
  const qsizetype limite = linha.size() / 2 + 1;
  QString linha1;
  QString linha2;
  for (const QString& palavra : linha.split(u' ', Qt::KeepEmptyParts)) {
    // Each word is tried on line 1 by itself, so a short word after a long one can still
    // go up: the words keep their order within a line, not across the two.
    if (linha1.size() + palavra.size() < limite) {
      linha1 += palavra + u' ';
    } else {
      linha2 += palavra + u' ';
    }
  }
  return {text::trim(linha1), text::trim(linha2)};
}

QString SEPARA_STRING(const QString& linha) {
  const DuasLinhas linhas = divide_em_duas_linhas(linha);
  return linhas.linha1 + u'|' + linhas.linha2;
}
