#pragma once
// What the program's windows need of the window system beyond plain Qt widgets: a registry
// of modeless windows, focus events that only fire for real focus moves, the window-wide key
// preview, queued Tab moves and the busy pointer.

#include <QEvent>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QKeyEvent;

// Modeless windows by name. A window is created ("loaded") the first time it is shown,
// brought to the front when shown again, and destroyed ("unloaded") when closed. Windows are
// top-level and without owner, so one can outlive the main window and keeps the program
// running until it closes.
namespace windows {

using Factory = std::function<QWidget*()>;

void registerWindow(const QString& name, Factory factory);
// The open window of that name, or nullptr.
QWidget* find(const QString& name);
bool isOpen(const QString& name);
// Loads the window when it is not open, then shows it and brings it to the front.
QWidget* show(const QString& name);
// Closes and unloads the window; nothing when it is not open. Refused during a wait on the
// print scheduler, as every close is then (scheduler_wait.h).
void close(const QString& name);
// Forgets every factory and closes every window (tests).
void reset();

}  // namespace windows

// Got-focus and lost-focus handlers (run inside unhandled::guard) that run only when the focus
// really moves between controls: a window losing or regaining activation (a message box, another
// program) and a list's popup opening or closing do not count. The focus a window brings when it
// opens (its first activation since it was shown) is a real arrival: the control it lands on gets
// its got-focus handler, as when the operator moves there.
class FocusEvents : public QObject {
 public:
  static void watch(QWidget* widget, std::function<void()> gotFocus,
                    std::function<void()> lostFocus);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  FocusEvents(QWidget* widget, std::function<void()> gotFocus, std::function<void()> lostFocus);
  std::function<void()> got_;
  std::function<void()> lost_;
};

// An event handler of one control: `handler` sees every event of `type` that reaches `target`
// and says whether the event stops there. Like every handler here it runs inside
// unhandled::guard: what it throws is reported and the event goes on.
void onEvent(QObject* target, QEvent::Type type, std::function<bool(QEvent*)> handler);

// The window's key preview: while enabled, every key pressed in a control of `form` is shown
// to the handler first and still reaches the control.
class KeyPreview : public QObject {
 public:
  KeyPreview(QWidget* form, std::function<void(QKeyEvent*)> keyDown);
  ~KeyPreview() override;
  void setEnabled(bool on) { enabled_ = on; }
  bool isEnabled() const { return enabled_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> form_;
  std::function<void(QKeyEvent*)> keyDown_;
  bool enabled_ = true;
};

// Text that an input method commits into the box (dead keys, compose, an on-screen keyboard)
// arrives as key presses, one per character, so the box's key rules see it as typed text. Any
// text the input method is still composing is shown as usual.
void commitsAsKeyPresses(QWidget* box);

// The font of the small windows (printer parameters, calibration, folder picker): Liberation
// Sans at 8 points, sized in pixels at the 96 dots per inch that their twip geometry assumes,
// so every caption keeps its width whatever the screen's density.
QFont smallWindowFont();

// Enter on the focused button presses it, as Space does; the key still reaches the window's
// key preview first.
void pressOnEnter(QAbstractButton* button);

// Queues a Tab (or Shift+Tab) keystroke to the focused control: the focus moves along the
// tab order once the running event has ended.
void sendTab(bool backwards = false);

// Shows the busy pointer for its lifetime.
class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// Whether a control is set to be shown, whatever its window is doing: a hidden window's
// controls keep their own flag, so offscreen runs take the same branches as an operator's.
inline bool isShown(const QWidget* w) { return w && !w->isHidden(); }
