#pragma once
// The accent stripper of the main window's module, kept for the older accessory panel fill:
// the accented Portuguese letters of a fixed table become their plain letters.

#include <QString>

// A new text of the same length with every letter of the table replaced; every other
// character, the capitals "Â", "Ç", "Ô" and "Õ" among them, comes through unchanged.
QString tira_acento(const QString& texto);
