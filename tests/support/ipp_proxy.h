#pragma once
// A small proxy of the tests' own between the program and the test scheduler: it passes
// requests and answers through untouched and, when told, makes the scheduler look slow, stuck
// or broken. It can delay every answer, pause inside answers or trickle them, read the
// client's bytes slowly, hold chosen requests (never passed on, never answered), withhold the
// answer of a request it passed on, drop connections, freeze or reset one in the middle of a
// document or let its link go down there, cut an answer in the middle of its head or its body,
// answer every request with an HTTP error of its own or a request it passed on with an error of
// its own, ask for a password at a request's head or once it has it whole, demand encryption as
// a server elsewhere does (an upgrade to TLS passes on to the scheduler, is held, or is taken up
// by the proxy itself, which then demands it again), and stop taking new ones, for a while or
// until told. It notes when it saw each request, when an answer it stopped in its head last
// went on, and when the client left the connection, and counts the client's bytes it read, so a
// test can measure from the request rather than from its own click (a silence, from the last
// the client heard to its leaving), and compare a progress shown with what the peer took.
//
// It listens on a local socket, or on TCP 127.0.0.1 at a port the kernel picks, and always
// reaches the scheduler by its local socket. Requests are told apart by their IPP operation,
// read from the first bytes of each request's body; files fetched with GET pass untouched and
// uncounted. The 100 Continue interim answer is never delayed or paused, as a slow scheduler
// sends it at once. Every setting may be changed from the test's thread while connections run;
// an answer keeps the pacing it started with.

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// OpenSSL's, for the proxy's own TLS.
struct ssl_ctx_st;

namespace testtools {

class IppProxy {
 public:
  // Listens on the local socket `listenPath` and passes every connection on to the
  // scheduler's socket at `upstreamPath`. listening() says whether it could.
  IppProxy(const QString& listenPath, const QString& upstreamPath);
  // Listens on TCP 127.0.0.1 at a port the kernel picks (port()) and passes every connection
  // on to the scheduler's socket at `upstreamPath`. Only this one can make connecting hang
  // (stopAccepting()).
  static std::unique_ptr<IppProxy> onLoopback(const QString& upstreamPath);
  // Stops: every connection is closed and every thread joined.
  ~IppProxy();
  IppProxy(const IppProxy&) = delete;
  IppProxy& operator=(const IppProxy&) = delete;

  bool listening() const { return listen_ >= 0; }
  // The TCP port listened on; -1 on a local socket.
  int port() const { return port_; }
  // What libcups's cupsSetServer() takes to come here: "127.0.0.1:PORT" or the socket's path.
  QString serverName() const;

  // Every answer that starts after this is held back this long first.
  void delayAnswers(std::chrono::milliseconds delay);
  // Every answer waits this long between its head (up to and with the blank line) and its body.
  void pauseAfterHead(std::chrono::milliseconds pause);
  // Every answer waits this long once `afterBytes` bytes of its body (as sent, chunk size lines
  // included) have gone on; a shorter body passes without the pause.
  void pauseInBody(qsizetype afterBytes, std::chrono::milliseconds pause);
  // Every answer goes on `bytesPerStep` bytes at a time, `step` apart: each piece comes soon
  // but the whole answer takes long; with `headsOnly`, its head alone, its body at once. 0 bytes
  // turns it off.
  void trickleAnswers(qsizetype bytesPerStep, std::chrono::milliseconds step,
                      bool headsOnly = false);
  // The client's bytes (requests and documents) are read no faster than this; 0 is no limit.
  // Meanwhile the proxy's receive buffer for each client is cut to 4 KiB, so that the client's
  // writes block soon. Over TCP, for connections made after the call, the proxy also announces
  // 1 KiB segments: the client's kernel sizes its send buffer for ten of the largest segments,
  // about 3 MiB with loopback's 64 KiB ones; so the client blocks after about 100 KiB. Over a
  // local socket the queued bytes count against the sender's send buffer, which the proxy
  // cannot change: the client blocks only after about 200 KiB (net.core.wmem_default).
  //
  // A narrow link instead: the smallest receive buffer the kernel gives and 536-byte segments,
  // as a print server at the end of a slow line has. A reader of a few KB/s then opens its
  // window a segment or so at a time, and what it takes is seen by the client's kernel within
  // a second or two, not after the 4 KiB half a wider buffer frees.
  enum class SlowLink { Wide, Narrow };
  void readRequestsAt(qsizetype bytesPerSecond, SlowLink link = SlowLink::Wide);

  // The next `count` requests of this IPP operation after the next `skip` ones are held;
  // the others pass.
  void hold(int operation, int count = 1, int skip = 0);
  // Every request after the next `count` ones is held.
  void holdAfter(int count);
  // The next `count` requests of this IPP operation pass on to the scheduler (a Create-Job
  // makes its job), but their answers (past an interim 100 Continue) never reach the client: the
  // connection stays open, and answers nothing more, until the client leaves or the proxy stops.
  // With `thenClose`, the connection is closed instead once the scheduler's answer begins (it has
  // read the whole request then), as by a server that takes a document whole and leaves without a
  // word.
  void withholdAnswer(int operation, int count = 1, bool thenClose = false);
  // Once the `n`-th request passed on from now (counted over every connection; held, withheld
  // and dropped ones do not count) has had its answer forwarded, its connection is closed on both
  // sides, as by a scheduler that drops it right after answering. Later requests pass. 0 turns
  // it off.
  void closeAfterRequests(int n);
  // Every connection is closed on both sides once `n` requests on it have had their answers
  // forwarded (n = 1 is a scheduler that keeps no connection alive). 0 turns it off.
  void closeEveryConnectionAfter(int n);
  // From now on every request's connection is closed on both sides as soon as its operation is
  // read, before it is passed on (a head sent with Expect: 100-continue went on already).
  void dropNewRequests(bool drop);
  // The next `count` requests pass; every one after them is dropped as above.
  void dropAfter(int count);
  // Stands for every IPP operation where a call takes one.
  static constexpr int kAnyOperation = -1;
  // Stands for every request from now on where a call takes a count.
  static constexpr int kEvery = -1;
  // The next `count` requests of this IPP operation pass on to the scheduler (a Create-Job makes
  // its job), but each answer reaches the client whole in its head and only up to `bodyBytes`
  // bytes of its body (as sent, chunk size lines included); then the connection is closed on
  // both sides, as by a scheduler that falls over in the middle of an answer. A shorter body
  // passes whole, and the connection goes on. A request held, withheld or dropped is not one
  // of them.
  void cutAnswer(int operation, qint64 bodyBytes, int count = 1);
  // The next `count` requests of this IPP operation pass on, but only the first `headBytes`
  // bytes of each answer's head (past an interim 100 Continue) reach the client; then the
  // connection is frozen, as by freezeAfterBodyBytes(): open and silent until the client leaves
  // or the proxy stops, the scheduler's side open as long.
  void stopInHead(int operation, qsizetype headBytes, int count = 1);
  // The next request of this IPP operation is answered by the proxy itself, with this IPP
  // status and status-message, as the scheduler answers an error of its own; the request does
  // not reach the scheduler, and the connection takes nothing more from the client. With
  // `onceRead`, the request passes on to the scheduler instead, and the proxy's answer takes the
  // place of the scheduler's as that begins (the scheduler has read the whole request then: a
  // document to its end), as from a scheduler that refuses a document only once it has it whole;
  // the scheduler's own answer is dropped, and the connection goes on as before.
  void answerWith(int operation, int status, const QByteArray& message, bool onceRead = false);
  // The next request of this IPP operation passes on to the scheduler, and its answer reaches
  // the client with this IPP status in place of the scheduler's, all else as it came (an answer
  // framed by its length, as the scheduler frames its IPP answers).
  void answerStatus(int operation, int status);
  // The next request whose body (as sent, chunk size lines included) reaches `n` bytes read
  // freezes: the proxy reads no more of its connection and answers nothing more on it; the
  // connection stays open, silent, until the client leaves or the proxy stops, and the
  // scheduler's side stays open, waiting for the rest, as long. Reading stops at exactly n
  // bytes of the body, unless the read that brought the request's head brought more already.
  // A request already past n freezes when its client sends more. Replaces an earlier
  // freezeAfterBodyBytes(), resetAfterBodyBytes() or dropLinkAfterBodyBytes() not yet met; 0
  // turns it off.
  void freezeAfterBodyBytes(qint64 n);
  // As freezeAfterBodyBytes(), but at that point the connection is reset (closed with
  // SO_LINGER 0, so the client's next read or write fails with ECONNRESET or EPIPE), and the
  // scheduler's side is closed as by a client that left.
  void resetAfterBodyBytes(qint64 n);
  // As freezeAfterBodyBytes(), but over TCP as a link gone down rather than a server that stops
  // reading: from that point every segment of the client's is dropped before the proxy's kernel
  // sees it (a socket filter that keeps nothing), and what that kernel had taken already is read
  // and goes no further, so the window it announces opens; what the client's kernel then sends
  // is never acknowledged, and is sent again and again. On a local socket it is
  // freezeAfterBodyBytes(). Only where this process may put a socket filter on a connection.
  void dropLinkAfterBodyBytes(qint64 n);
  // Whether this process may put a socket filter on a connection, as dropLinkAfterBodyBytes()
  // does: some sandboxes refuse it to an ordinary user.
  static bool canDropLinks();
  // From now on every request, IPP or a file's GET, is answered by the proxy itself as soon as
  // its head is read, with this HTTP status (a redirection's with a Location to the same path on
  // another port), a one-line text/plain body and Content-Length;
  // nothing of it reaches the scheduler. As a server that answers before reading a request's
  // body, the answer says "Connection: close" and the proxy then closes its side for writing
  // and reads and drops whatever the client still sends until the client leaves (so the answer
  // is not lost to a reset). The request is noted with its operation if its IPP message came
  // with the head, 0 otherwise. 0 turns it off. With `path`, only requests posted to a resource
  // that starts with it ("/jobs/": the cancels) are answered so; the others pass.
  void answerHttpError(int httpStatus, const QByteArray& path = {});
  // From now on a request to a queue ("POST /printers/...": a job made or its document sent)
  // needs this password, as a queue whose jobs need a login: one that does not carry it in an
  // "Authorization: Basic" head line (any user) is answered by the proxy itself with "401
  // Unauthorized" and a Basic challenge, and the connection is closed as after an HTTP error.
  // One that carries it goes on without that line, for the scheduler itself asks for none.
  // Empty turns it off; passAll() does not.
  //
  // With `onceRead`, a request without it is read whole instead (its body, a document to its
  // end), nothing of it reaching the scheduler, as by a server that looks at a login only once
  // it has the request; an interim 100 Continue goes first if the client asked for one. Then it
  // is refused as above. With `path`, requests posted to resources that start with it need it
  // in place of those to a queue ("/jobs/": the cancels).
  void requirePassword(const QByteArray& password, bool onceRead = false,
                       const QByteArray& path = "/printers/");
  // How many requests were refused for want of the password.
  int passwordRefusals() const;
  // From now on the server demands encryption, as a scheduler whose locations say "Encryption
  // Required" does of a client on another machine: every request, IPP or a file's GET, on a
  // connection not switched to TLS is answered by the proxy itself with "426 Upgrade Required"
  // (Connection: Upgrade, Upgrade: TLS/1.2,TLS/1.1,TLS/1.0), and nothing of it reaches the
  // scheduler; the connection then takes the next request. It answers as a server that reads a
  // request whole before it looks at it: 100 Continue first when the client expects it, the 426
  // once the body has come; so the demand is the request's answer, which comes after libcups
  // stopped waiting for the interim one. Such requests are noted with httpStatus 426. false
  // turns it off; passAll() does not. With `path`, only requests posted to a resource that
  // starts with it ("/jobs/": the cancels) are refused so, as by a scheduler whose policy asks
  // encryption of a remote Cancel-Job alone; the others pass.
  //
  // `upgrade` says what becomes of the client's request to switch a connection to TLS ("OPTIONS
  // *" with "Connection: Upgrade") meanwhile. With `acceptPause`, each 426 on a connection in the
  // clear stops the taking of new connections, as stopAccepting() does (the listen queue filled
  // before the 426 goes), until that long after it, when the proxy's own thread takes them again:
  // a server slow to take the connection the client makes to switch.
  enum class Upgrade {
    // Passed on to the scheduler, which switches (see upgrades()).
    Pass,
    // Never passed on, never answered: the connection stays open and silent until the client
    // leaves or the proxy stops. Noted as a held request of operation 0.
    Hold,
    // Switched by the proxy itself: it answers "101 Switching Protocols" (Connection: Upgrade,
    // Upgrade: TLS/1.2,TLS/1.1,TLS/1.0), does the TLS handshake as the server with a
    // self-signed certificate it made when this was set, answers the upgrade request "200 OK"
    // over TLS, and then answers every request that comes over it, as above, with "426 Upgrade
    // Required" once read whole (the connection going on), as a server that demands encryption
    // of an encrypted connection too; those are noted with `encrypted`. Nothing of such a
    // connection reaches the scheduler, and no other setting applies to it.
    Itself,
  };
  void requireEncryption(bool require, Upgrade upgrade = Upgrade::Pass,
                         std::chrono::milliseconds acceptPause = std::chrono::milliseconds(0),
                         const QByteArray& path = {});
  // Connections switched to TLS (an upgrade asked with "Connection: Upgrade" and answered "101
  // Switching Protocols"), by the scheduler or by the proxy itself. From a switch by the
  // scheduler on, their bytes pass both ways untouched and unread, so their requests are
  // neither seen nor held, slowed or answered.
  int upgrades() const { return upgrades_; }
  // New connections are no longer taken. On TCP the listen queue is filled as well (with
  // connections of the proxy's own that are never taken), so a further connect() hangs
  // unanswered instead of being refused. On a local socket a full queue would make a connect
  // fail at once, so there connections still queue and wait for their answers.
  void stopAccepting();
  // New connections are taken again (a pause after a 426 included).
  void resumeAccepting();
  // Nothing more is held, withheld, dropped, closed, paused, slowed, delayed, frozen, reset, cut
  // or answered by the proxy, and new connections are taken (requests held, withheld or frozen
  // already stay so).
  void passAll();

  // The IPP operations of the requests seen so far, in order, and what became of each.
  struct Request {
    int operation = 0;
    bool held = false;       // never passed on
    bool withheld = false;   // passed on, its answer never forwarded
    bool dropped = false;    // its connection was closed instead
    int httpStatus = 0;      // answered by the proxy with this HTTP error instead (answerHttpError,
                             // requireEncryption)
    bool encrypted = false;  // came over the proxy's own TLS (Upgrade::Itself)
    std::chrono::steady_clock::time_point seenAt{};  // when its operation (or head) was read
    // An answer stopped in its head (stopInHead): when the part of it that went began to go to
    // the client, the last the client heard of the scheduler on that connection.
    std::optional<std::chrono::steady_clock::time_point> answerStoppedAt{};
    // When the client was seen to leave the connection (its end shut down or closed) while this
    // request passed on, held or answered by the proxy was the latest on it.
    std::optional<std::chrono::steady_clock::time_point> clientLeftAt{};
  };
  std::vector<Request> requests() const;
  // Blocks the calling thread until a request of this operation (a held one, if `heldOnly`)
  // has been seen, now or before the call; false if none was within `limit`. Not for a thread
  // that must go on handling events (a Qt test's): that one polls firstSeen() from a timer.
  bool waitForRequest(int operation, std::chrono::milliseconds limit, bool heldOnly = false) const;
  // When the first request of this operation (a held one, if `heldOnly`) was seen; none yet
  // if nothing.
  std::optional<std::chrono::steady_clock::time_point> firstSeen(int operation,
                                                                 bool heldOnly = false) const;
  // The client's bytes the proxy has read so far over every connection: request heads, bodies
  // and documents, including those of requests held, dropped or answered by the proxy, as read
  // from the client's socket (so what the client's kernel handed over, not what it buffered).
  qint64 bytesReadFromClients() const { return clientBytes_; }
  // The clients' connections taken so far (the proxy's own that fill its queue left out).
  int connectionsTaken() const { return connections_; }
  // When each of them was taken, in order.
  std::vector<std::chrono::steady_clock::time_point> takenAt() const;

 private:
  using Clock = std::chrono::steady_clock;
  class Connection;
  // How answers go on, read once at the start of each.
  struct Pacing {
    long long delayMs = 0;
    long long afterHeadMs = 0;
    qsizetype inBodyAfter = -1;
    long long inBodyMs = 0;
    qsizetype trickleBytes = 0;
    long long trickleMs = 0;
    bool trickleHeadsOnly = false;
  };
  enum class Verdict { Pass, Hold, Withhold, Drop, Answer };
  struct Decision {
    Verdict verdict = Verdict::Pass;
    bool closeAfterAnswer = false;
    int status = 0;
    QByteArray message;
    int answerStatus = 0;  // the status its answer gets instead of the scheduler's; 0: its own
    bool closeWithheld = false;   // withheld, and its connection closed as its answer begins
    bool answerOnceRead = false;  // passed on, and answered by the proxy as its answer begins
    qint64 cutBodyAt = -1;        // its answer goes on up to this many body bytes, then closes
    qsizetype stopHeadAt = -1;    // its answer goes on up to this many head bytes, then freezes
    size_t request = 0;           // where the request is noted in requests()
  };
  // Answers to cut: of which operation (kAnyOperation: any), how many more (kEvery: all), where.
  struct AnswerCut {
    int operation = kAnyOperation;
    int count = 0;
    qint64 at = 0;
    // One more due for a request of this operation; -1 when none.
    qint64 claim(int requestOperation);
  };

  explicit IppProxy(const QString& upstreamPath);
  void start();
  void acceptLoop();
  void relay(int client, std::atomic<bool>& ended);
  // What becomes of a request of this operation, the `onConnection`-th on its connection;
  // notes it.
  Decision decide(int operation, int onConnection);
  // The HTTP error a request of this operation (0 when not known yet) is answered with, and
  // notes it so; 0, and nothing noted, when none is set.
  int httpErrorFor(int operation, const QByteArray& request);
  // Whether a request with this head, on a connection not switched to TLS, is refused
  // (requireEncryption()).
  bool encryptionRequired(const QByteArray& request) const;
  // What becomes of a request to switch to TLS now, and the context the proxy switches with.
  Upgrade upgradeAsked(std::shared_ptr<ssl_ctx_st>& context) const;
  // How long new connections are not taken after a 426 in the clear; 0 when they are.
  long long acceptPauseMs() const;
  // Notes a request refused with a 426, and when; `request` is where it is noted in requests().
  Clock::time_point noteUpgradeRequired(int operation, bool encrypted, size_t& request);
  // Notes an upgrade request held.
  void noteHeldUpgrade();
  // New connections are taken again at `when`, by the acceptor's thread.
  void resumeAcceptingAt(Clock::time_point when);
  // Whether a request with this head needs the password it does not carry; one that carries it
  // loses the line that does. `onceRead` tells whether to refuse it only once it is read whole.
  bool refusedForPassword(QByteArray& request, qsizetype headEnd, bool& onceRead);
  // How many body bytes the next cut request may have read; 0 when none is to be cut.
  qint64 bodyCutAfter() const;
  // How a request is cut in the middle of its body.
  enum class BodyCut { Freeze, Reset, LinkDown };
  // Whether a request with `bodyRead` body bytes is cut now, and then how. The cut is then off.
  std::optional<BodyCut> claimBodyCut(qint64 bodyRead);
  // Notes, on the request at `request` of requests(), when its answer stopped in its head, and
  // when its client left.
  void noteAnswerStopped(size_t request, std::chrono::steady_clock::time_point at);
  void noteClientLeft(size_t request, std::chrono::steady_clock::time_point at);
  // The first request seen of this operation; mutex_ held.
  std::optional<std::chrono::steady_clock::time_point> firstSeenLocked(int operation,
                                                                       bool heldOnly) const;
  Pacing pacing() const;
  // Waits this long, or less if the proxy stops; false then.
  bool rest(long long ms) const;
  void nudgeAcceptor();
  void fillListenQueue();
  void closeFillers();

  int passBeforeDropping_ = -1;
  int answerOperation_ = -1;
  int answerStatus_ = 0;
  bool answerOnceRead_ = false;
  int statusOperation_ = -1;
  int statusValue_ = 0;
  QByteArray answerMessage_;
  int httpError_ = 0;
  QByteArray httpErrorPath_;
  QByteArray password_;
  QByteArray passwordPath_;
  bool passwordOnceRead_ = false;
  int passwordRefusals_ = 0;
  bool encryptionRequired_ = false;
  QByteArray encryptionPath_;
  Upgrade upgrade_ = Upgrade::Pass;
  long long acceptPauseMs_ = 0;
  std::shared_ptr<ssl_ctx_st> tlsContext_;
  // When the acceptor takes connections again by itself; none when only told to.
  std::optional<Clock::time_point> resumeAt_;
  std::atomic<int> upgrades_{0};
  AnswerCut bodyCuts_;
  AnswerCut headStops_;
  qint64 bodyCutAfter_ = 0;
  BodyCut bodyCut_ = BodyCut::Freeze;
  std::atomic<qint64> clientBytes_{0};
  std::atomic<int> connections_{0};
  int listen_ = -1;
  int port_ = -1;
  int defaultReceiveBuffer_ = 64 * 1024;
  QString listenPath_;
  int wake_[2] = {-1, -1};
  int nudge_[2] = {-1, -1};
  QString upstream_;
  std::atomic<bool> stop_{false};
  std::atomic<qsizetype> readRate_{0};
  std::atomic<int> slowReceiveBuffer_{4096};
  mutable std::mutex mutex_;
  Pacing pacing_;
  int holdOperation_ = -1;
  int holdCount_ = 0;
  int holdSkip_ = 0;
  int passBeforeHoldingAll_ = -1;
  int withholdOperation_ = -1;
  int withholdCount_ = 0;
  bool withholdCloses_ = false;
  int closeAfter_ = 0;
  int closeEachAfter_ = 0;
  bool dropping_ = false;
  bool accepting_ = true;
  bool acceptorParked_ = false;
  std::condition_variable acceptorChanged_;
  // The proxy's own connections that fill the listen queue, and their local ports, by which
  // the acceptor knows them once accepting again.
  std::vector<int> fillers_;
  std::vector<int> fillerPorts_;
  std::vector<Request> seen_;
  std::vector<Clock::time_point> takenAt_;
  mutable std::condition_variable requestSeen_;
  std::thread acceptor_;
  // One thread a connection; those whose connection ended are joined as new ones come, so that
  // a client that connects again and again, thousands of times, does not run the process out of
  // threads.
  struct Relay {
    std::thread thread;
    std::atomic<bool> ended{false};
  };
  std::list<Relay> relays_;
};

}  // namespace testtools
