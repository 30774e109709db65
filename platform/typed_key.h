#pragma once
// The character code a key press types, as the window system's key-press event gave it.

class QKeyEvent;

// The character code of a key press, or 0 for a key that types none (arrows, Delete, Home, a
// lone modifier). Backspace is 8, Enter 13, Escape 27; Ctrl with a letter gives its control
// code (Ctrl+C 3, Ctrl+V 22), whatever text the platform put in the event.
int typedCharacterCode(const QKeyEvent* event);
