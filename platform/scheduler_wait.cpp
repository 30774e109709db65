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

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <list>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace scheduler {

bool silentFor(qint64 now, qint64 signAt, qint64 boundMs) { return now - signAt >= boundMs; }

Socket::Socket(int libcupsFd) {
  // On the conversation's thread, between libcups calls or as libcups made it: the number is
  // libcups's own now.
  struct stat st {};
  if (libcupsFd < 0 || ::fstat(libcupsFd, &st) != 0 || !S_ISSOCK(st.st_mode)) return;
  fd_ = ::fcntl(libcupsFd, F_DUPFD_CLOEXEC, 0);
  if (fd_ < 0) return;
  device_ = st.st_dev;
  inode_ = st.st_ino;
  sockaddr_storage self{};
  socklen_t size = sizeof self;
  network_ = ::getsockname(fd_, reinterpret_cast<sockaddr*>(&self), &size) == 0 &&
             (self.ss_family == AF_INET || self.ss_family == AF_INET6);
  // A kernel whose TCP_INFO has no byte counts is looked at as a local socket is.
  counted_ = network_ && peerCountLocked() >= 0;
  lastCount_ = counted_ ? peerCountLocked() : heldLocked();
}

Socket::~Socket() { release(); }

bool Socket::is(int libcupsFd) const {
  struct stat st {};
  const std::lock_guard lock(mutex_);
  return fd_ >= 0 && libcupsFd >= 0 && ::fstat(libcupsFd, &st) == 0 && S_ISSOCK(st.st_mode) &&
         st.st_dev == device_ && st.st_ino == inode_;
}

qint64 Socket::heldLocked() {
  if (fd_ < 0) return 0;
  int queued = 0;
  const bool known = ::ioctl(fd_, TIOCOUTQ, &queued) == 0;
  // What is written into a local socket is the scheduler's to read, even once it has closed its
  // end; on a network one, only what was seen to leave.
  if (documentWritten && (!network_ || (known && queued == 0))) mayHaveWhole_ = true;
  return known ? queued : 0;
}

qint64 Socket::peerCountLocked() const {
  tcp_info info{};
  socklen_t size = sizeof info;
  if (fd_ < 0 || ::getsockopt(fd_, IPPROTO_TCP, TCP_INFO, &info, &size) != 0) return -1;
  // An older kernel gives a shorter structure, without the counts read here.
  constexpr auto kAcked = offsetof(tcp_info, tcpi_bytes_acked) + sizeof info.tcpi_bytes_acked;
  constexpr auto kReceived =
      offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received;
  if (size < std::max(kAcked, kReceived)) return -1;
  return static_cast<qint64>(info.tcpi_bytes_received + info.tcpi_bytes_acked);
}

bool Socket::look() {
  const std::lock_guard lock(mutex_);
  if (counted_) {
    const qint64 count = peerCountLocked();
    const bool sign = count != lastCount_;
    lastCount_ = count;
    heldLocked();
    return sign;
  }
  // What the peer reads of a local socket is freed a whole write at a time, and a writer kept
  // waiting for room fills at once what was freed: either shows the peer took something. Only
  // the first writes of a document, into an empty socket, need nobody.
  const qint64 held = heldLocked();
  const qint64 inSocket = documentInSocket;
  const bool took = held < lastCount_ || inSocket > lastInSocket_;
  lastCount_ = held;
  lastInSocket_ = inSocket;
  return took;
}

qint64 Socket::held() {
  const std::lock_guard lock(mutex_);
  return heldLocked();
}

void Socket::cut() {
  const std::lock_guard lock(mutex_);
  if (fd_ < 0) return;
  heldLocked();
  if (document && !mayHaveWhole_) {
    // What is still on this side never gets across: the connection is reset when closed,
    // which libcups does as soon as the shut-down wakes it.
    const linger reset{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  }
  ::shutdown(fd_, SHUT_RDWR);
}

void Socket::release() {
  const std::lock_guard lock(mutex_);
  // The last descriptor of a socket libcups has closed: the connection ends here.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

Watch::Watch() : boundMs_(answerTime().count()) { clock.start(); }

void Watch::watchSocket(int libcupsFd) {
  {
    const std::lock_guard lock(mutex_);
    if (libcupsFd >= 0 && socket_ && socket_->is(libcupsFd)) return;
  }
  auto fresh = libcupsFd >= 0 ? std::make_shared<Socket>(libcupsFd) : nullptr;
  std::shared_ptr<Socket> old;
  {
    const std::lock_guard lock(mutex_);
    old = socket_;
    // Once libcups is done with the last one, it stays for what it says of its document.
    if (fresh) {
      socket_ = fresh;
      // The peer answered the handshake.
      signAt_ = now();
    }
  }
  if (old && old != fresh) old->release();
  // One made after the window stopped waiting is to carry nothing more.
  if (fresh && abandoned) fresh->cut();
}

std::shared_ptr<Socket> Watch::socket() const {
  const std::lock_guard lock(mutex_);
  return socket_;
}

Watch::Uncounted::Uncounted(Watch& watch) : watch_(watch) {
  const std::lock_guard lock(watch_.mutex_);
  if (watch_.uncountedDepth_++ == 0) watch_.uncountedSince_ = watch_.clock.nsecsElapsed();
}

Watch::Uncounted::~Uncounted() {
  const std::lock_guard lock(watch_.mutex_);
  if (--watch_.uncountedDepth_ != 0) return;
  watch_.uncountedNs_ += watch_.clock.nsecsElapsed() - watch_.uncountedSince_;
  // What the peer did not say meanwhile is no silence of its own.
  watch_.signAt_ = watch_.now();
}

void Watch::newQuestion(qint64 boundMs) {
  std::shared_ptr<Socket> old;
  {
    const std::lock_guard lock(mutex_);
    boundMs_ = boundMs;
    signAt_ = now();
    // The last question's connection says nothing of the next one's.
    old.swap(socket_);
  }
  if (old) old->release();
}

Watch::LibcupsReads::LibcupsReads(Watch& watch) : watch_(watch) {
  const std::lock_guard lock(watch_.mutex_);
  ++watch_.libcupsReads_;
}

Watch::LibcupsReads::~LibcupsReads() {
  const std::lock_guard lock(watch_.mutex_);
  // libcups came back with what it read, the peer's; or failed, which the conversation says.
  if (--watch_.libcupsReads_ == 0) watch_.signAt_ = watch_.now();
}

void Watch::peerSent() {
  // What it took of ours before it sent is seen now: a later look would void libcups's wait.
  look();
  const std::lock_guard lock(mutex_);
  signAt_ = now();
}

qint64 Watch::bound() const {
  const std::lock_guard lock(mutex_);
  return boundMs_;
}

void Watch::look() {
  const qint64 at = now();
  const std::shared_ptr<Socket> watched = socket();
  if (!watched) return;
  if (watched->look()) {
    const std::lock_guard lock(mutex_);
    // A sign the conversation set meanwhile is the later one.
    signAt_ = std::max(signAt_, at);
  }
  if (watched->document && watched->documentWritten && watched->held() == 0) documentWentOut();
}

bool Watch::quiet() const {
  const std::lock_guard lock(mutex_);
  return uncountedDepth_ == 0 && silentFor(now(), signAt_, boundMs_);
}

bool Watch::silent() const {
  {
    const std::lock_guard lock(mutex_);
    if (libcupsReads_ > 0 && socket_ && !socket_->counted()) return false;
  }
  return quiet();
}

bool Watch::asking() const {
  const std::lock_guard lock(mutex_);
  return uncountedDepth_ > 0;
}

void Watch::documentGoesOut() {
  const std::lock_guard lock(mutex_);
  if (documentFrom_ < 0) documentFrom_ = clock.nsecsElapsed();
}

void Watch::documentWentOut() {
  const std::lock_guard lock(mutex_);
  if (documentFrom_ >= 0 && documentUntil_ < 0) documentUntil_ = clock.nsecsElapsed();
}

qint64 Watch::counted() const {
  const std::lock_guard lock(mutex_);
  const qint64 now = clock.nsecsElapsed();
  const qint64 asking = uncountedNs_ + (uncountedDepth_ > 0 ? now - uncountedSince_ : 0);
  const qint64 document =
      documentFrom_ < 0 ? 0 : (documentUntil_ < 0 ? now : documentUntil_) - documentFrom_;
  // Whole milliseconds spent, never one more.
  return (now - asking - document) / 1000000;
}

namespace {

// How often the window looks at a conversation.
constexpr std::chrono::milliseconds kTick{50};
// A wait shorter than this shows no window of its own.
constexpr qint64 kShowAfterMs = 400;

const QString kAwaitingAnswer =
    QStringLiteral("Aguardando a resposta do serviço de impressão (CUPS)…");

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
  std::atomic_ref<int>(watch.connectCancelled).store(1);
  if (const auto socket = watch.socket()) socket->cut();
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
  const std::function<void()>* call = nullptr;  // the conversation's, alive while it waits
  // Not begun, being asked, answered; or dropped by a conversation the window stopped waiting
  // for, and then never asked.
  std::atomic<int> state{kPending};
};
std::mutex questionsMutex;
std::deque<std::shared_ptr<Question>> questions;

// While a conversation runs, input to the program's windows is dropped, not held for later:
// a click made during a wait must not print once more after it. The wait's own window and a
// modal question it asks (a password) still take theirs. A close of any other window, and the
// program's quit, are refused: the waiting code may still read any window.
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
        event->ignore();
        return true;
      }
      case QEvent::Quit:
        return target == QCoreApplication::instance();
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
  // The scheduler answered what could be stopped: nothing may be stopped from here on.
  void endCancellable() {
    delete button_;
    button_ = nullptr;
  }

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

// The window's thread wakes from its wait for events, to look at once.
void wakeWindowThread() {
  QCoreApplication* app = QCoreApplication::instance();
  if (auto* events = app ? QAbstractEventDispatcher::instance(app->thread()) : nullptr)
    events->wakeUp();
}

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
    question->state = kAsked;
  }
}

}  // namespace

bool Watch::keepsWaiting() {
  if (abandoned) return false;
  look();
  return !quiet();
}

bool waiting() { return waitDepth > 0; }

namespace {

// Starts `conversation` on a thread of its own, noted with the others.
void start(const std::shared_ptr<Watch>& watch, std::function<void()> conversation) {
  joinFinished();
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
          std::fprintf(stderr, "etiquetas: print scheduler conversation: unknown failure\n");
        }
        watch->finished = true;
        --conversations().running;
        // The window goes on at once, not at its next look: it finds the conversation finished.
        wakeWindowThread();
      }));
}

// Whether the window is done waiting: the conversation ended, or is given up now for silence
// or at its deadline.
bool waitOver(Watch& watch, std::chrono::milliseconds deadline) {
  if (watch.finished || watch.abandoned) return true;
  watch.look();
  const bool giveUp = watch.silent() || watch.counted() >= deadline.count();
  if (giveUp) abandon(watch);
  return giveUp;
}

}  // namespace

void runAside(const std::shared_ptr<Watch>& watch, std::function<void()> conversation,
              std::chrono::milliseconds deadline) {
  start(watch, std::move(conversation));
  auto* looks = new QTimer(QCoreApplication::instance());
  looks->setInterval(kTick);
  QObject::connect(looks, &QTimer::timeout, [watch, deadline, looks] {
    if (waitOver(*watch, deadline)) looks->deleteLater();
  });
  looks->start();
}

bool runWatched(const std::shared_ptr<Watch>& watch, std::function<void()> conversation,
                const WaitText& text, std::chrono::milliseconds deadline) {
  start(watch, std::move(conversation));
  const auto done = [&] { return waitOver(*watch, deadline); };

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
      if (watch->finished) return;
      {
        const std::lock_guard lock(watch->jobMutex);
        if (watch->documentAnswered) return;
      }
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
      if (watch->asking()) {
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
      {
        const std::lock_guard lock(watch->jobMutex);
        if (watch->documentAnswered) window->endCancellable();
      }
      const auto socket = watch->socket();
      if (!socket || !socket->document) return;
      const qint64 total = socket->documentSize;
      if (total <= 0) return;
      // What the scheduler took: what went into the socket less what the socket still holds.
      taken = std::clamp(socket->documentInSocket - socket->held(), taken, total);
      window->setProgress(static_cast<int>(100 * taken / total));
      window->setLabel(socket->documentWritten && taken >= total
                           ? kAwaitingAnswer
                           : text.label + QStringLiteral("\n%1 de %2 KB enviados")
                                              .arg(kilobytes(taken), kilobytes(total)));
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
  }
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
  // From the conversation's asking to its knowing the answer: whatever the window's thread does
  // meanwhile is charged to nothing.
  const Watch::Uncounted uncounted(watch);
  auto question = std::make_shared<Question>();
  question->call = &call;
  {
    const std::lock_guard lock(questionsMutex);
    questions.push_back(question);
  }
  wakeWindowThread();
  while (question->state != kAsked) {
    int pending = kPending;
    if (watch.abandoned && question->state.compare_exchange_strong(pending, kDropped)) break;
    waitATick();
  }
}

namespace {

// Waits until no conversation runs, for at most `limit`, and joins them all; whether none ran
// then. Where `answering`, the questions they ask the window's thread are answered meanwhile.
bool joinAll(std::chrono::milliseconds limit, bool answering) {
  QElapsedTimer clock;
  clock.start();
  while (conversations().running != 0) {
    if (clock.elapsed() >= limit.count()) return false;
    waitATick();
    if (!answering) continue;
    askQuestions();
    QCoreApplication::processEvents();
  }
  joinFinished();
  return true;
}

}  // namespace

bool waitForLeftConversations(std::chrono::milliseconds limit) { return joinAll(limit, true); }

bool endConversations(std::chrono::milliseconds limit) {
  {
    // A connection one of them makes from here on is shut down as it is made.
    Conversations& all = conversations();
    const std::lock_guard lock(all.mutex);
    for (auto& [watch, thread] : all.threads) {
      if (!watch->finished) abandon(*watch);
    }
  }
  return joinAll(limit, false);
}

int endOfProgram(int code) {
  if (!endConversations(std::chrono::seconds(2))) std::_Exit(code);
  return code;
}

}  // namespace scheduler
