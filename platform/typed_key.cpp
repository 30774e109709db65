/*
 * Maps a key press to the character code that the number-box filters work with, and hooks each
 * number box with an event filter that sends that code through the box's filter before the line
 * edit sees the key. The filter object is a child of the box. It lets a kept key through, swallows
 * a key that is discarded or would overfill the box, and types a replacement character itself.
 */
#include "typed_key.h"

#include "forms.h"
#include "unhandled.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QtGlobal>

int typedCharacterCode(const QKeyEvent* e) {
  // Qt's Key_A to Key_Z are consecutive, so Ctrl+A gives 1 and Ctrl+Z gives 26.
  if ((e->modifiers() & Qt::ControlModifier) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
    return e->key() - Qt::Key_A + 1;
  switch (e->key()) {
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Delete:
      return 0;
    default:
      break;
  }
  const QString t = e->text();
  // A key with no text (an arrow, a lone modifier) or with DEL (127) types nothing.
  if (t.isEmpty() || t.at(0).unicode() == 127) return 0;
  return t.at(0).unicode();
}

namespace {

constexpr int kBackspace = 8;

class NumberBoxKeys : public QObject {
 public:
  NumberBoxKeys(QLineEdit* box, int (*filter)(int), int maxLength)
      : QObject(box), box_(box), filter_(filter), maxLength_(maxLength) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !box_ || !filter_) return false;
    auto* e = static_cast<QKeyEvent*>(event);
    // Tab moves the focus before any character is typed.
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) return false;
    const int code = typedCharacterCode(e);
    if (code == 0) return false;
    const int kept = filter_(code);
    if (kept == 0 || full(kept)) return true;
    // The code came back unchanged, so the line edit types the key itself.
    if (kept == code) return false;
    // The key goes on as the replaced character (a "." typed becomes ",").
    unhandled::guard([&] { box_->insert(QString(QChar(kept))); });
    return true;
  }

 private:
  // Whether a typed character would take the box past its limit.
  bool full(int kept) const {
    if (maxLength_ <= 0 || kept == kBackspace) return false;
    // Selected text will be replaced, so it does not count. With a limit of 4, "12,5" is full;
    // with its "5" selected, 3 < 4 and the key goes in.
    return box_->text().size() - box_->selectedText().size() >= maxLength_;
  }

  QPointer<QLineEdit> box_;
  int (*filter_)(int);
  int maxLength_;
};

}  // namespace

void applyNumberBoxRules(QLineEdit* box, const NumberBoxRules& rules) {
  if (!box) return;
  box->setAlignment(Qt::AlignRight);
  box->installEventFilter(new NumberBoxKeys(box, rules.filter, rules.maxLength));
  commitsAsKeyPresses(box);
  if (rules.gotFocus) {
    QPointer<QLineEdit> target(box);
    // The box is passed through a QPointer, which reads null once the box has been destroyed.
    FocusEvents::watch(box, [target, gotFocus = rules.gotFocus] { gotFocus(target); }, {});
  }
}
