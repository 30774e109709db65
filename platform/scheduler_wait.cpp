#include "scheduler_wait.h"

#include "messages.h"
#include "print_scheduler.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <deque>
#include <exception>
#include <list>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace scheduler {

Watch::~Watch() {
  if (ownSocket_ >= 0) ::close(ownSocket_);
}

void Watch::watchSocket(int libcupsFd) {
  // On the conversation's thread, between libcups calls: the number is libcups's own now.
  int copy = -1;
  ino_t inode = 0;
  if (libcupsFd >= 0) {
    struct stat st {};
    if (::fstat(libcupsFd, &st) == 0) inode = st.st_ino;
    {
      const std::lock_guard lock(socketMutex_);
      if (ownSocket_ >= 0 && inode != 0 && inode == socketInode_) return;  // the same socket
    }
    copy = ::fcntl(libcupsFd, F_DUPFD_CLOEXEC, 0);
  }
  bool network = false;
  if (copy >= 0) {
    sockaddr_storage self{};
    socklen_t size = sizeof self;
    network = ::getsockname(copy, reinterpret_cast<sockaddr*>(&self), &size) == 0 &&
              (self.ss_family == AF_INET || self.ss_family == AF_INET6);
  }
  int old = -1;
  {
    const std::lock_guard lock(socketMutex_);
    old = ownSocket_;
    ownSocket_ = copy;
    socketInode_ = copy >= 0 ? inode : 0;
    network_ = network;
    // A new connection: nothing of it taken yet.
    lastQueued_ = -1;
    lastTakenAt = -1;
    // One made after the window stopped waiting is to carry nothing more.
    if (copy >= 0 && abandoned) ::shutdown(copy, SHUT_RDWR);
  }
  // The last descriptor of a socket libcups has closed: the connection ends here.
  if (old >= 0) ::close(old);
}

bool Watch::socketLetGo() const {
  int own = -1;
  ino_t inode = 0;
  {
    const std::lock_guard lock(socketMutex_);
    own = ownSocket_;
    inode = socketInode_;
  }
  if (own < 0 || inode == 0) return false;
  // libcups holds it while a descriptor other than ours names it.
  DIR* dir = ::opendir("/proc/self/fd");
  if (!dir) return false;
  const std::string wanted = "socket:[" + std::to_string(inode) + "]";
  bool held = false;
  char target[64];
  while (const dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
    if (std::atoi(entry->d_name) == own || std::atoi(entry->d_name) == ::dirfd(dir)) continue;
    const std::string path = std::string("/proc/self/fd/") + entry->d_name;
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
    if (n <= 0) continue;
    target[n] = '\0';
    if (wanted == target) {
      held = true;
      break;
    }
  }
  ::closedir(dir);
  return !held;
}

qint64 Watch::queuedInSocket() const {
  const std::lock_guard lock(socketMutex_);
  int queued = 0;
  if (ownSocket_ < 0 || ::ioctl(ownSocket_, TIOCOUTQ, &queued) != 0) return 0;
  return queued;
}

qint64 Watch::sample() {
  const std::lock_guard lock(socketMutex_);
  int queued = 0;
  if (ownSocket_ < 0 || ::ioctl(ownSocket_, TIOCOUTQ, &queued) != 0) return 0;
  if (lastQueued_ >= 0 && queued < lastQueued_) lastTakenAt = now();
  lastQueued_ = queued;
  if (documentWritten && (queued == 0 || !network_)) mayHaveWhole = true;
  return queued;
}

void Watch::shutdownSocket() {
  sample();
  const std::lock_guard lock(socketMutex_);
  if (ownSocket_ < 0) return;
  if (network_ && documentWritten && !mayHaveWhole) {
    // The end of the document has not got across: reset when closed, so it never does later;
    // libcups, waiting for the answer by then, is woken by the end of reading.
    const linger reset{1, 0};
    ::setsockopt(ownSocket_, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::shutdown(ownSocket_, SHUT_RD);
    return;
  }
  ::shutdown(ownSocket_, SHUT_RDWR);
}

namespace {

// How often the window looks at a conversation.
constexpr std::chrono::milliseconds kTick{50};
// A wait shorter than this shows no window of its own.
constexpr qint64 kShowAfterMs = 400;

const QString kAwaitingAnswer =
    QStringLiteral("Aguardando a resposta do serviço de impressão (CUPS)…");

// The time this round's questions have spent waiting on the scheduler, on the window's thread.
qint64 roundSpentMs = 0;

// Every conversation thread, running or finished and not joined yet. Made once and never
// destroyed: a conversation left running at the program's end never meets a destroyed lock.
struct Conversations {
  std::mutex mutex;  // guards `threads`
  std::list<std::pair<std::shared_ptr<Watch>, std::thread>> threads;
  std::atomic<int> running{0};
};
Conversations& conversations() {
  static auto* all = new Conversations;
  return *all;
}

// Joins the threads whose conversation has ended.
void joinFinished() {
  std::vector<std::thread> done;
  {
    Conversations& all = conversations();
    const std::lock_guard lock(all.mutex);
    for (auto it = all.threads.begin(); it != all.threads.end();) {
      if (it->first->finished) {
        done.push_back(std::move(it->second));
        it = all.threads.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (std::thread& t : done) t.join();
}

void abandon(Watch& watch) {
  {
    const std::lock_guard lock(watch.jobMutex);
    watch.abandoned = true;
  }
  // Nothing more is to come over the connection: libcups stops reading a trickle or writing
  // to a slow reader now, not when the peer lets it.
  watch.shutdownSocket();
}

// The program-wide state of a wait, on the window's thread.
int waitDepth = 0;
// The innermost wait's window, put aside while a question is asked over it.
QPointer<QWidget> waitWindow;
// Questions the conversations ask the window's thread (a password): handed over under a lock
// and asked by the window's side of a wait, never through Qt's own queue of events, which
// hands nothing between threads that ThreadSanitizer can follow.
enum { kPending, kAsking, kAsked, kDropped };
struct Question {
  Watch* watch = nullptr;
  const std::function<void()>* call = nullptr;  // the conversation's, alive while it waits
  // Not begun, being asked, answered; or dropped by a conversation the window stopped waiting
  // for, and then never asked.
  std::atomic<int> state{kPending};
};
std::mutex questionsMutex;
std::deque<std::shared_ptr<Question>> questions;

// What was asked for during a wait, carried out once it is over.
std::vector<std::function<void()>> heldActions;
std::vector<QPointer<QWidget>> heldCloses;
std::vector<QPointer<QObject>> heldDeletes;
bool heldQuit = false;

void carryOutHeld();

// Once the outermost wait is over, back in the event loop: what the waiting code still does
// after the wait (read a window's fields, say) runs first.
void afterWait() {
  if (heldActions.empty() && heldCloses.empty() && heldDeletes.empty() && !heldQuit) return;
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(app, &carryOutHeld, Qt::QueuedConnection);
}

void carryOutHeld() {
  if (waitDepth > 0) return;  // another wait began meanwhile: it carries them out after it
  const auto actions = std::exchange(heldActions, {});
  const auto closes = std::exchange(heldCloses, {});
  const auto deletes = std::exchange(heldDeletes, {});
  const bool quit = std::exchange(heldQuit, false);
  for (const auto& action : actions) action();
  for (const QPointer<QWidget>& w : closes) {
    if (w) w->close();
  }
  for (const QPointer<QObject>& o : deletes) {
    if (o) o->deleteLater();
  }
  // As the quit was asked for: an event to the application, which ends its event loop.
  if (quit) QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
}

// While a conversation runs, input to the program's windows is dropped, not held for later:
// a click made during a wait must not print once more after it. The wait's own window and a
// modal question it asks (a password) still take theirs. Closes, deletions of widgets and the
// program's quit are held until the wait is over: the waiting code may still read any window.
class WaitGuard : public QObject {
 public:
  WaitGuard() { qApp->installEventFilter(this); }
  ~WaitGuard() override { qApp->removeEventFilter(this); }
  WaitGuard(const WaitGuard&) = delete;
  WaitGuard& operator=(const WaitGuard&) = delete;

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
        return !takesInput(target);
      case QEvent::Close: {
        auto* widget = qobject_cast<QWidget*>(target);
        if (!widget || !widget->isWindow() || takesInput(widget)) return false;
        heldCloses.emplace_back(widget);
        event->ignore();
        return true;
      }
      case QEvent::DeferredDelete:
        if (!target->isWidgetType() || target == allowed_) return false;
        heldDeletes.emplace_back(target);
        return true;
      case QEvent::Quit:
        if (target != QCoreApplication::instance()) return false;
        heldQuit = true;
        return true;
      default:
        return false;
    }
  }

 private:
  bool takesInput(QObject* target) const {
    const auto* widget = qobject_cast<QWidget*>(target);
    if (!widget) return true;  // the platform's windows pass it on to their widgets, seen here
    const QWidget* window = widget->window();
    if (window == allowed_) return true;
    const auto* dialog = qobject_cast<const QDialog*>(window);
    return dialog && dialog->isModal() && window == QApplication::activeModalWidget();
  }

  QWidget* allowed_ = nullptr;
};

// The small window a wait shows once it has lasted: what is going on, the document's progress,
// and Cancelar where the operator may stop it. Keys of habit do nothing here: Return and Space
// never stop a print; Escape (and closing the window) stops a wait that may be stopped, and
// nothing else.
class WaitWindow : public QDialog {
 public:
  WaitWindow(const QString& label, bool cancellable, std::function<void()> cancel)
      : cancel_(std::move(cancel)) {
    setWindowTitle(kDefaultMessageTitle);
    setObjectName(QStringLiteral("EsperaDoServicoDeImpressao"));
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    label_ = new QLabel(label, this);
    layout->addWidget(label_);
    bar_ = new QProgressBar(this);
    bar_->setRange(0, 0);
    layout->addWidget(bar_);
    if (cancellable) {
      auto* row = new QHBoxLayout;
      row->addStretch();
      button_ = new QPushButton(QStringLiteral("Cancelar"), this);
      // Not the default button, and never the focus: Return and Space do not press it.
      button_->setAutoDefault(false);
      button_->setDefault(false);
      button_->setFocusPolicy(Qt::NoFocus);
      connect(button_, &QPushButton::clicked, this, [this] { stop(); });
      row->addWidget(button_);
      layout->addLayout(row);
    }
  }

  void setLabel(const QString& text) {
    if (label_->text() != text) label_->setText(text);
  }
  void setProgress(int percent) {
    bar_->setRange(0, 100);
    bar_->setValue(percent);
  }
  int progress() const { return bar_->maximum() > 0 ? bar_->value() : -1; }
  // The scheduler answered what could be stopped: nothing may be stopped from here on.
  void endCancellable() {
    if (!button_) return;
    delete button_;
    button_ = nullptr;
  }
  bool cancellable() const { return button_ != nullptr; }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape) stop();
    event->accept();
  }
  void closeEvent(QCloseEvent* event) override {
    stop();
    event->ignore();
  }
  // Escape reaches QDialog::reject() by other ways too (a shortcut): it hides nothing.
  void reject() override { stop(); }
  void accept() override {}

 private:
  void stop() {
    if (button_) cancel_();
  }

  std::function<void()> cancel_;
  QLabel* label_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QPushButton* button_ = nullptr;
};

QString kilobytes(qint64 bytes) { return QString::number((bytes + 1023) / 1024); }

// Sleeps for a tick. What the waiting side then reads (a conversation's end, an answer) is
// atomic, or under a plain lock: a tick's delay is nothing beside a scheduler's answer.
void waitATick() { std::this_thread::sleep_for(kTick); }

// Asks the questions the conversations handed over, on the window's thread, over the wait's
// window, which is put aside meanwhile.
void askQuestions() {
  for (;;) {
    std::shared_ptr<Question> question;
    {
      const std::lock_guard lock(questionsMutex);
      if (questions.empty()) return;
      question = questions.front();
      questions.pop_front();
    }
    int pending = kPending;
    if (!question->state.compare_exchange_strong(pending, kAsking)) continue;
    if (waitWindow && waitWindow->isVisible()) waitWindow->hide();
    (*question->call)();
    question->watch->asking = false;
    question->state = kAsked;
  }
}

}  // namespace

bool waiting() { return waitDepth > 0; }

void whenNotWaiting(std::function<void()> action) {
  if (waitDepth == 0) {
    action();
    return;
  }
  heldActions.push_back(std::move(action));
}

bool runWatched(const std::shared_ptr<Watch>& watch, std::function<void()> conversation,
                const WaitText& text) {
  joinFinished();
  {
    Conversations& all = conversations();
    const std::lock_guard lock(all.mutex);
    ++all.running;
    all.threads.emplace_back(
        watch, std::thread([watch, conversation = std::move(conversation)] {
          try {
            conversation();
          } catch (const std::exception& e) {
            watch->threw = true;
            std::fprintf(stderr, "etiquetas: print scheduler conversation: %s\n", e.what());
          } catch (...) {
            watch->threw = true;
            std::fprintf(stderr,
                         "etiquetas: print scheduler conversation: unknown "
                         "failure\n");
          }
          Conversations& all = conversations();
          watch->finished = true;
          --all.running;
          // The window goes on at once, not at its next look: its event loop is woken, and
          // finds the conversation finished.
          if (QCoreApplication* app = QCoreApplication::instance()) {
            if (QAbstractEventDispatcher* events =
                    QAbstractEventDispatcher::instance(app->thread()))
              events->wakeUp();
          }
        }));
  }

  const qint64 bound = answerTime().count();
  const qint64 ceiling = roundTime().count();
  qint64 counted = 0;
  qint64 last = watch->now();
  qint64 letGoSince = -1;
  // Whether the window is done waiting: the conversation ended, or is given up.
  const auto done = [&] {
    if (watch->finished) return true;
    if (watch->abandoned) return true;
    watch->sample();
    const qint64 now = watch->now();
    const qint64 step = now - last;
    last = now;
    if (watch->asking) {
      letGoSince = -1;
      return false;
    }
    if (!watch->flowing) counted += step;
    bool giveUp = watch->silent || roundSpentMs + counted >= ceiling;
    // What libcups does not count itself: making a connection, at first or again.
    const qint64 connecting = watch->connectingSince;
    if (connecting >= 0 && now - connecting >= bound) giveUp = true;
    if (connecting < 0 && watch->socketLetGo()) {
      if (letGoSince < 0) letGoSince = now;
      if (now - letGoSince >= bound) giveUp = true;
    } else {
      letGoSince = -1;
    }
    if (giveUp) abandon(*watch);
    return giveUp;
  };

  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app || QThread::currentThread() != app->thread()) {
    // No window: a conversation may still ask this thread something through its events.
    QCoreApplication* core = QCoreApplication::instance();
    const bool events = core && QThread::currentThread() == core->thread();
    while (!done()) {
      waitATick();
      if (events) {
        askQuestions();
        QCoreApplication::processEvents();
      }
    }
  } else {
    ++waitDepth;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    WaitGuard guard;
    bool over = false;
    // Made only once the wait has lasted: most answers come before anything would show.
    std::unique_ptr<WaitWindow> window;
    QPointer<QWidget> outer = waitWindow;
    qint64 taken = 0;
    const auto cancel = [&] {
      if (watch->finished || watch->documentAnswered) return;
      watch->sample();
      watch->cancelled = true;
      abandon(*watch);
      over = true;
    };
    QTimer tick;
    tick.setInterval(kTick);
    QObject::connect(&tick, &QTimer::timeout, [&] {
      if (over) return;
      if (done()) {
        over = true;
        return;
      }
      // A question asked over the wait (a password) has the screen and the keys to itself.
      if (watch->asking) {
        if (window && window->isVisible()) window->hide();
        return;
      }
      if (!window) {
        if (watch->now() < kShowAfterMs) return;
        window = std::make_unique<WaitWindow>(text.label, text.cancellable, cancel);
        guard.allow(window.get());
        waitWindow = window.get();
      }
      if (!window->isVisible()) window->show();
      if (watch->documentAnswered) window->endCancellable();
      const qint64 total = watch->bytesTotal;
      if (total <= 0) return;
      // What the scheduler took: what went into the socket less what the socket still holds.
      taken = std::max(taken, watch->bytesInSocket - watch->queuedInSocket());
      taken = std::min(taken, total);
      window->setProgress(static_cast<int>(100 * taken / total));
      if (watch->documentWritten && taken >= total) {
        window->setLabel(kAwaitingAnswer);
      } else {
        window->setLabel(
            text.label +
            QStringLiteral("\n%1 de %2 KB enviados").arg(kilobytes(taken), kilobytes(total)));
      }
    });
    tick.start();
    // Events are processed here until the wait is over, whatever else asks every event loop
    // to end meanwhile: the wait ends only with the conversation or its giving up.
    while (!over && !watch->finished) {
      askQuestions();
      if (!over && !watch->finished) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    tick.stop();
    window.reset();
    waitWindow = outer;
    QApplication::restoreOverrideCursor();
    --waitDepth;
    if (waitDepth == 0) afterWait();
  }
  roundSpentMs += counted;
  // A conversation that finished is joined before what it found is read: it is then wholly
  // over, whatever it held released.
  if (watch->finished) joinFinished();
  // A conversation that failed unexpectedly is never taken for one that went well.
  return watch->finished && !watch->abandoned && !watch->threw;
}

void onWindowThread(Watch& watch, const std::function<void()>& call) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread()) {
    call();
    return;
  }
  if (watch.abandoned) return;
  auto question = std::make_shared<Question>();
  question->watch = &watch;
  question->call = &call;
  watch.asking = true;
  {
    const std::lock_guard lock(questionsMutex);
    questions.push_back(question);
  }
  if (QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance(app->thread()))
    events->wakeUp();
  while (question->state != kAsked) {
    int pending = kPending;
    if (watch.abandoned && question->state.compare_exchange_strong(pending, kDropped)) break;
    waitATick();
  }
  watch.asking = false;
}

void newRound() { roundSpentMs = 0; }

bool waitForLeftConversations(std::chrono::milliseconds limit) {
  QElapsedTimer clock;
  clock.start();
  Conversations& all = conversations();
  while (all.running != 0) {
    if (clock.elapsed() >= limit.count()) return false;
    waitATick();
    // A conversation may be asking the window's thread something.
    askQuestions();
    QCoreApplication::processEvents();
  }
  joinFinished();
  return true;
}

bool endConversations(std::chrono::milliseconds limit) {
  Conversations& all = conversations();
  QElapsedTimer clock;
  clock.start();
  while (all.running != 0) {
    if (clock.elapsed() >= limit.count()) return false;
    {
      // Again at each look: a connection made meanwhile is shut down too.
      const std::lock_guard lock(all.mutex);
      for (auto& [watch, thread] : all.threads) {
        if (!watch->finished) abandon(*watch);
      }
    }
    waitATick();
  }
  joinFinished();
  return true;
}

}  // namespace scheduler
