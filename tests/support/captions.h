#pragma once
// Whether every caption of a window shows whole with the window's fonts: the text of each
// label, button, option and frame title measured against the room its control gives it.

#include <QStringList>

class QWidget;

namespace testtools {

enum class ButtonText {
  OneLine,  // a push button's caption is one line
  Wraps,    // a push button breaks its caption into lines at blanks
};

// One line per caption that does not fit: "name: 'text' needs N px, has M px".
QStringList cutCaptions(const QWidget* window, ButtonText buttons = ButtonText::OneLine);

}  // namespace testtools
