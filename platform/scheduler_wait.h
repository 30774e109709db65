#pragma once
// The window's side of a conversation with the print scheduler, which runs on a thread of its
// own: the window keeps painting, says what is going on and takes no input meanwhile, and the
// operator hears of a scheduler gone silent within about a second of the bound, whatever
// libcups is doing at the time. How silence is seen, phase by phase, is in waiting_on_cups.md.
//
// A wait is a state of the whole program, not of one window. While it lasts, a close of any of
// the program's windows (by the window manager, by a window's own handler) and the program's
// quit are refused, as Qt itself refuses the window manager's close to a window under a modal
// one: the window stays open, nothing the waiting code reads is deleted, and the program goes
// on. Closed or quit again once the wait is over, it closes or ends. A question the
// conversation asks (a password) is answered on top of the wait, and the time spent on it is
// not counted. Every wait has a deadline on the clock, counted from the conversation's own
// time stamps, not from the window's looks: a window that stalls charges nothing to a question.

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

#include <sys/types.h>

namespace scheduler {

// Whether the peer has been silent at `now` (ms): a whole bound has gone since `signAt`, the
// last time it was seen to send or take something, or the question began.
bool silentFor(qint64 now, qint64 signAt, qint64 boundMs);

// One connection to the scheduler as the window sees it, from the socket libcups uses: a
// descriptor of the window's own, so that it never acts on a number libcups may have closed
// and given to something else. A new connection starts with nothing written, queued or taken.
class Socket {
 public:
  explicit Socket(int libcupsFd);
  ~Socket();
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  // Whether libcups's descriptor names this socket.
  bool is(int libcupsFd) const;
  // Whether the kernel counts what the peer sent and took (TCP, where it gives both counts).
  bool counted() const { return counted_; }
  // Whether the peer sent or took anything since the last look: where the kernel counts, its
  // counts of bytes received from it and acknowledged by it, whoever read them; elsewhere what
  // of ours it still has to read going down, or more of a document going into it.
  bool look();
  // Shuts it down: libcups is woken from whatever wait it is in. Where a document on it may not
  // have got across whole, the connection is reset when closed, so that nothing more of it
  // reaches the scheduler, now or later.
  void cut();
  // The window's descriptor goes: libcups is done with the socket.
  void release();

  // A document goes out on this connection: its size, how much of it went into the socket (what
  // libcups still buffers left out); its end went too.
  std::atomic<bool> document{false};
  std::atomic<qint64> documentSize{0};
  std::atomic<qint64> documentInSocket{0};
  std::atomic<bool> documentWritten{false};
  // The whole document went and the scheduler may have it whole: on a local socket once
  // written (what is written there is the scheduler's to read), on a network one once the
  // socket was seen empty (until then its end is still on this side, and the job cannot print
  // unless it gets across).
  bool mayHaveWhole() const { return mayHaveWhole_; }
  // What it still has to get across.
  qint64 held();

 private:
  qint64 heldLocked();
  // What the kernel counts of the peer on TCP: bytes received from it and acknowledged by it;
  // none (-1) where it gives no such counts.
  qint64 peerCountLocked() const;

  mutable std::mutex mutex_;
  int fd_ = -1;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  bool network_ = false;
  bool counted_ = false;
  qint64 lastCount_ = -1;
  qint64 lastInSocket_ = 0;
  std::atomic<bool> mayHaveWhole_{false};
};

// What the window's thread and a conversation's thread share.
struct Watch {
  Watch();
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;
  // Milliseconds since the conversation began.
  qint64 now() const { return clock.elapsed(); }

  // The conversation's thread tells which socket libcups uses now (-1: it is done with it);
  // a different one is a new connection.
  void watchSocket(int libcupsFd);
  // The socket watched last: its document's state stays once libcups is done with it.
  std::shared_ptr<Socket> socket() const;

  // A question begins, with this bound of silence: its silence counts from here, through the
  // server's name looked up and the connection made, until one is watched (watchSocket).
  void newQuestion(qint64 boundMs);
  // Something of the peer's came to be read (its bytes, or its end of the connection).
  void peerSent();
  // libcups reads an answer's head, from the call's start to its end;
  // its return is a sign of the peer, whose bytes it read.
  class LibcupsReads {
   public:
    explicit LibcupsReads(Watch& watch);
    ~LibcupsReads();
    LibcupsReads(const LibcupsReads&) = delete;
    LibcupsReads& operator=(const LibcupsReads&) = delete;

   private:
    Watch& watch_;
  };
  // The bound of silence of the question now asked.
  qint64 bound() const;
  // The window looks (at each of its looks): whether the peer sent or took something, and
  // whether a document written whole has left this side.
  void look();
  // Whether nothing of the peer was seen for the bound (silentFor, from what was seen); never
  // while the operator is being asked something.
  bool quiet() const;
  // Whether the window gives up for silence: quiet, except while libcups reads an answer on a
  // connection whose received bytes the kernel does not count, which only libcups sees; its own
  // wait says that silence (keepsWaiting).
  bool silent() const;
  // Whether a wait of the conversation's (libcups's after a bound, the program's own for an
  // answer at each look) waits on; it looks at the connection itself, whatever the window does.
  // A silence it finds ends that request's wait: the question then sends nothing more, and
  // cuts a document not sent whole itself.
  bool keepsWaiting();

  // Time that counts for no deadline, on the conversation's clock: the operator answering a
  // question, while an `Uncounted` lives; a document going out in a wait the operator may stop,
  // from its start until it has left this side whole (the socket seen empty after its end) or
  // its sending ended, whichever is first.
  class Uncounted {
   public:
    explicit Uncounted(Watch& watch);
    ~Uncounted();
    Uncounted(const Uncounted&) = delete;
    Uncounted& operator=(const Uncounted&) = delete;

   private:
    Watch& watch_;
  };
  // Whether the operator is being asked something (an `Uncounted` lives).
  bool asking() const;
  void documentGoesOut();
  void documentWentOut();
  // The conversation's time that counts towards its deadline.
  qint64 counted() const;

  QElapsedTimer clock;
  std::atomic<bool> finished{false};
  // The wait was given up (a silence the window or a wait of the conversation's found, the
  // deadline, Cancelar, the program ending): nothing more is to be sent, and whatever the
  // conversation still learns is only for tidying up.
  std::atomic<bool> abandoned{false};
  // Set with it, for libcups's connect to stop at (it reads a plain int).
  int connectCancelled = 0;
  // The operator stopped it (window's thread only).
  bool cancelled = false;
  // The conversation ended in a failure nobody expected: its outcome is not known.
  std::atomic<bool> threw{false};
  // A request of the conversation's went out whole.
  std::atomic<bool> sent{false};

  // The job a conversation made, and what the scheduler answered to its document: from that
  // answer on, the job is the scheduler's, and nothing (silence, the deadline, the operator,
  // the program ending) cancels it or calls it failed. Whoever comes second, the window
  // abandoning or the conversation learning the number or the answer, reads both.
  std::mutex jobMutex;
  int job = 0;
  qint64 jobCreatedBy = 0;  // the scheduler's clock at its answer, in seconds; 0: not known
  bool documentAnswered = false;
  bool documentTaken = false;

 private:
  mutable std::mutex mutex_;  // guards what follows
  std::shared_ptr<Socket> socket_;
  int libcupsReads_ = 0;
  qint64 signAt_ = 0;
  qint64 boundMs_ = 0;
  int uncountedDepth_ = 0;
  // In nanoseconds, so that spans of whole milliseconds never add up to more than was spent.
  qint64 uncountedSince_ = 0;
  qint64 uncountedNs_ = 0;
  qint64 documentFrom_ = -1;
  qint64 documentUntil_ = -1;
};

// How the wait is shown: what the window says while it lasts, and whether the operator may
// stop it.
struct WaitText {
  QString label;
  bool cancellable = false;
};

// Runs `conversation` on a thread of its own and waits for it, the window painting meanwhile,
// until it ends or `deadline` of its counted time has gone. True when it finished; false when
// it failed unexpectedly or the window stopped waiting (watch.cancelled tells whether the
// operator did): the conversation then goes on alone until libcups returns, and must not touch
// anything but what it owns and `watch`.
bool runWatched(const std::shared_ptr<Watch>& watch, std::function<void()> conversation,
                const WaitText& text, std::chrono::milliseconds deadline);

// Runs `conversation` on a thread of its own beside the window, which does not wait for it but
// gives it up at a silence or at `deadline` of its counted time, as runWatched does. Called on
// the window's thread, whose events give it up.
void runAside(const std::shared_ptr<Watch>& watch, std::function<void()> conversation,
              std::chrono::milliseconds deadline);

// Runs `call` on the window's thread and waits for it (the calling thread is a
// conversation's), over the wait's own window, which is put aside meanwhile; nothing is
// counted meanwhile. Called directly where there is no window. Not run at all once the window
// stopped waiting.
void onWindowThread(Watch& watch, const std::function<void()>& call);

// Whether a wait on the scheduler is going on now (window's thread).
bool waiting();

// Waits until every conversation the window stopped waiting for has ended, for at most
// `limit`; whether they all had. For tests, whose next case must start clean.
bool waitForLeftConversations(std::chrono::milliseconds limit);

// At the program's end: every conversation still running is abandoned (its connection shut
// down) and joined, for at most `limit` together; whether all were. Where one was not, the
// caller must end the process without destroying anything static.
bool endConversations(std::chrono::milliseconds limit);

// The program's end once its event loop returned `code`: its conversations are ended as above
// within two seconds, and `code` returned for main to return; where one cannot be, the process
// ends here with `code`, nothing static destroyed under it.
int endOfProgram(int code);

}  // namespace scheduler
