#pragma once
// The character code a key press types, as the window system's key-press event gave it, and
// the typed-key rules of the number boxes that take it.

class QKeyEvent;
class QLineEdit;

// The character code of a key press, or 0 for a key that types none (arrows, Delete, Home, a
// lone modifier). Backspace is 8, Enter 13, Escape 27; Ctrl with a letter gives its control
// code (Ctrl+C 3, Ctrl+V 22), whatever text the platform put in the event.
int typedCharacterCode(const QKeyEvent* event);

// The rules of a box that takes a number, such as a margin.
struct NumberBoxRules {
  // The Key Press filter: the character code to keep, the code of the character to type in
  // its place, or 0 to discard the key.
  int (*filter)(int) = nullptr;
  // Runs with the box each time the focus really arrives there (FocusEvents in forms.h).
  void (*gotFocus)(QLineEdit*) = nullptr;
  // Typing stops at this many characters (Backspace still works); 0 for no limit. A longer
  // value that the window puts in shows whole.
  int maxLength = 0;
};

// Makes `box` right-aligned and sends every character typed into it, by a key or by an input
// method's commit, through `rules.filter`. Keys that type no character (Tab and the other
// focus moves, the arrows, Delete) work as usual.
void applyNumberBoxRules(QLineEdit* box, const NumberBoxRules& rules);
