/*
 * Builds the program's widgets at fixed places given in twips. Each maker creates a child of the
 * given parent, names it when a name is given, sets its geometry through place and returns it.
 * twips turns twip rectangles into pixels through units, and fixedWindow and smallWindow fix a
 * window's title and size. Two private subclasses add behaviour: a button that wraps its caption,
 * and a list that runs a callback before it opens.
 */
#include "controls.h"

#include "forms.h"
#include "unhandled.h"
#include "units.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QWidget>

namespace controls {
namespace {

template <class W>
W* place(W* w, const QString& name, const QRect& where) {
  // An empty name leaves the widget's object name as it was.
  if (!name.isEmpty()) w->setObjectName(name);
  w->setGeometry(where);
  return w;
}

// A button whose caption wraps onto a second line when it is wider than the button.
class WrappingButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  // The button's frame is drawn with its caption cleared, then the caption is drawn on its own,
  // word-wrapped inside a margin of 4 pixels at the sides and 2 at top and bottom, so the style
  // never draws it on one line.
  void paintEvent(QPaintEvent*) override {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    p.drawControl(QStyle::CE_PushButton, option);
    p.drawText(rect().adjusted(4, 2, -4, -2),
               Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, text());
  }
};

}  // namespace

QRect twips(int left, int top, int width, int height) {
  return QRect(units::twipsToPixels(left), units::twipsToPixels(top), units::twipsToPixels(width),
               units::twipsToPixels(height));
}

QRect twips(const QRect& r) { return twips(r.x(), r.y(), r.width(), r.height()); }

QFont font(const QString& family, double points, bool bold) {
  QFont f(family);
  // Points become pixels at 96 per inch, rounded to the nearest: 9 points give 9 * 96 / 72 = 12
  // pixels; 8 points give 10.67 + 0.5, so 11.
  f.setPixelSize(static_cast<int>(points * 96 / 72 + 0.5));
  f.setBold(bold);
  return f;
}

void fixedWindow(QWidget* window, const QString& title, int widthTwips, int heightTwips) {
  // A dialog with only a title and a close button: the window offers no minimise or maximise
  // button.
  window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint);
  window->setWindowTitle(title);
  window->setFixedSize(units::twipsToPixels(widthTwips), units::twipsToPixels(heightTwips));
}

void smallWindow(QWidget* window, const QString& title, int widthTwips, int heightTwips) {
  fixedWindow(window, title, widthTwips, heightTwips);
  window->setFont(smallWindowFont());
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, const QRect& where) {
  auto* l = place(new QLabel(text, parent), name, where);
  const QFontMetrics metrics(l->font());
  // Wraps only when the text is wider than the box and the box has room for two lines: with
  // 15-pixel lines, a 120-pixel caption in a box 100 wide and 30 high wraps, but in a box 20 high
  // it does not.
  if (metrics.horizontalAdvance(text) > where.width() && where.height() >= 2 * metrics.height())
    l->setWordWrap(true);
  return l;
}

QLineEdit* textBox(QWidget* parent, const QString& name, const QRect& where) {
  return place(new QLineEdit(parent), name, where);
}

QComboBox* list(QWidget* parent, const QString& name, const QRect& where) {
  return place(new QComboBox(parent), name, where);
}

namespace {

class OpeningList : public QComboBox {
 public:
  OpeningList(QWidget* parent, std::function<void()> beforeOpen)
      : QComboBox(parent), beforeOpen_(std::move(beforeOpen)) {}

  void showPopup() override {
    // The callback runs inside unhandled::guard before the popup is shown, so it can refill the
    // list first.
    if (beforeOpen_) unhandled::guard(beforeOpen_);
    QComboBox::showPopup();
  }

 private:
  std::function<void()> beforeOpen_;
};

}  // namespace

QComboBox* list(QWidget* parent, const QString& name, const QRect& where,
                std::function<void()> beforeOpen) {
  return place(new OpeningList(parent, std::move(beforeOpen)), name, where);
}

QGroupBox* frame(QWidget* parent, const QString& name, const QString& title, const QRect& where) {
  return place(new QGroupBox(title, parent), name, where);
}

QRadioButton* option(QWidget* parent, const QString& name, const QString& text,
                     const QRect& where) {
  return place(new QRadioButton(text, parent), name, where);
}

QLabel* picture(QWidget* parent, const QString& name, const QRect& where) {
  auto* l = place(new QLabel(parent), name, where);
  l->setScaledContents(true);
  return l;
}

QWidget* whiteArea(QWidget* parent, const QString& name, const QRect& where) {
  auto* a = place(new QWidget(parent), name, where);
  QPalette p = a->palette();
  p.setColor(QPalette::Window, Qt::white);
  a->setPalette(p);
  a->setAutoFillBackground(true);
  return a;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text, const QRect& where,
                    Caption caption) {
  QPushButton* b =
      caption == Caption::Wraps ? new WrappingButton(text, parent) : new QPushButton(text, parent);
  place(b, name, where);
  // With auto-default off, a button that takes the focus does not become the dialog's default
  // button.
  b->setAutoDefault(false);
  pressOnEnter(b);
  return b;
}

}  // namespace controls
