#include "ipp_proxy.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace testtools {

namespace {

bool address(const QString& path, sockaddr_un& where) {
  const QByteArray bytes = QFile::encodeName(path);
  if (bytes.size() >= static_cast<qsizetype>(sizeof where.sun_path)) return false;
  std::memset(&where, 0, sizeof where);
  where.sun_family = AF_UNIX;
  std::memcpy(where.sun_path, bytes.constData(), static_cast<size_t>(bytes.size()));
  return true;
}

bool sendAll(int fd, const char* data, qsizetype size) {
  while (size > 0) {
    const ssize_t n = ::send(fd, data, static_cast<size_t>(size), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= n;
  }
  return true;
}

// Where a request's IPP message starts in `bytes`, its head ending at `headEnd`: right after
// the head, or after the first chunk's size line; -1 while that line is incomplete.
qsizetype ippStart(const QByteArray& bytes, qsizetype headEnd, bool chunked) {
  if (!chunked) return headEnd;
  const qsizetype line = bytes.indexOf("\r\n", headEnd);
  return line < 0 ? -1 : line + 2;
}

}  // namespace

IppProxy::IppProxy(const QString& listenPath, const QString& upstreamPath)
    : upstream_(upstreamPath) {
  sockaddr_un where{};
  if (::pipe(wake_) != 0 || !address(listenPath, where)) return;
  ::unlink(where.sun_path);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 || ::listen(fd, 64) != 0) {
    ::close(fd);
    return;
  }
  listen_ = fd;
  acceptor_ = std::thread([this] { acceptLoop(); });
}

IppProxy::~IppProxy() {
  stop_ = true;
  if (wake_[1] >= 0) {
    const char byte = 0;
    while (::write(wake_[1], &byte, 1) < 0 && errno == EINTR) {
    }
  }
  if (acceptor_.joinable()) acceptor_.join();
  for (std::thread& relay : relays_) relay.join();
  if (listen_ >= 0) ::close(listen_);
  for (const int fd : wake_) {
    if (fd >= 0) ::close(fd);
  }
}

void IppProxy::hold(int operation, int count, int skip) {
  const std::lock_guard lock(mutex_);
  holdOperation_ = operation;
  holdCount_ = count;
  holdSkip_ = skip;
}

void IppProxy::holdAfter(int count) {
  const std::lock_guard lock(mutex_);
  passBeforeHoldingAll_ = count;
}

void IppProxy::passAll() {
  const std::lock_guard lock(mutex_);
  holdOperation_ = -1;
  holdCount_ = 0;
  holdSkip_ = 0;
  passBeforeHoldingAll_ = -1;
  delayMs_ = 0;
}

std::vector<IppProxy::Request> IppProxy::requests() const {
  const std::lock_guard lock(mutex_);
  return seen_;
}

bool IppProxy::decide(int operation) {
  const std::lock_guard lock(mutex_);
  bool held = false;
  if (passBeforeHoldingAll_ >= 0) {
    held = passBeforeHoldingAll_ == 0;
    if (!held) --passBeforeHoldingAll_;
  }
  if (operation == holdOperation_ && holdSkip_ > 0) {
    --holdSkip_;
  } else if (operation == holdOperation_ && holdCount_ > 0) {
    held = true;
    --holdCount_;
  }
  seen_.push_back({operation, held});
  return held;
}

void IppProxy::acceptLoop() {
  while (!stop_) {
    pollfd fds[2] = {{listen_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    const int client = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    const std::lock_guard lock(mutex_);
    relays_.emplace_back([this, client] { relay(client); });
  }
}

void IppProxy::relay(int client) {
  sockaddr_un where{};
  const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (server < 0 || !address(upstream_, where) ||
      ::connect(server, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0) {
    if (server >= 0) ::close(server);
    ::close(client);
    return;
  }
  // The client's bytes of a request whose operation is not known yet, from its first byte.
  QByteArray request;
  bool reading = false;    // a request's start is being read
  bool headSent = false;   // its head went on already (it waits for 100 Continue)
  bool answering = false;  // the last bytes that moved were the scheduler's
  bool holding = false;    // a request was held: nothing more moves either way
  char buffer[64 * 1024];
  while (!stop_) {
    pollfd fds[3] = {{client, POLLIN, 0}, {server, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(fds, 3, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[2].revents) break;
    if (fds[0].revents) {
      const ssize_t n = ::read(client, buffer, sizeof buffer);
      if (n <= 0) break;
      if (holding) continue;
      QByteArray bytes(buffer, n);
      if (!reading && (answering || request.isEmpty())) {
        // After an answer the client starts a request, or sends more of the one before (the
        // document it was told to go on with).
        reading = bytes.startsWith("POST ") || bytes.startsWith("GET ");
        headSent = false;
        request.clear();
      }
      answering = false;
      if (!reading) {
        if (!sendAll(server, bytes.constData(), bytes.size())) break;
        continue;
      }
      request += bytes;
      const qsizetype headEnd = request.indexOf("\r\n\r\n");
      if (headEnd < 0) continue;
      const QByteArray head = request.left(headEnd).toLower();
      if (request.startsWith("GET ")) {
        // Files (a PPD), not IPP: passed on as they are.
        reading = false;
        if (!sendAll(server, request.constData(), request.size())) break;
        continue;
      }
      if (!headSent && head.contains("expect: 100-continue")) {
        if (!sendAll(server, request.constData(), headEnd + 4)) break;
        headSent = true;
      }
      const qsizetype at = ippStart(request, headEnd + 4, head.contains("chunked"));
      if (at < 0 || request.size() < at + 4) continue;
      const int operation = (static_cast<unsigned char>(request[at + 2]) << 8) |
                            static_cast<unsigned char>(request[at + 3]);
      reading = false;
      if (decide(operation)) {
        holding = true;
        continue;
      }
      const qsizetype from = headSent ? headEnd + 4 : 0;
      if (!sendAll(server, request.constData() + from, request.size() - from)) break;
      request.clear();
    }
    if (fds[1].revents) {
      const ssize_t n = ::read(server, buffer, sizeof buffer);
      if (n <= 0) break;
      if (holding) continue;
      const char* from = buffer;
      const char* end = buffer + n;
      if (!answering && n >= 12 && std::strncmp(buffer, "HTTP/1.1 100", 12) == 0) {
        // The interim 100 Continue goes on at once; what follows it in the same read is the
        // answer itself.
        const QByteArray bytes = QByteArray::fromRawData(buffer, n);
        const qsizetype interimEnd = bytes.indexOf("\r\n\r\n");
        const char* split = interimEnd < 0 ? end : buffer + interimEnd + 4;
        if (!sendAll(client, buffer, split - buffer)) break;
        from = split;
      }
      if (from == end) continue;
      if (!answering) {
        // The start of an answer: held back as a slow scheduler would.
        for (long long waited = 0; waited < delayMs_ && !stop_; waited += 20)
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      answering = true;
      if (!sendAll(client, from, end - from)) break;
    }
  }
  ::close(server);
  ::close(client);
}

}  // namespace testtools
