#pragma once
// A small proxy of the tests' own between the program and the test scheduler, on a local
// socket: it passes requests and answers through untouched and, when told, makes the scheduler
// look slow or stuck. It can delay every answer, or hold chosen requests: a held request is
// never passed on and never answered, and its connection stays open until the client leaves
// or the proxy stops.
//
// Requests are told apart by their IPP operation, read from the first bytes of each request's
// body; the 100 Continue interim answer is never delayed, as a slow scheduler sends it at once.

#include <QString>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace testtools {

class IppProxy {
 public:
  // Listens on `listenPath` and passes every connection on to the scheduler's socket at
  // `upstreamPath`. listening() says whether it could.
  IppProxy(const QString& listenPath, const QString& upstreamPath);
  // Stops: every connection is closed and every thread joined.
  ~IppProxy();
  IppProxy(const IppProxy&) = delete;
  IppProxy& operator=(const IppProxy&) = delete;

  bool listening() const { return listen_ >= 0; }

  // Every answer that starts after this is held back this long first.
  void delayAnswers(std::chrono::milliseconds delay) { delayMs_ = delay.count(); }
  // The next `count` requests of this IPP operation after the next `skip` ones are held;
  // the others pass.
  void hold(int operation, int count = 1, int skip = 0);
  // Every request after the next `count` ones is held.
  void holdAfter(int count);
  // Nothing more is held or delayed (requests held already stay held).
  void passAll();

  // The IPP operations of the requests seen so far, in order, and whether each was held.
  struct Request {
    int operation = 0;
    bool held = false;
  };
  std::vector<Request> requests() const;

 private:
  void acceptLoop();
  void relay(int client);
  // Whether a request of this operation is to be held; notes it.
  bool decide(int operation);

  int listen_ = -1;
  int wake_[2] = {-1, -1};
  QString upstream_;
  std::atomic<bool> stop_{false};
  std::atomic<long long> delayMs_{0};
  mutable std::mutex mutex_;
  int holdOperation_ = -1;
  int holdCount_ = 0;
  int holdSkip_ = 0;
  int passBeforeHoldingAll_ = -1;
  std::vector<Request> seen_;
  std::thread acceptor_;
  std::vector<std::thread> relays_;
};

}  // namespace testtools
