#include "scheduler_wait.h"

#include "messages.h"
#include "print_scheduler.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <condition_variable>
#include <cstdio>
#include <exception>
#include <limits>
#include <thread>

#include <sys/socket.h>

namespace scheduler {

namespace {

// How often the window looks at a conversation.
constexpr std::chrono::milliseconds kTick{50};
// A wait shorter than this shows no window of its own.
constexpr qint64 kShowAfterMs = 400;

// The time this round's questions have spent waiting on the scheduler, on the window's thread.
qint64 roundSpentMs = 0;

// The conversations still running, the ones the window stopped waiting for included.
std::mutex runningMutex;
std::condition_variable runningChanged;
int running = 0;

// Whether the socket is connected to its peer now. A socket libcups closed, or one that is
// still connecting, is not.
bool connected(int fd) {
  sockaddr_storage peer{};
  socklen_t size = sizeof peer;
  return ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) == 0;
}

void abandon(Watch& watch) {
  {
    const std::lock_guard lock(watch.jobMutex);
    watch.abandoned = true;
  }
  // Nothing more is to come over the connection: libcups stops reading a trickle or writing
  // to a slow reader now, not when the peer lets it.
  const std::lock_guard lock(watch.socketMutex);
  if (watch.socket >= 0) ::shutdown(watch.socket, SHUT_RDWR);
}

int socketOf(Watch& watch) {
  const std::lock_guard lock(watch.socketMutex);
  return watch.socket;
}

// Input to the program's windows is dropped, not held for later, while a conversation runs:
// a click made during a wait must not print once more after it. The wait's own window and a
// modal question it asks (a password) still take theirs.
class InputBlocker : public QObject {
 public:
  InputBlocker() { qApp->installEventFilter(this); }
  ~InputBlocker() override { qApp->removeEventFilter(this); }
  InputBlocker(const InputBlocker&) = delete;
  InputBlocker& operator=(const InputBlocker&) = delete;

  void allow(QWidget* window) { allowed_ = window; }

 protected:
  bool eventFilter(QObject* target, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Shortcut:
      case QEvent::ShortcutOverride:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::InputMethod:
      case QEvent::ContextMenu:
        break;
      default:
        return false;
    }
    const auto* widget = qobject_cast<QWidget*>(target);
    if (!widget) return false;  // the platform's windows pass it on to their widgets, seen here
    const QWidget* window = widget->window();
    if (window == allowed_) return false;
    const auto* dialog = qobject_cast<const QDialog*>(window);
    return !(dialog && dialog->isModal() && window == QApplication::activeModalWidget());
  }

 private:
  QWidget* allowed_ = nullptr;
};

QString kilobytes(qint64 bytes) { return QString::number((bytes + 1023) / 1024); }

}  // namespace

bool runWatched(const std::shared_ptr<Watch>& watch, std::function<void()> conversation,
                const WaitText& text) {
  {
    const std::lock_guard lock(runningMutex);
    ++running;
  }
  std::thread([watch, conversation = std::move(conversation)] {
    try {
      conversation();
    } catch (const std::exception& e) {
      watch->threw = true;
      std::fprintf(stderr, "etiquetas: print scheduler conversation: %s\n", e.what());
    } catch (...) {
      watch->threw = true;
      std::fprintf(stderr, "etiquetas: print scheduler conversation: unknown failure\n");
    }
    {
      const std::lock_guard lock(runningMutex);
      watch->finished = true;
      --running;
    }
    runningChanged.notify_all();
    // The window goes on at once, not at its next look.
    if (QCoreApplication* app = QCoreApplication::instance()) {
      QMetaObject::invokeMethod(
          app,
          [watch] {
            std::function<void()> wake;
            {
              const std::lock_guard lock(watch->jobMutex);
              wake = watch->wake;
            }
            if (wake) wake();
          },
          Qt::QueuedConnection);
    }
  }).detach();

  const qint64 bound = answerTime().count();
  const qint64 ceiling = roundTime().count();
  qint64 counted = 0;
  qint64 last = watch->now();
  qint64 unconnectedSince = -1;
  // Whether the window is done waiting: the conversation ended, or is given up.
  const auto done = [&] {
    if (watch->finished) return true;
    const qint64 now = watch->now();
    const qint64 step = now - last;
    last = now;
    if (watch->asking) {
      unconnectedSince = -1;
      return false;
    }
    if (!watch->flowing) counted += step;
    bool giveUp = watch->silent || roundSpentMs + counted >= ceiling;
    // What libcups does not count itself: making a connection, at first or again.
    const qint64 connecting = watch->connectingSince;
    if (connecting >= 0 && now - connecting >= bound) giveUp = true;
    const int fd = socketOf(*watch);
    if (connecting < 0 && fd >= 0 && !connected(fd)) {
      if (unconnectedSince < 0) unconnectedSince = now;
      if (now - unconnectedSince >= bound) giveUp = true;
    } else {
      unconnectedSince = -1;
    }
    if (giveUp) abandon(*watch);
    return giveUp;
  };

  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app || QThread::currentThread() != app->thread()) {
    // No window: a conversation may still ask this thread something through its events.
    QCoreApplication* core = QCoreApplication::instance();
    const bool events = core && QThread::currentThread() == core->thread();
    for (;;) {
      {
        std::unique_lock lock(runningMutex);
        if (done()) break;
        runningChanged.wait_for(lock, kTick);
      }
      if (events) QCoreApplication::processEvents();
    }
  } else {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    InputBlocker blocker;
    QEventLoop loop;
    bool cancellable = text.cancellable;
    // Made only once the wait has lasted: most answers come before anything would show.
    std::unique_ptr<QProgressDialog> dialog;
    const auto show = [&] {
      dialog = std::make_unique<QProgressDialog>(text.label, QStringLiteral("Cancelar"), 0, 0);
      dialog->setWindowTitle(kDefaultMessageTitle);
      dialog->setWindowModality(Qt::ApplicationModal);
      dialog->setAutoClose(false);
      dialog->setAutoReset(false);
      // Shown here, not by the dialog's own timer.
      dialog->setMinimumDuration(std::numeric_limits<int>::max());
      if (!cancellable) dialog->setCancelButton(nullptr);
      blocker.allow(dialog.get());
      QObject::connect(dialog.get(), &QProgressDialog::canceled, &loop, [&] {
        if (!cancellable || watch->finished) return;
        watch->cancelled = true;
        abandon(*watch);
        loop.quit();
      });
      dialog->show();
    };
    QTimer tick;
    tick.setInterval(kTick);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
      if (done()) {
        loop.quit();
        return;
      }
      if (!dialog) {
        if (watch->now() < kShowAfterMs) return;
        show();
      }
      if (cancellable && watch->documentWritten) {
        // The whole document went: the job is the scheduler's now.
        cancellable = false;
        dialog->setCancelButton(nullptr);
        dialog->setLabelText(
            QStringLiteral("Aguardando a resposta do serviço de impressão (CUPS)…"));
      } else if (const qint64 total = watch->bytesTotal; total > 0 && !watch->documentWritten) {
        dialog->setMaximum(100);
        dialog->setValue(static_cast<int>(100 * watch->bytesSent / total));
        dialog->setLabelText(text.label + QStringLiteral("\n%1 de %2 KB enviados")
                                              .arg(kilobytes(watch->bytesSent), kilobytes(total)));
      }
    });
    tick.start();
    {
      const std::lock_guard lock(watch->jobMutex);
      watch->wake = [&] {
        if (done()) loop.quit();
      };
    }
    if (!watch->finished) loop.exec();
    {
      const std::lock_guard lock(watch->jobMutex);
      watch->wake = nullptr;
    }
    QApplication::restoreOverrideCursor();
  }
  roundSpentMs += counted;
  // A conversation that failed unexpectedly is never taken for one that went well.
  return watch->finished && !watch->abandoned && !watch->threw;
}

void onWindowThread(Watch& watch, const std::function<void()>& call) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread()) {
    call();
    return;
  }
  watch.asking = true;
  QMetaObject::invokeMethod(app, call, Qt::BlockingQueuedConnection);
  watch.asking = false;
}

void newRound() { roundSpentMs = 0; }

bool waitForLeftConversations(std::chrono::milliseconds limit) {
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    {
      std::unique_lock lock(runningMutex);
      if (running == 0) return true;
      runningChanged.wait_for(lock, kTick);
      if (running == 0) return true;
    }
    if (clock.elapsed() >= limit.count()) return false;
    // A conversation may be asking the window's thread something.
    QCoreApplication::processEvents();
  }
}

}  // namespace scheduler
