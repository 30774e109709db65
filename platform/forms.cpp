#include "forms.h"

#include "scheduler_wait.h"
#include "unhandled.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QHash>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace windows {
namespace {

struct Registry {
  QHash<QString, Factory> factories;
  QHash<QString, QPointer<QWidget>> open;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

void registerWindow(const QString& name, Factory factory) {
  registry().factories.insert(name, std::move(factory));
}

QWidget* find(const QString& name) {
  const auto it = registry().open.constFind(name);
  return it == registry().open.constEnd() ? nullptr : it->data();
}

bool isOpen(const QString& name) { return find(name) != nullptr; }

QWidget* show(const QString& name) {
  QWidget* w = find(name);
  if (!w) {
    const auto it = registry().factories.constFind(name);
    if (it == registry().factories.constEnd()) return nullptr;
    w = (*it)();
    if (!w) return nullptr;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setObjectName(name);
    registry().open.insert(name, w);
  }
  w->show();
  w->raise();
  w->activateWindow();
  return w;
}

void close(const QString& name) {
  // Refused during a wait on the print scheduler, as every close is: the waiting code may
  // still read the window.
  if (scheduler::waiting()) return;
  QWidget* w = find(name);
  registry().open.remove(name);
  if (!w) return;
  w->close();
  // A window that refused to close is unloaded all the same.
  if (!w->testAttribute(Qt::WA_DeleteOnClose) || w->isVisible()) delete w;
}

void reset() {
  const auto names = registry().open.keys();
  for (const QString& name : names) close(name);
  registry().factories.clear();
}

}  // namespace windows

namespace {

// Counts each window's activations since it was last shown, in a property of the window, so
// the focus that a window's first activation brings counts as the focus arriving.
const char* const kActivations = "etiquetas_activations";

class ActivationCounter : public QObject {
 public:
  static void install() {
    static QPointer<ActivationCounter> counter;
    if (counter || !qApp) return;
    counter = new ActivationCounter;
    counter->setParent(qApp);
    qApp->installEventFilter(counter);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::WindowActivate && type != QEvent::Show && type != QEvent::Hide)
      return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !w->isWindow()) return false;
    if (type == QEvent::WindowActivate) {
      w->setProperty(kActivations, w->property(kActivations).toInt() + 1);
    } else if (!event->spontaneous()) {
      // Shown or hidden by the program (not minimised or restored): it opens afresh.
      w->setProperty(kActivations, 0);
    }
    return false;
  }
};

}  // namespace

FocusEvents::FocusEvents(QWidget* widget, std::function<void()> gotFocus,
                         std::function<void()> lostFocus)
    : QObject(widget), got_(std::move(gotFocus)), lost_(std::move(lostFocus)) {}

void FocusEvents::watch(QWidget* widget, std::function<void()> gotFocus,
                        std::function<void()> lostFocus) {
  ActivationCounter::install();
  widget->installEventFilter(new FocusEvents(widget, std::move(gotFocus), std::move(lostFocus)));
}

bool FocusEvents::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut) return false;
  const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
  if (reason == Qt::PopupFocusReason) return false;
  if (reason == Qt::ActiveWindowFocusReason) {
    // Only the focus that a window opening brings is a real arrival: the control given the
    // focus when the window opened gets it as the operator's focus would arrive. Focus that
    // comes and goes as the window loses and regains activation does not count.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::FocusOut || !widget ||
        widget->window()->property(kActivations).toInt() != 1)
      return false;
  }
  // A list's popup takes the focus with an ordinary reason when it opens.
  if (event->type() == QEvent::FocusOut && QApplication::activePopupWidget()) return false;
  const auto& handler = event->type() == QEvent::FocusIn ? got_ : lost_;
  if (handler) unhandled::guard(handler);
  return false;
}

namespace {

class EventHandler : public QObject {
 public:
  EventHandler(QObject* target, QEvent::Type type, std::function<bool(QEvent*)> handler)
      : QObject(target), type_(type), handler_(std::move(handler)) {
    target->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != type_) return false;
    bool stops = false;
    unhandled::guard([&] { stops = handler_(event); });
    return stops;
  }

 private:
  QEvent::Type type_;
  std::function<bool(QEvent*)> handler_;
};

}  // namespace

void onEvent(QObject* target, QEvent::Type type, std::function<bool(QEvent*)> handler) {
  new EventHandler(target, type, std::move(handler));
}

KeyPreview::KeyPreview(QWidget* form, std::function<void(QKeyEvent*)> keyDown)
    : QObject(form), form_(form), keyDown_(std::move(keyDown)) {
  qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview() {
  if (qApp) qApp->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
  if (!enabled_ || event->type() != QEvent::KeyPress || !form_) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  // Only the first delivery, to the focused control; not again as the key travels to parents.
  if (!widget || widget != QApplication::focusWidget() || widget->window() != form_) return false;
  unhandled::guard([&] { keyDown_(static_cast<QKeyEvent*>(event)); });
  return false;
}

namespace {

class EnterPresses : public QObject {
 public:
  explicit EnterPresses(QAbstractButton* button) : QObject(button), button_(button) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !button_) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    if (button_->isEnabled()) button_->click();
    return true;
  }

 private:
  QPointer<QAbstractButton> button_;
};

}  // namespace

QFont smallWindowFont() {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(11);  // 8 points at 96 dots per inch, rounded as the main window's sizes
  return font;
}

namespace {

class CommitsAsKeys : public QObject {
 public:
  explicit CommitsAsKeys(QWidget* box) : QObject(box), box_(box) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::InputMethod || !box_) return false;
    auto* im = static_cast<QInputMethodEvent*>(event);
    if (im->commitString().isEmpty()) return false;
    const QString commit = im->commitString();
    // What is still being composed goes on; the committed text does not.
    QInputMethodEvent rest(im->preeditString(), im->attributes());
    QApplication::sendEvent(box_, &rest);
    for (const QChar ch : commit) {
      if (!box_) break;
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(box_, &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
      if (box_) QApplication::sendEvent(box_, &release);
    }
    return true;
  }

 private:
  QPointer<QWidget> box_;
};

}  // namespace

void commitsAsKeyPresses(QWidget* box) {
  if (box) box->installEventFilter(new CommitsAsKeys(box));
}

void pressOnEnter(QAbstractButton* button) {
  if (button) button->installEventFilter(new EnterPresses(button));
}

void sendTab(bool backwards) {
  // Delivered to whichever control has the focus once the running event has ended.
  QMetaObject::invokeMethod(
      qApp,
      [backwards] {
        QWidget* target = QApplication::focusWidget();
        if (!target) return;
        QKeyEvent key(QEvent::KeyPress, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                      backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::sendEvent(target, &key);
      },
      Qt::QueuedConnection);
}

BusyCursor::BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
BusyCursor::~BusyCursor() { QApplication::restoreOverrideCursor(); }
