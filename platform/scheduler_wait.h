#pragma once
// The window's side of a conversation with the print scheduler, which runs on a thread of its
// own: the window keeps painting, says what is going on and takes no input meanwhile, and the
// operator hears of a scheduler gone silent within about a second of the bound, whatever
// libcups is doing at the time.
//
// A wait is a state of the whole program, not of one window: while it lasts no window closes,
// nothing the waiting code may still read is deleted and the program does not end. A close or a
// quit asked for meanwhile (by the window manager, a window's own handler, the last window
// closing) is held and carried out once the wait is over. A question the conversation asks (a
// password) is answered on top of the wait, and the time spent on it is not counted.
//
// libcups counts the silence of every wait on the conversation's connection itself (its
// per-wait timeout, set to the bound); the conversation notes here when that count ran out.
// What libcups does not count (a name lookup, a connection it makes again inside a request
// with its own half-minute bound) is counted here: a connection being made, or one libcups has
// let go of without a new one being known, for the bound is silence. The questions of one click
// together have a ceiling, which a document still flowing to the scheduler does not spend.

#include <QElapsedTimer>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

#include <sys/types.h>

namespace scheduler {

// What the window's thread and a conversation's thread share.
struct Watch {
  Watch() { clock.start(); }
  ~Watch();
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;
  // Milliseconds since the conversation began.
  qint64 now() const { return clock.elapsed(); }

  // The conversation's thread tells which socket libcups uses now (-1: none). The window keeps a
  // descriptor of that socket of its own, so that it never acts on a number libcups may have
  // closed and given to something else: it measures what the peer took through it, and shuts
  // the connection down through it when it stops waiting.
  void watchSocket(int libcupsFd);
  // Whether libcups has let go of the socket watched (closed it, to connect again inside a
  // request) while no new one is known; false when none is watched.
  bool socketLetGo() const;
  // Bytes written into the watched socket that the peer has not taken yet; 0 when none.
  qint64 queuedInSocket() const;
  // Shuts the watched connection down: libcups is woken from whatever wait it is in. Where the
  // end of a document is still on this side of a network connection, the connection is to be
  // reset when closed, so that the rest never reaches the scheduler later.
  void shutdownSocket();
  // Looks at what the watched socket still has to get across (the waiting side, at each of its
  // looks): when it holds less than at the last look, the peer took some, and lastTakenAt says
  // when. Returns what it holds.
  qint64 sample();

  QElapsedTimer clock;
  std::atomic<bool> finished{false};
  // A wait on the connection went silent for the bound: libcups's own count ran out.
  std::atomic<bool> silent{false};
  // The window stopped waiting (silence, the ceiling, Cancelar, the program ending): nothing
  // more is to be sent, and whatever the conversation still learns is only for tidying up.
  std::atomic<bool> abandoned{false};
  std::atomic<bool> cancelled{false};
  // The conversation ended in a failure nobody expected: its outcome is not known.
  std::atomic<bool> threw{false};
  // Since when a new connection is being made (name lookup, connect, encryption); -1 when none.
  std::atomic<qint64> connectingSince{-1};
  // A document is flowing to the scheduler (or draining from the connection), or a job is
  // being cancelled: the ceiling does not count it, its silence does.
  std::atomic<bool> flowing{false};
  // The operator is being asked something (a password): nothing is counted.
  std::atomic<bool> asking{false};
  // The document's size, and how much of it went into the connection's socket as the
  // conversation last knew (what libcups still buffers left out).
  std::atomic<qint64> bytesTotal{0};
  std::atomic<qint64> bytesInSocket{0};
  // The whole document went, its end included: the scheduler may have it whole from here on.
  std::atomic<bool> documentWritten{false};
  // The whole document went into the connection and the scheduler may have it whole: on a local
  // socket once written (what is written there is the scheduler's to read), on a network one
  // once the socket was seen empty (until then its end is still on this side, and the job
  // cannot print unless it gets across).
  std::atomic<bool> mayHaveWhole{false};
  // When the peer last took bytes from the watched connection (now()); -1 when it has not on
  // this connection.
  std::atomic<qint64> lastTakenAt{-1};
  // The scheduler answered the document: from here on the job is the scheduler's, and nothing
  // (silence, the ceiling, the operator, the program ending) cancels it or calls it failed.
  std::atomic<bool> documentAnswered{false};
  // The scheduler answered that it has the document: the print went as asked.
  std::atomic<bool> documentTaken{false};

  // The job a conversation made. Whoever comes second, the window abandoning or the
  // conversation learning the number, knows the job must be cancelled.
  std::mutex jobMutex;
  int job = 0;

 private:
  mutable std::mutex socketMutex_;
  int ownSocket_ = -1;  // the window's own descriptor of the watched socket
  ino_t socketInode_ = 0;
  qint64 lastQueued_ = -1;  // what it held at the last look
  bool network_ = false;    // a TCP connection, not a local socket
};

// How the wait is shown: what the window says while it lasts, and whether the operator may
// stop it.
struct WaitText {
  QString label;
  bool cancellable = false;
};

// Runs `conversation` on a thread of its own and waits for it, the window painting meanwhile.
// True when it finished; false when it failed unexpectedly or the window stopped waiting
// (watch.cancelled tells whether the operator did): the conversation then goes on alone until
// libcups returns, and must not touch anything but what it owns and `watch`.
bool runWatched(const std::shared_ptr<Watch>& watch, std::function<void()> conversation,
                const WaitText& text);

// Runs `call` on the window's thread and waits for it (the calling thread is a
// conversation's), over the wait's own window, which is put aside meanwhile; nothing is
// counted meanwhile. Called directly where there is no window. Not run at all once the window
// stopped waiting.
void onWindowThread(Watch& watch, const std::function<void()>& call);

// A new round of questions: the ceiling starts anew (a click's read of the printers).
void newRound();

// Whether a wait on the scheduler is going on now (window's thread).
bool waiting();
// Runs `action` now when no wait is going on; otherwise once the wait is over, back in the
// event loop (window's thread). What closes or deletes a window goes through here.
void whenNotWaiting(std::function<void()> action);

// Waits until every conversation the window stopped waiting for has ended, for at most
// `limit`; whether they all had. For tests, whose next case must start clean.
bool waitForLeftConversations(std::chrono::milliseconds limit);

// At the program's end: every conversation still running is abandoned (its connection shut
// down) and joined, for at most `limit` together; whether all were. Where one was not, the
// caller must end the process without destroying anything static.
bool endConversations(std::chrono::milliseconds limit);

}  // namespace scheduler
