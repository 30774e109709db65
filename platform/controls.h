#pragma once
// Building a window's controls as the windows were drawn: each control made on its parent,
// named as the control it is, and placed in twips at the fixed 15 twips per pixel, so a window
// has the same pixel geometry on every screen.

#include <QFont>
#include <QRect>
#include <QString>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace controls {

// A rectangle given in twips (left, top, width, height), in pixels; each value is rounded on
// its own.
QRect twips(int left, int top, int width, int height);
QRect twips(const QRect& inTwips);

// A font of `points` sized in pixels at the 96 dots per inch that the twip geometry assumes,
// so every caption keeps its width whatever the screen's density.
QFont font(const QString& family, double points, bool bold = false);

// A top-level window with a fixed client area, a title and a close box, no minimise or
// maximise box. It is a dialog-like window, never a tool window: a tool window does not
// count as a window of the program, so the program would end under it when the main window
// closes.
void fixedWindow(QWidget* window, const QString& title, int widthTwips, int heightTwips);
// The same with the font of the small windows (smallWindowFont in forms.h), set before any of
// its controls is made.
void smallWindow(QWidget* window, const QString& title, int widthTwips, int heightTwips);

// Controls placed in pixels (from twips above), each named as the control it is; an empty
// name leaves the control unnamed. A control takes its parent's font when it is made: a label
// whose caption is wider than its place with that font breaks the caption into lines at blanks
// where the place is tall enough for them, as the window system's labels do, instead of being
// cut.
QLabel* label(QWidget* parent, const QString& name, const QString& text, const QRect& place);
QLineEdit* textBox(QWidget* parent, const QString& name, const QRect& place);
QComboBox* list(QWidget* parent, const QString& name, const QRect& place);
// A drop-down list that runs `beforeOpen` each time the operator opens it, before it drops
// down: for items that come from the system and are read again when the operator looks.
QComboBox* list(QWidget* parent, const QString& name, const QRect& place,
                std::function<void()> beforeOpen);
QGroupBox* frame(QWidget* parent, const QString& name, const QString& title, const QRect& place);
QRadioButton* option(QWidget* parent, const QString& name, const QString& text, const QRect& place);
// A picture stretched to its box.
QLabel* picture(QWidget* parent, const QString& name, const QRect& place);
// A white area without border.
QWidget* whiteArea(QWidget* parent, const QString& name, const QRect& place);

// How a button shows a caption wider than the button.
enum class Caption {
  OneLine,  // on one line, as the style draws it
  Wraps,    // broken into lines at blanks, centred
};

// A push button that is never a window's default; Enter on it, when it has the focus, presses
// it as Space does.
QPushButton* button(QWidget* parent, const QString& name, const QString& text, const QRect& place,
                    Caption caption = Caption::OneLine);

}  // namespace controls
