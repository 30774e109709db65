#pragma once
// The margin boxes of the calibration windows: their input rules, and the reading of a box
// as the test print takes it.

#include <QList>
#include <QString>

#include <optional>

class QLineEdit;

// The rules of a margin box: right-aligned; on focus its text is selected from the start for
// the length of its trimmed text (`seleciona_texto`), and every typed character goes through
// `filtra_decimal` (digits, Backspace, "," and "-"; "." becomes ","; anything else, Enter and
// the Ctrl combinations included, is discarded). Focus moves, arrows and Delete are not
// typed characters and work as usual. With `maximo` above 0 typing stops at that many
// characters; a longer value put in by the window (one read from the file) shows whole.
void aplica_regras_margem(QLineEdit* caixa, int maximo = 0);

// A margin in millimetres as the test print takes it from a box: a number with a decimal
// comma ("2,5", "-1", "3"), or nothing when the box is blank or its text is not a number
// (a lone "-", "2,,5", "1.5"). A box that gives nothing is treated like a blank one: the
// window's own "Informe a Margem" message, and nothing printed.
std::optional<float> le_margem(const QString& texto);
std::optional<float> le_margem(const QLineEdit* caixa);

// The first of the boxes, in the order given, whose margin cannot be read; nullptr when all
// can. The test print moves the focus there.
QLineEdit* primeira_sem_margem(const QList<QLineEdit*>& caixas);
