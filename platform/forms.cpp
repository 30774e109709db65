#include "forms.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QHash>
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

FocusEvents::FocusEvents(QWidget* widget, std::function<void()> gotFocus,
                         std::function<void()> lostFocus)
    : QObject(widget), got_(std::move(gotFocus)), lost_(std::move(lostFocus)) {}

void FocusEvents::watch(QWidget* widget, std::function<void()> gotFocus,
                        std::function<void()> lostFocus) {
  widget->installEventFilter(new FocusEvents(widget, std::move(gotFocus), std::move(lostFocus)));
}

bool FocusEvents::eventFilter(QObject*, QEvent* event) {
  if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut) return false;
  const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
  if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
  // A list's popup takes the focus with an ordinary reason when it opens.
  if (event->type() == QEvent::FocusOut && QApplication::activePopupWidget()) return false;
  const auto& handler = event->type() == QEvent::FocusIn ? got_ : lost_;
  if (handler) {
    try {
      handler();
    } catch (const std::exception&) {
      // An event handler never lets a failure out into the event loop.
    }
  }
  return false;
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
  try {
    keyDown_(static_cast<QKeyEvent*>(event));
  } catch (const std::exception&) {
  }
  return false;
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
