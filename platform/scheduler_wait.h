#pragma once
// The window's side of a conversation with the print scheduler, which runs on a thread of its
// own: the window keeps painting, says what is going on and takes no input meanwhile, and the
// operator hears of a scheduler gone silent within about a second of the bound, whatever
// libcups is doing at the time.
//
// libcups counts the silence of every wait on the conversation's connection itself (its
// per-wait timeout, set to the bound); the conversation notes here when that count ran out.
// What libcups does not count (a name lookup, a connection it makes again inside a request
// with its own half-minute bound) is counted here from the socket: not connected for the
// bound is silence. The questions of one click together have a ceiling, which a document
// still flowing to the scheduler does not spend.

#include <QElapsedTimer>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

namespace scheduler {

// What the window's thread and a conversation's thread share.
struct Watch {
  Watch() { clock.start(); }
  // Milliseconds since the conversation began.
  qint64 now() const { return clock.elapsed(); }

  QElapsedTimer clock;
  std::atomic<bool> finished{false};
  // A wait on the connection went silent for the bound: libcups's own count ran out.
  std::atomic<bool> silent{false};
  // The window stopped waiting (silence, the ceiling, Cancelar): nothing more is to be sent,
  // and whatever the conversation still learns is only for tidying up.
  std::atomic<bool> abandoned{false};
  std::atomic<bool> cancelled{false};
  // The conversation ended in a failure nobody expected: its outcome is not known.
  std::atomic<bool> threw{false};
  // The connection's socket while one is made; -1 otherwise. Changed, and shut down when the
  // window stops waiting, under socketMutex: libcups is then woken from whatever wait it is
  // in, and a socket it has closed is never touched.
  std::mutex socketMutex;
  int socket = -1;
  // Since when a new connection is being made (name lookup, connect, encryption); -1 when none.
  std::atomic<qint64> connectingSince{-1};
  // A document is flowing to the scheduler (or draining from the connection), or a job is
  // being cancelled: the ceiling does not count it, its silence does.
  std::atomic<bool> flowing{false};
  // The operator is being asked something (a password): nothing is counted.
  std::atomic<bool> asking{false};
  std::atomic<qint64> bytesSent{0};
  std::atomic<qint64> bytesTotal{0};
  // The whole document went: from here on the job is the scheduler's, and Cancelar is gone.
  std::atomic<bool> documentWritten{false};

  // Called on the window's thread once the conversation has finished, while the window
  // waits for it; set and cleared there, under jobMutex.
  std::function<void()> wake;

  // The job a conversation made. Whoever comes second, the window abandoning or the
  // conversation learning the number, knows the job must be cancelled.
  std::mutex jobMutex;
  int job = 0;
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
// conversation's); nothing is counted meanwhile. Called directly where there is no window.
void onWindowThread(Watch& watch, const std::function<void()>& call);

// A new round of questions: the ceiling starts anew (a click's read of the printers).
void newRound();

// Waits until every conversation the window stopped waiting for has ended, for at most
// `limit`; whether they all had. For tests, whose next case must start clean.
bool waitForLeftConversations(std::chrono::milliseconds limit);

}  // namespace scheduler
