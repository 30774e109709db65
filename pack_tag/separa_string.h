#pragma once
// The campaign text of the carton label in two lines of about equal length.

#include <QString>

struct DuasLinhas {
  QString linha1;
  QString linha2;
};

// Word by word: a word joins line 1 while line 1 with it stays below half the text's length
// plus one, otherwise it goes to line 2. Both lines trimmed.
DuasLinhas divide_em_duas_linhas(const QString& linha);

// The same split as the main window has always given it: line 1, "|", line 2.
QString SEPARA_STRING(const QString& linha);
