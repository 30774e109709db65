// The tests' IPP proxy against a small scheduler of the test's own on a local socket, so no
// CUPS is needed. Time checks are minimums; the bounds above only stop a hang.

#include "tests/support/ipp_proxy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kGetPrinters = 0x4002;
constexpr int kCreateJob = 0x0005;
constexpr qsizetype kAnswerBody = 1000;

// A scheduler that answers every request with 1000 bytes, with Content-Length or chunked, and
// notes each request's operation and every byte it read.
class FakeScheduler {
 public:
  explicit FakeScheduler(const QString& path, bool chunked = false) : chunked_(chunked) {
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(where.sun_path, name.constData(), static_cast<size_t>(name.size()));
    listen_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 ||
        ::listen(listen_, 16) != 0) {
      ADD_FAILURE() << "the fake scheduler cannot listen on " << path.toStdString();
      return;
    }
    acceptor_ = std::thread([this] { acceptLoop(); });
  }
  ~FakeScheduler() {
    stop_ = true;
    // The acceptor goes first: once it is joined nothing adds to threads_.
    if (acceptor_.joinable()) acceptor_.join();
    std::vector<std::thread> threads;
    {
      const std::lock_guard lock(mutex_);
      threads.swap(threads_);
    }
    for (std::thread& thread : threads) thread.join();
    ::close(listen_);
  }

  std::vector<int> operations() const {
    const std::lock_guard lock(mutex_);
    return operations_;
  }
  qsizetype bytesRead() const { return bytesRead_; }

 private:
  void acceptLoop() {
    while (!stop_) {
      pollfd listening{listen_, POLLIN, 0};
      if (::poll(&listening, 1, 50) <= 0) continue;
      const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      const std::lock_guard lock(mutex_);
      threads_.emplace_back([this, fd] { serve(fd); });
    }
  }

  void serve(int fd) {
    QByteArray bytes;
    char buffer[16 * 1024];
    while (!stop_) {
      pollfd readable{fd, POLLIN, 0};
      if (::poll(&readable, 1, 50) <= 0) continue;
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n <= 0) break;
      bytesRead_ += n;
      bytes.append(buffer, n);
      const qsizetype headEnd = bytes.indexOf("\r\n\r\n");
      if (headEnd < 0) continue;
      const qsizetype at = bytes.toLower().indexOf("content-length:");
      const qsizetype length = bytes.mid(at + 15, bytes.indexOf("\r\n", at) - at - 15).toLongLong();
      if (bytes.size() < headEnd + 4 + length) continue;
      {
        const std::lock_guard lock(mutex_);
        operations_.push_back((static_cast<unsigned char>(bytes[headEnd + 6]) << 8) |
                              static_cast<unsigned char>(bytes[headEnd + 7]));
      }
      bytes.remove(0, headEnd + 4 + length);
      const QByteArray body(kAnswerBody, 'x');
      const QByteArray answer =
          chunked_ ? "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3e8\r\n" + body +
                         "\r\n0\r\n\r\n"
                   : "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + body;
      if (::send(fd, answer.constData(), answer.size(), MSG_NOSIGNAL) != answer.size()) break;
    }
    ::close(fd);
  }

  const bool chunked_;
  int listen_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<qsizetype> bytesRead_{0};
  mutable std::mutex mutex_;
  std::vector<int> operations_;
  std::thread acceptor_;
  std::vector<std::thread> threads_;  // one a connection, added by the acceptor
};

QByteArray ippMessage(int operation, qsizetype padding = 0) {
  QByteArray ipp("\x02\x00", 2);
  ipp += static_cast<char>(operation >> 8);
  ipp += static_cast<char>(operation & 0xff);
  ipp += QByteArray("\x00\x00\x00\x01\x03", 5);
  ipp += QByteArray(padding, 'd');
  return ipp;
}

QByteArray ippRequest(int operation, qsizetype padding = 0) {
  const QByteArray ipp = ippMessage(operation, padding);
  return "POST / HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/ipp\r\nContent-Length: " +
         QByteArray::number(ipp.size()) + "\r\n\r\n" + ipp;
}

int connectTo(const testtools::IppProxy& proxy, const QString& path) {
  if (proxy.port() >= 0) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    where.sin_port = htons(static_cast<uint16_t>(proxy.port()));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0) return fd;
    ::close(fd);
    return -1;
  }
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un where{};
  where.sun_family = AF_UNIX;
  const QByteArray name = QFile::encodeName(path);
  std::memcpy(where.sun_path, name.constData(), static_cast<size_t>(name.size()));
  if (::connect(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0) return fd;
  ::close(fd);
  return -1;
}

// A request to a queue, framed by its length or chunked, perhaps waiting for 100 Continue or
// carrying a login.
QByteArray queueRequest(qsizetype padding, bool chunked, bool expect,
                        const QByteArray& login = {}) {
  const QByteArray ipp = ippMessage(kCreateJob, padding);
  QByteArray head =
      "POST /printers/fila HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/ipp\r\n";
  if (!login.isEmpty()) head += "Authorization: Basic " + login.toBase64() + "\r\n";
  if (expect) head += "Expect: 100-continue\r\n";
  if (!chunked)
    return head + "Content-Length: " + QByteArray::number(ipp.size()) + "\r\n\r\n" + ipp;
  return head + "Transfer-Encoding: chunked\r\n\r\n" + QByteArray::number(ipp.size(), 16) + "\r\n" +
         ipp + "\r\n0\r\n\r\n";
}

// One read of an answer: when it came and what it brought.
struct Arrival {
  Clock::time_point at;
  QByteArray bytes;
};

// Reads until `size` bytes came, the connection ended or 20 s passed.
std::vector<Arrival> readAnswer(int fd, qsizetype size) {
  std::vector<Arrival> arrivals;
  qsizetype got = 0;
  const Clock::time_point giveUp = Clock::now() + 20s;
  char buffer[64 * 1024];
  while (got < size && Clock::now() < giveUp) {
    pollfd readable{fd, POLLIN, 0};
    if (::poll(&readable, 1, 100) <= 0) continue;
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    arrivals.push_back({Clock::now(), QByteArray(buffer, n)});
    got += n;
  }
  return arrivals;
}

QByteArray joined(const std::vector<Arrival>& arrivals) {
  QByteArray all;
  for (const Arrival& a : arrivals) all += a.bytes;
  return all;
}

long long msBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

// Whether the connection stays silent (no byte, no end) for this long.
bool silentFor(int fd, std::chrono::milliseconds time) {
  pollfd readable{fd, POLLIN, 0};
  return ::poll(&readable, 1, static_cast<int>(time.count())) == 0;
}

class IppProxyTest : public ::testing::Test {
 protected:
  QString path(const char* name) const { return QDir(folder_.path()).filePath(name); }
  QTemporaryDir folder_;
};

TEST_F(IppProxyTest, PausesBetweenTheHeadAndTheBody) {
  FakeScheduler scheduler(path("cups.sock"));
  testtools::IppProxy proxy(path("proxy.sock"), path("cups.sock"));
  ASSERT_TRUE(proxy.listening());
  proxy.pauseAfterHead(600ms);
  const int fd = connectTo(proxy, path("proxy.sock"));
  ASSERT_GE(fd, 0);
  const QByteArray request = ippRequest(kGetPrinters);
  ASSERT_EQ(::send(fd, request.constData(), request.size(), MSG_NOSIGNAL), request.size());
  const std::vector<Arrival> arrivals = readAnswer(fd, 41 + kAnswerBody);
  ::close(fd);
  ASSERT_GE(arrivals.size(), 2u);
  // The first read ends with the head; the body comes only after the pause.
  EXPECT_TRUE(arrivals[0].bytes.endsWith("\r\n\r\n")) << arrivals[0].bytes.toStdString();
  EXPECT_GE(msBetween(arrivals[0].at, arrivals[1].at), 500);
  EXPECT_EQ(joined(arrivals).size(), 41 + kAnswerBody);
  EXPECT_EQ(scheduler.operations(), std::vector<int>{kGetPrinters});
}

TEST_F(IppProxyTest, PausesInsideAChunkedBody) {
  FakeScheduler scheduler(path("cups.sock"), true);
  testtools::IppProxy proxy(path("proxy.sock"), path("cups.sock"));
  ASSERT_TRUE(proxy.listening());
  proxy.pauseInBody(100, 600ms);
  const int fd = connectTo(proxy, path("proxy.sock"));
  ASSERT_GE(fd, 0);
  // Two answers on one connection: the pause falls at the same place in each.
  const qsizetype answerSize = 47 + 5 + kAnswerBody + 7;
  for (int i = 0; i < 2; ++i) {
    const QByteArray request = ippRequest(kGetPrinters);
    ASSERT_EQ(::send(fd, request.constData(), request.size(), MSG_NOSIGNAL), request.size());
    const std::vector<Arrival> arrivals = readAnswer(fd, answerSize);
    const QByteArray all = joined(arrivals);
    ASSERT_EQ(all.size(), answerSize);
    const qsizetype headSize = all.indexOf("\r\n\r\n") + 4;
    // Up to 100 bytes of the body come first, then the rest after the pause.
    qsizetype got = 0;
    size_t before = 0;
    while (before < arrivals.size() && got + arrivals[before].bytes.size() <= headSize + 100)
      got += arrivals[before++].bytes.size();
    EXPECT_EQ(got, headSize + 100);
    ASSERT_LT(before, arrivals.size());
    ASSERT_GT(before, 0u);
    EXPECT_GE(msBetween(arrivals[before - 1].at, arrivals[before].at), 500);
  }
  ::close(fd);
}

TEST_F(IppProxyTest, TricklesAnswers) {
  FakeScheduler scheduler(path("cups.sock"));
  testtools::IppProxy proxy(path("proxy.sock"), path("cups.sock"));
  ASSERT_TRUE(proxy.listening());
  proxy.trickleAnswers(100, 40ms);
  const int fd = connectTo(proxy, path("proxy.sock"));
  ASSERT_GE(fd, 0);
  const QByteArray request = ippRequest(kGetPrinters);
  const Clock::time_point sent = Clock::now();
  ASSERT_EQ(::send(fd, request.constData(), request.size(), MSG_NOSIGNAL), request.size());
  const std::vector<Arrival> arrivals = readAnswer(fd, 41 + kAnswerBody);
  ::close(fd);
  // 1041 bytes are 11 pieces, 10 steps apart; a busy reader may take two pieces at once.
  EXPECT_EQ(joined(arrivals),
            "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + QByteArray(kAnswerBody, 'x'));
  ASSERT_FALSE(arrivals.empty());
  EXPECT_GE(msBetween(sent, arrivals.back().at), 10 * 40 - 20);
  EXPECT_GE(arrivals.size(), 5u);
  EXPECT_LE(arrivals.front().bytes.size(), 200);
}

TEST_F(IppProxyTest, WithheldAnswerPassesTheRequestButNeverAnswers) {
  FakeScheduler scheduler(path("cups.sock"));
  testtools::IppProxy proxy(path("proxy.sock"), path("cups.sock"));
  ASSERT_TRUE(proxy.listening());
  proxy.withholdAnswer(kCreateJob);
  const int fd = connectTo(proxy, path("proxy.sock"));
  ASSERT_GE(fd, 0);
  const QByteArray request = ippRequest(kCreateJob);
  ASSERT_EQ(::send(fd, request.constData(), request.size(), MSG_NOSIGNAL), request.size());
  const Clock::time_point giveUp = Clock::now() + 10s;
  while (scheduler.operations().empty() && Clock::now() < giveUp) std::this_thread::sleep_for(20ms);
  EXPECT_EQ(scheduler.operations(), std::vector<int>{kCreateJob});
  EXPECT_TRUE(silentFor(fd, 1000ms));
  ::close(fd);
  const std::vector<testtools::IppProxy::Request> seen = proxy.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].withheld);
  EXPECT_FALSE(seen[0].held);
}

TEST_F(IppProxyTest, ClosesAfterTheNthRequestAndDropsNewOnes) {
  FakeScheduler scheduler(path("cups.sock"));
  testtools::IppProxy proxy(path("proxy.sock"), path("cups.sock"));
  ASSERT_TRUE(proxy.listening());
  proxy.closeAfterRequests(2);
  const int fd = connectTo(proxy, path("proxy.sock"));
  ASSERT_GE(fd, 0);
  const QByteArray request = ippRequest(kGetPrinters);
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(::send(fd, request.constData(), request.size(), MSG_NOSIGNAL), request.size());
    EXPECT_EQ(joined(readAnswer(fd, 41 + kAnswerBody)).size(), 41 + kAnswerBody);
  }
  // The second answer came whole, and then the connection ended.
  char byte = 0;
  pollfd readable{fd, POLLIN, 0};
  EXPECT_EQ(::poll(&readable, 1, 10000), 1);
  EXPECT_EQ(::read(fd, &byte, 1), 0);
  ::close(fd);

  // A request on a new connection passes; then one is dropped unseen by the scheduler.
  const int again = connectTo(proxy, path("proxy.sock"));
  ASSERT_GE(again, 0);
  ASSERT_EQ(::send(again, request.constData(), request.size(), MSG_NOSIGNAL), request.size());
  EXPECT_EQ(joined(readAnswer(again, 41 + kAnswerBody)).size(), 41 + kAnswerBody);
  proxy.dropNewRequests(true);
  ASSERT_EQ(::send(again, request.constData(), request.size(), MSG_NOSIGNAL), request.size());
  EXPECT_TRUE(joined(readAnswer(again, 1)).isEmpty());
  ::close(again);
  EXPECT_EQ(scheduler.operations().size(), 3u);
  ASSERT_EQ(proxy.requests().size(), 4u);
  EXPECT_TRUE(proxy.requests()[3].dropped);
}

TEST_F(IppProxyTest, ConnectingHangsWhileNotAccepting) {
  FakeScheduler scheduler(path("cups.sock"));
  const std::unique_ptr<testtools::IppProxy> proxy =
      testtools::IppProxy::onLoopback(path("cups.sock"));
  ASSERT_TRUE(proxy->listening());
  ASSERT_GT(proxy->port(), 0);
  EXPECT_EQ(proxy->serverName(), QStringLiteral("127.0.0.1:%1").arg(proxy->port()));
  proxy->stopAccepting();

  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  where.sin_port = htons(static_cast<uint16_t>(proxy->port()));
  const int connected = ::connect(fd, reinterpret_cast<sockaddr*>(&where), sizeof where);
  EXPECT_TRUE(connected != 0 && errno == EINPROGRESS) << std::strerror(errno);
  // Not refused: still connecting after 2 s.
  pollfd writable{fd, POLLOUT, 0};
  EXPECT_EQ(::poll(&writable, 1, 2000), 0);
  ::close(fd);

  // Taken again, a request passes through TCP to the scheduler's local socket.
  proxy->passAll();
  const int again = connectTo(*proxy, {});
  ASSERT_GE(again, 0);
  const QByteArray request = ippRequest(kGetPrinters);
  ASSERT_EQ(::send(again, request.constData(), request.size(), MSG_NOSIGNAL), request.size());
  EXPECT_EQ(joined(readAnswer(again, 41 + kAnswerBody)).size(), 41 + kAnswerBody);
  ::close(again);
  EXPECT_EQ(scheduler.operations(), std::vector<int>{kGetPrinters});
}

// What a client could write in a second, at most `most`, to a proxy that reads slowly; the
// scheduler read only what the rate allows.
void expectSlowReading(testtools::IppProxy& proxy, const QString& path,
                       const FakeScheduler& scheduler, qsizetype most) {
  proxy.readRequestsAt(4000);
  const int fd = connectTo(proxy, path);
  ASSERT_GE(fd, 0);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  const QByteArray request = ippRequest(kCreateJob, 4 * 1024 * 1024);
  const Clock::time_point start = Clock::now();
  qsizetype sent = 0;
  while (Clock::now() < start + 1s && sent < request.size()) {
    const ssize_t n = ::send(fd, request.constData() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n > 0)
      sent += n;
    else
      std::this_thread::sleep_for(10ms);
  }
  const long long elapsed = msBetween(start, Clock::now());
  ::close(fd);
  EXPECT_LT(sent, most);
  EXPECT_LE(scheduler.bytesRead(), 4000 * (elapsed + 1000) / 1000);
}

// The client's writes block soon: over TCP after about 100 KiB, over a local socket once its
// own send buffer of about 200 KiB is full.
TEST_F(IppProxyTest, ReadsRequestsAtTheSetRate) {
  {
    FakeScheduler scheduler(path("cups.sock"));
    const std::unique_ptr<testtools::IppProxy> proxy =
        testtools::IppProxy::onLoopback(path("cups.sock"));
    ASSERT_TRUE(proxy->listening());
    expectSlowReading(*proxy, {}, scheduler, 256 * 1024);
  }
  ::unlink(QFile::encodeName(path("cups.sock")).constData());
  FakeScheduler scheduler(path("cups.sock"));
  testtools::IppProxy proxy(path("proxy.sock"), path("cups.sock"));
  ASSERT_TRUE(proxy.listening());
  expectSlowReading(proxy, path("proxy.sock"), scheduler, 1024 * 1024);
}

// Sends what it can of `bytes` without blocking, for at most `time`; how much went.
qsizetype sendFor(int fd, const QByteArray& bytes, std::chrono::milliseconds time, int* error) {
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  const Clock::time_point until = Clock::now() + time;
  qsizetype sent = 0;
  *error = 0;
  while (Clock::now() < until && sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.constData() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += n;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
      std::this_thread::sleep_for(10ms);
    } else {
      *error = errno;
      break;
    }
  }
  return sent;
}

// Waits up to 10 s for `done`.
template <typename Done>
bool eventually(Done done) {
  const Clock::time_point giveUp = Clock::now() + 10s;
  while (!done() && Clock::now() < giveUp) std::this_thread::sleep_for(10ms);
  return done();
}

TEST_F(IppProxyTest, NotesWhenEachRequestWasSeenAndWaitsForOne) {
  FakeScheduler scheduler(path("cups.sock"));
  testtools::IppProxy proxy(path("proxy.sock"), path("cups.sock"));
  ASSERT_TRUE(proxy.listening());
  proxy.hold(kCreateJob);
  EXPECT_FALSE(proxy.firstSeen(kCreateJob));
  EXPECT_FALSE(proxy.waitForRequest(kCreateJob, 50ms));

  const int fd = connectTo(proxy, path("proxy.sock"));
  ASSERT_GE(fd, 0);
  const Clock::time_point before = Clock::now();
  const QByteArray request = ippRequest(kGetPrinters);
  ASSERT_EQ(::send(fd, request.constData(), request.size(), MSG_NOSIGNAL), request.size());
  EXPECT_EQ(joined(readAnswer(fd, 41 + kAnswerBody)).size(), 41 + kAnswerBody);

  // The held request comes from another thread later; the wait ends when the proxy saw it.
  std::atomic<long long> sentAt{0};
  std::thread client([&] {
    std::this_thread::sleep_for(300ms);
    const QByteArray create = ippRequest(kCreateJob);
    sentAt = Clock::now().time_since_epoch().count();
    ::send(fd, create.constData(), create.size(), MSG_NOSIGNAL);
  });
  const Clock::time_point waiting = Clock::now();
  EXPECT_TRUE(proxy.waitForRequest(kCreateJob, 10s, true));
  const Clock::time_point woke = Clock::now();
  client.join();
  ::close(fd);
  EXPECT_GE(msBetween(waiting, woke), 250);

  const std::optional<Clock::time_point> held = proxy.firstSeen(kCreateJob, true);
  ASSERT_TRUE(held);
  EXPECT_GE(*held, Clock::time_point(Clock::duration(sentAt.load())));
  EXPECT_LE(*held, woke);
  // The Get-Printers passed: it was seen, but not held.
  const std::optional<Clock::time_point> passed = proxy.firstSeen(kGetPrinters);
  ASSERT_TRUE(passed);
  EXPECT_GE(*passed, before);
  EXPECT_LT(*passed, *held);
  EXPECT_FALSE(proxy.firstSeen(kGetPrinters, true));
  EXPECT_TRUE(proxy.waitForRequest(kGetPrinters, 0ms));
  EXPECT_FALSE(proxy.waitForRequest(kGetPrinters, 50ms, true));
  const std::vector<testtools::IppProxy::Request> seen = proxy.requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].seenAt, *passed);
  EXPECT_EQ(seen[1].seenAt, *held);
  EXPECT_TRUE(seen[1].held);
  // The client left with the held request the latest on its connection.
  EXPECT_TRUE(eventually([&] { return proxy.requests().at(1).clientLeftAt.has_value(); }));
  EXPECT_FALSE(proxy.requests().at(0).clientLeftAt);
}

TEST_F(IppProxyTest, CountsTheClientsBytesReadOverEveryConnection) {
  FakeScheduler scheduler(path("cups.sock"));
  testtools::IppProxy proxy(path("proxy.sock"), path("cups.sock"));
  ASSERT_TRUE(proxy.listening());
  EXPECT_EQ(proxy.bytesReadFromClients(), 0);
  const QByteArray request = ippRequest(kGetPrinters, 200 * 1024);
  qsizetype total = 0;
  for (int i = 0; i < 2; ++i) {
    const int fd = connectTo(proxy, path("proxy.sock"));
    ASSERT_GE(fd, 0);
    int error = 0;
    ASSERT_EQ(sendFor(fd, request, 10s, &error), request.size()) << std::strerror(error);
    EXPECT_EQ(joined(readAnswer(fd, 41 + kAnswerBody)).size(), 41 + kAnswerBody);
    total += request.size();
    EXPECT_EQ(proxy.bytesReadFromClients(), total);
    ::close(fd);
  }
  // A held request's bytes are read (and dropped) all the same.
  proxy.hold(kCreateJob);
  const int fd = connectTo(proxy, path("proxy.sock"));
  ASSERT_GE(fd, 0);
  const QByteArray create = ippRequest(kCreateJob, 1000);
  ASSERT_EQ(::send(fd, create.constData(), create.size(), MSG_NOSIGNAL), create.size());
  EXPECT_TRUE(eventually([&] { return proxy.bytesReadFromClients() == total + create.size(); }));
  ::close(fd);
  EXPECT_EQ(scheduler.bytesRead(), total);
}

TEST_F(IppProxyTest, FreezesInTheMiddleOfADocument) {
  FakeScheduler scheduler(path("cups.sock"));
  testtools::IppProxy proxy(path("proxy.sock"), path("cups.sock"));
  ASSERT_TRUE(proxy.listening());
  proxy.freezeAfterBodyBytes(100'000);
  const int fd = connectTo(proxy, path("proxy.sock"));
  ASSERT_GE(fd, 0);
  const QByteArray request = ippRequest(kCreateJob, 4 * 1024 * 1024);
  const qsizetype head = request.indexOf("\r\n\r\n") + 4;
  int error = 0;
  const qsizetype sent = sendFor(fd, request, 1s, &error);
  EXPECT_EQ(error, 0) << std::strerror(error);
  EXPECT_LT(sent, request.size());
  // Exactly 100 000 bytes of the body were read and went on, and then nothing more.
  EXPECT_TRUE(eventually([&] { return proxy.bytesReadFromClients() == head + 100'000; }));
  EXPECT_TRUE(silentFor(fd, 1000ms));
  EXPECT_EQ(proxy.bytesReadFromClients(), head + 100'000);
  EXPECT_EQ(scheduler.bytesRead(), head + 100'000);
  ::close(fd);

  // Only that one request froze: the next passes.
  const int again = connectTo(proxy, path("proxy.sock"));
  ASSERT_GE(again, 0);
  const QByteArray next = ippRequest(kGetPrinters, 200'000);
  ASSERT_EQ(sendFor(again, next, 10s, &error), next.size()) << std::strerror(error);
  EXPECT_EQ(joined(readAnswer(again, 41 + kAnswerBody)).size(), 41 + kAnswerBody);
  ::close(again);
}

// A request the scheduler reads whole (a document) and the proxy answers in its place: the
// scheduler's own answer never reaches the client, and the next request on the connection passes.
TEST_F(IppProxyTest, AnswersItselfOnceTheSchedulerReadTheWholeRequest) {
  FakeScheduler scheduler(path("cups.sock"));
  testtools::IppProxy proxy(path("proxy.sock"), path("cups.sock"));
  ASSERT_TRUE(proxy.listening());
  proxy.answerWith(kCreateJob, 0x040A, "Formato recusado.", true);
  const int fd = connectTo(proxy, path("proxy.sock"));
  ASSERT_GE(fd, 0);
  const QByteArray request = ippRequest(kCreateJob, 200'000);
  int error = 0;
  ASSERT_EQ(sendFor(fd, request, 10s, &error), request.size()) << std::strerror(error);
  const QByteArray answer = joined(readAnswer(fd, 1));
  EXPECT_TRUE(silentFor(fd, 500ms));
  EXPECT_EQ(scheduler.bytesRead(), request.size());
  const qsizetype headEnd = answer.indexOf("\r\n\r\n");
  ASSERT_GT(headEnd, 0) << answer.toStdString();
  const QByteArray ipp = answer.mid(headEnd + 4);
  EXPECT_TRUE(answer.startsWith("HTTP/1.1 200 OK\r\n")) << answer.toStdString();
  EXPECT_TRUE(answer.left(headEnd).contains("Content-Length: " + QByteArray::number(ipp.size())));
  EXPECT_EQ(ipp.mid(2, 6), QByteArray("\x04\x0A\x00\x00\x00\x01", 6));
  EXPECT_TRUE(ipp.contains("status-message")) << answer.toStdString();
  EXPECT_TRUE(ipp.contains("Formato recusado.")) << answer.toStdString();
  EXPECT_FALSE(answer.contains(QByteArray(100, 'x'))) << answer.toStdString();

  const QByteArray next = ippRequest(kGetPrinters);
  ASSERT_EQ(::send(fd, next.constData(), next.size(), MSG_NOSIGNAL), next.size());
  EXPECT_EQ(joined(readAnswer(fd, 41 + kAnswerBody)),
            "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + QByteArray(kAnswerBody, 'x'));
  ::close(fd);
  EXPECT_EQ(scheduler.operations(), (std::vector<int>{kCreateJob, kGetPrinters}));
}

TEST_F(IppProxyTest, ResetsTheConnectionInTheMiddleOfADocument) {
  FakeScheduler scheduler(path("cups.sock"));
  const std::unique_ptr<testtools::IppProxy> proxy =
      testtools::IppProxy::onLoopback(path("cups.sock"));
  ASSERT_TRUE(proxy->listening());
  proxy->resetAfterBodyBytes(100'000);
  const int fd = connectTo(*proxy, {});
  ASSERT_GE(fd, 0);
  const QByteArray request = ippRequest(kCreateJob, 16 * 1024 * 1024);
  const qsizetype head = request.indexOf("\r\n\r\n") + 4;
  int error = 0;
  // The client's writes fail: reset, or the pipe broken on a write after the reset was seen.
  sendFor(fd, request, 10s, &error);
  EXPECT_TRUE(error == ECONNRESET || error == EPIPE) << std::strerror(error);
  ::close(fd);
  EXPECT_EQ(proxy->bytesReadFromClients(), head + 100'000);
  EXPECT_TRUE(eventually([&] { return scheduler.bytesRead() == head + 100'000; }));

  // The next request, past the same size, passes.
  const int again = connectTo(*proxy, {});
  ASSERT_GE(again, 0);
  const QByteArray next = ippRequest(kGetPrinters, 200'000);
  ASSERT_EQ(sendFor(again, next, 10s, &error), next.size()) << std::strerror(error);
  EXPECT_EQ(joined(readAnswer(again, 41 + kAnswerBody)).size(), 41 + kAnswerBody);
  ::close(again);
}

// What the client's kernel counts of a TCP connection: bytes it sent, retransmissions included,
// and bytes the peer acknowledged.
std::pair<quint64, quint64> sentAndAcked(int fd) {
  tcp_info info{};
  socklen_t size = sizeof info;
  if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &size) != 0) return {0, 0};
  return {info.tcpi_bytes_sent, info.tcpi_bytes_acked};
}

// A link gone down in the middle of a document: the proxy takes nothing more, and what the
// client's kernel goes on sending is never acknowledged; it sends it again, and again.
TEST_F(IppProxyTest, DropsTheLinkInTheMiddleOfADocument) {
  if (!testtools::IppProxy::canDropLinks())
    GTEST_SKIP() << "this machine refuses a socket filter to this user (SO_ATTACH_FILTER)";
  FakeScheduler scheduler(path("cups.sock"));
  const std::unique_ptr<testtools::IppProxy> proxy =
      testtools::IppProxy::onLoopback(path("cups.sock"));
  ASSERT_TRUE(proxy->listening());
  proxy->dropLinkAfterBodyBytes(100'000);
  const int fd = connectTo(*proxy, {});
  ASSERT_GE(fd, 0);
  const QByteArray request = ippRequest(kCreateJob, 4 * 1024 * 1024);
  const qsizetype head = request.indexOf("\r\n\r\n") + 4;
  int error = 0;
  sendFor(fd, request, 1s, &error);
  EXPECT_EQ(error, 0) << std::strerror(error);
  // Exactly 100 000 bytes of the body went on; what the proxy's kernel had taken besides when
  // the link went down was read, and went no further.
  EXPECT_TRUE(eventually([&] { return scheduler.bytesRead() == head + 100'000; }));
  // What the client writes from here goes out, and its kernel sends it again at doubling
  // intervals from a fifth of a second: once the proxy's thread (late, perhaps, on a loaded
  // machine) let the link go down, a span comes in which it sent more and nothing was
  // acknowledged, nor read by the proxy.
  auto before = std::tuple_cat(sentAndAcked(fd), std::tuple{proxy->bytesReadFromClients()});
  bool resent = false;
  const QByteArray more(1000, 'x');
  for (const auto giveUp = Clock::now() + 20s; !resent && Clock::now() < giveUp;) {
    [[maybe_unused]] const ssize_t n =
        ::send(fd, more.constData(), more.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    std::this_thread::sleep_for(100ms);
    const auto now = std::tuple_cat(sentAndAcked(fd), std::tuple{proxy->bytesReadFromClients()});
    resent = std::get<0>(now) > std::get<0>(before) && std::get<1>(now) == std::get<1>(before) &&
             std::get<2>(now) == std::get<2>(before);
    before = now;
  }
  EXPECT_TRUE(resent);
  EXPECT_EQ(scheduler.bytesRead(), head + 100'000);
  ::close(fd);
}

TEST_F(IppProxyTest, AnswersEveryRequestWithAnHttpError) {
  FakeScheduler scheduler(path("cups.sock"));
  const std::unique_ptr<testtools::IppProxy> proxy =
      testtools::IppProxy::onLoopback(path("cups.sock"));
  ASSERT_TRUE(proxy->listening());
  proxy->answerHttpError(404);
  const QByteArray notFound =
      "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\nContent-Length: 14\r\n"
      "Connection: close\r\n\r\n404 Not Found\n";
  const QByteArray request = ippRequest(kGetPrinters);
  const int fd = connectTo(*proxy, {});
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::send(fd, request.constData(), request.size(), MSG_NOSIGNAL), request.size());
  // The whole answer, and then the end of the connection.
  EXPECT_EQ(joined(readAnswer(fd, 1024 * 1024)), notFound);
  ::close(fd);

  // A head sent alone, waiting for 100 Continue, is answered at once; a body the client sends
  // after all is read and dropped, so the answer is not lost to a reset.
  const QByteArray large = ippRequest(kCreateJob, 2 * 1024 * 1024);
  const qsizetype headEnd = large.indexOf("\r\n\r\n");
  const QByteArray expecting =
      large.left(headEnd) + "\r\nExpect: 100-continue\r\n\r\n" + large.mid(headEnd + 4);
  const qsizetype headSize = expecting.indexOf("\r\n\r\n") + 4;
  const int waiting = connectTo(*proxy, {});
  ASSERT_GE(waiting, 0);
  ASSERT_EQ(::send(waiting, expecting.constData(), headSize, MSG_NOSIGNAL), headSize);
  pollfd readable{waiting, POLLIN, 0};
  EXPECT_EQ(::poll(&readable, 1, 10000), 1);
  int error = 0;
  EXPECT_EQ(sendFor(waiting, expecting.mid(headSize), 10s, &error), expecting.size() - headSize)
      << std::strerror(error);
  EXPECT_EQ(joined(readAnswer(waiting, 1024 * 1024)), notFound);
  ::close(waiting);

  const std::vector<testtools::IppProxy::Request> seen = proxy->requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].operation, kGetPrinters);
  EXPECT_EQ(seen[0].httpStatus, 404);
  EXPECT_EQ(seen[1].operation, 0);  // its IPP message was not there yet
  EXPECT_EQ(seen[1].httpStatus, 404);
  EXPECT_TRUE(scheduler.operations().empty());

  // Turned off, requests reach the scheduler again.
  proxy->passAll();
  const int again = connectTo(*proxy, {});
  ASSERT_GE(again, 0);
  ASSERT_EQ(::send(again, request.constData(), request.size(), MSG_NOSIGNAL), request.size());
  EXPECT_EQ(joined(readAnswer(again, 41 + kAnswerBody)).size(), 41 + kAnswerBody);
  ::close(again);
  EXPECT_EQ(scheduler.operations(), std::vector<int>{kGetPrinters});
}

// The answer to the chosen request comes whole in its head and only 10 bytes into its body (its
// chunk size line counted), and then the connection ends; the scheduler had the request. The
// other operation's answer on the same connection before it, and the next request of the same
// operation, pass whole. Every answer cut: each connection ends 100 bytes into its body.
TEST_F(IppProxyTest, CutsAnAnswerInsideItsBody) {
  FakeScheduler scheduler(path("cups.sock"), true);
  testtools::IppProxy proxy(path("proxy.sock"), path("cups.sock"));
  ASSERT_TRUE(proxy.listening());
  const QByteArray head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
  const QByteArray whole = head + "3e8\r\n" + QByteArray(kAnswerBody, 'x') + "\r\n0\r\n\r\n";
  proxy.cutAnswer(kCreateJob, 10);
  const int fd = connectTo(proxy, path("proxy.sock"));
  ASSERT_GE(fd, 0);
  const QByteArray printers = ippRequest(kGetPrinters);
  ASSERT_EQ(::send(fd, printers.constData(), printers.size(), MSG_NOSIGNAL), printers.size());
  EXPECT_EQ(joined(readAnswer(fd, whole.size())), whole);
  const QByteArray cut = ippRequest(kCreateJob);
  ASSERT_EQ(::send(fd, cut.constData(), cut.size(), MSG_NOSIGNAL), cut.size());
  // Up to the end of the connection.
  EXPECT_EQ(joined(readAnswer(fd, 1024 * 1024)), head + "3e8\r\nxxxxx");
  ::close(fd);
  EXPECT_EQ(scheduler.operations(), (std::vector<int>{kGetPrinters, kCreateJob}));

  const int again = connectTo(proxy, path("proxy.sock"));
  ASSERT_GE(again, 0);
  const QByteArray create = ippRequest(kCreateJob);
  ASSERT_EQ(::send(again, create.constData(), create.size(), MSG_NOSIGNAL), create.size());
  EXPECT_EQ(joined(readAnswer(again, whole.size())), whole);
  ::close(again);

  proxy.cutAnswer(testtools::IppProxy::kAnyOperation, 100, testtools::IppProxy::kEvery);
  for (const int operation : {kGetPrinters, kCreateJob, kGetPrinters}) {
    const int each = connectTo(proxy, path("proxy.sock"));
    ASSERT_GE(each, 0);
    const QByteArray request = ippRequest(operation);
    ASSERT_EQ(::send(each, request.constData(), request.size(), MSG_NOSIGNAL), request.size());
    EXPECT_EQ(joined(readAnswer(each, 1024 * 1024)), whole.left(head.size() + 100));
    ::close(each);
  }
  EXPECT_EQ(scheduler.operations().size(), 6u);
}

// The answer to the chosen request stops 20 bytes into its head, and the connection then stays
// open and silent; the one of another operation before it passes whole. The proxy notes when
// the part of the head went, and when the client left the connection. Every answer stopped:
// each stops 5 bytes in.
TEST_F(IppProxyTest, StopsAnAnswerInTheMiddleOfItsHead) {
  FakeScheduler scheduler(path("cups.sock"));
  testtools::IppProxy proxy(path("proxy.sock"), path("cups.sock"));
  ASSERT_TRUE(proxy.listening());
  const QByteArray whole =
      "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + QByteArray(kAnswerBody, 'x');
  proxy.stopInHead(kCreateJob, 20);
  const int fd = connectTo(proxy, path("proxy.sock"));
  ASSERT_GE(fd, 0);
  Clock::time_point sent;
  std::vector<Arrival> stopped;
  for (const int operation : {kGetPrinters, kCreateJob}) {
    const QByteArray request = ippRequest(operation);
    sent = Clock::now();
    ASSERT_EQ(::send(fd, request.constData(), request.size(), MSG_NOSIGNAL), request.size());
    stopped = readAnswer(fd, operation == kCreateJob ? 20 : whole.size());
    EXPECT_EQ(joined(stopped), whole.left(operation == kCreateJob ? 20 : whole.size()));
  }
  EXPECT_TRUE(silentFor(fd, 1000ms));
  const auto create = [&] { return proxy.requests().at(1); };
  ASSERT_EQ(proxy.requests().size(), 2u);
  ASSERT_TRUE(create().answerStoppedAt);
  ASSERT_FALSE(stopped.empty());
  EXPECT_GE(*create().answerStoppedAt, sent);
  EXPECT_LE(*create().answerStoppedAt, stopped.front().at);
  EXPECT_FALSE(create().clientLeftAt);
  const Clock::time_point closing = Clock::now();
  ::close(fd);
  ASSERT_TRUE(eventually([&] { return create().clientLeftAt.has_value(); }));
  EXPECT_GE(*create().clientLeftAt, closing);
  // The request before it on the connection was answered whole, and was not the latest.
  EXPECT_FALSE(proxy.requests().at(0).answerStoppedAt);
  EXPECT_FALSE(proxy.requests().at(0).clientLeftAt);
  EXPECT_EQ(scheduler.operations(), (std::vector<int>{kGetPrinters, kCreateJob}));

  proxy.stopInHead(testtools::IppProxy::kAnyOperation, 5, testtools::IppProxy::kEvery);
  for (int i = 0; i < 2; ++i) {
    const int each = connectTo(proxy, path("proxy.sock"));
    ASSERT_GE(each, 0);
    const QByteArray request = ippRequest(kGetPrinters);
    ASSERT_EQ(::send(each, request.constData(), request.size(), MSG_NOSIGNAL), request.size());
    EXPECT_EQ(joined(readAnswer(each, 5)), "HTTP/");
    EXPECT_TRUE(silentFor(each, 300ms));
    ::close(each);
  }

  // Turned off, answers pass whole again.
  proxy.passAll();
  const int again = connectTo(proxy, path("proxy.sock"));
  ASSERT_GE(again, 0);
  const QByteArray request = ippRequest(kGetPrinters);
  ASSERT_EQ(::send(again, request.constData(), request.size(), MSG_NOSIGNAL), request.size());
  EXPECT_EQ(joined(readAnswer(again, whole.size())), whole);
  ::close(again);
}

// A queue whose server asks for the password only once it has the request whole: a request
// waiting for 100 Continue is told to go on, and the 401 comes only after the last byte of its
// body, framed by its length or chunked; nothing reaches the scheduler. With the password, the
// request passes without its login line.
TEST_F(IppProxyTest, AsksForThePasswordOnceTheRequestIsReadWhole) {
  FakeScheduler scheduler(path("cups.sock"));
  testtools::IppProxy proxy(path("proxy.sock"), path("cups.sock"));
  ASSERT_TRUE(proxy.listening());
  proxy.requirePassword("segredo", true);
  const QByteArray refusal =
      "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"CUPS\"\r\n"
      "Content-Length: 0\r\nConnection: close\r\n\r\n";
  for (const bool chunked : {false, true}) {
    SCOPED_TRACE(chunked ? "chunked" : "framed by its length");
    const QByteArray request = queueRequest(200'000, chunked, true);
    const qsizetype headSize = request.indexOf("\r\n\r\n") + 4;
    const int fd = connectTo(proxy, path("proxy.sock"));
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::send(fd, request.constData(), headSize, MSG_NOSIGNAL), headSize);
    EXPECT_EQ(joined(readAnswer(fd, 25)), "HTTP/1.1 100 Continue\r\n\r\n");
    int error = 0;
    const QByteArray body = request.mid(headSize);
    ASSERT_EQ(sendFor(fd, body.chopped(1), 10s, &error), body.size() - 1) << std::strerror(error);
    EXPECT_TRUE(silentFor(fd, 500ms));
    ASSERT_EQ(::send(fd, body.constData() + body.size() - 1, 1, MSG_NOSIGNAL), 1);
    // The whole refusal, and then the end of the connection.
    EXPECT_EQ(joined(readAnswer(fd, 1024 * 1024)), refusal);
    ::close(fd);
  }
  EXPECT_EQ(proxy.passwordRefusals(), 2);
  EXPECT_EQ(scheduler.bytesRead(), 0);

  const int fd = connectTo(proxy, path("proxy.sock"));
  ASSERT_GE(fd, 0);
  const QByteArray request = queueRequest(1000, false, false, "operador:segredo");
  ASSERT_EQ(::send(fd, request.constData(), request.size(), MSG_NOSIGNAL), request.size());
  EXPECT_EQ(joined(readAnswer(fd, 41 + kAnswerBody)).size(), 41 + kAnswerBody);
  ::close(fd);
  EXPECT_EQ(scheduler.operations(), std::vector<int>{kCreateJob});
  EXPECT_EQ(scheduler.bytesRead(), queueRequest(1000, false, false).size());
  EXPECT_EQ(proxy.passwordRefusals(), 2);
}

// A web server that moved answers with a redirection: its phrase and where to.
TEST_F(IppProxyTest, AnswersARedirection) {
  FakeScheduler scheduler(path("cups.sock"));
  testtools::IppProxy proxy(path("proxy.sock"), path("cups.sock"));
  ASSERT_TRUE(proxy.listening());
  proxy.answerHttpError(302);
  const int fd = connectTo(proxy, path("proxy.sock"));
  ASSERT_GE(fd, 0);
  const QByteArray request = queueRequest(0, false, false);
  ASSERT_EQ(::send(fd, request.constData(), request.size(), MSG_NOSIGNAL), request.size());
  EXPECT_EQ(joined(readAnswer(fd, 1024 * 1024)),
            "HTTP/1.1 302 Found\r\nLocation: http://localhost:8631/printers/fila\r\n"
            "Content-Type: text/plain\r\nContent-Length: 10\r\nConnection: close\r\n\r\n"
            "302 Found\n");
  ::close(fd);
  ASSERT_EQ(proxy.requests().size(), 1u);
  EXPECT_EQ(proxy.requests()[0].httpStatus, 302);
  EXPECT_TRUE(scheduler.operations().empty());
}

// Each 426 in the clear stops the taking of connections until the pause after it is over: a
// connect made right after it hangs unanswered (not refused), and is taken once the proxy's own
// thread takes connections again, at the kernel's next try of it, a second after the first.
TEST_F(IppProxyTest, TakesNoConnectionForAWhileAfterA426) {
  FakeScheduler scheduler(path("cups.sock"));
  const std::unique_ptr<testtools::IppProxy> proxy =
      testtools::IppProxy::onLoopback(path("cups.sock"));
  ASSERT_TRUE(proxy->listening());
  proxy->requireEncryption(true, testtools::IppProxy::Upgrade::Pass, 600ms);
  const int fd = connectTo(*proxy, {});
  ASSERT_GE(fd, 0);
  const QByteArray request = ippRequest(kGetPrinters);
  ASSERT_EQ(::send(fd, request.constData(), request.size(), MSG_NOSIGNAL), request.size());
  EXPECT_TRUE(joined(readAnswer(fd, 30)).startsWith("HTTP/1.1 426 Upgrade Required\r\n"));

  const int next = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  where.sin_port = htons(static_cast<uint16_t>(proxy->port()));
  const int connected = ::connect(next, reinterpret_cast<sockaddr*>(&where), sizeof where);
  EXPECT_TRUE(connected != 0 && errno == EINPROGRESS) << std::strerror(errno);
  pollfd writable{next, POLLOUT, 0};
  ASSERT_EQ(::poll(&writable, 1, 5000), 1);
  const Clock::time_point taken = Clock::now();
  int error = 0;
  socklen_t size = sizeof error;
  ::getsockopt(next, SOL_SOCKET, SO_ERROR, &error, &size);
  EXPECT_EQ(error, 0) << std::strerror(error);
  ASSERT_EQ(proxy->requests().size(), 1u);
  EXPECT_GE(msBetween(proxy->requests().front().seenAt, taken), 600);
  ::close(next);
  ::close(fd);
  EXPECT_TRUE(scheduler.operations().empty());
}

}  // namespace
