#pragma once
// The label layouts ask for the Windows fonts their labels were measured in. Linux has none
// of them, so each name is mapped once, at start, to an installed font of close widths:
// the layouts keep asking for the names they were written with, and the printer and the
// windows get the substitute. Without the mapping fontconfig would fall back to DejaVu Sans,
// much wider than a Franklin Gothic, and texts would run off their labels.

#include <QString>

#include <vector>

namespace fonts {

// One font name of the layouts and the installed family that stands in for it.
struct Substitute {
  QString name;        // as the layouts ask for it
  QString substitute;  // the installed family
  QString package;     // the Debian package that installs it (scripts/setup.sh)
};

// Every name the layouts and the windows use, with its substitute.
const std::vector<Substitute>& substitutes();

// Registers the substitutes with Qt's font matching, program-wide. Called once, right after
// the application object is made, by the program and by the tests that draw through Qt.
void installSubstitutes();

}  // namespace fonts
