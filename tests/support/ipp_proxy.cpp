#include "ipp_proxy.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <linux/filter.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace testtools {

namespace {

using Clock = std::chrono::steady_clock;

// The proxy's receive buffer for a client while its bytes are read slowly.
constexpr int kSlowReceiveBuffer = 4096;
// The largest TCP segment announced to clients then.
constexpr int kSlowSegment = 1024;
// The segment of a narrow link, the least an IPv4 host must take.
constexpr int kNarrowSegment = 536;

bool address(const QString& path, sockaddr_un& where) {
  const QByteArray bytes = QFile::encodeName(path);
  if (bytes.size() >= static_cast<qsizetype>(sizeof where.sun_path)) return false;
  std::memset(&where, 0, sizeof where);
  where.sun_family = AF_UNIX;
  std::memcpy(where.sun_path, bytes.constData(), static_cast<size_t>(bytes.size()));
  return true;
}

sockaddr_in loopback(int port) {
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  where.sin_port = htons(static_cast<uint16_t>(port));
  return where;
}

int portOf(int fd, bool peer) {
  sockaddr_in where{};
  socklen_t size = sizeof where;
  const int got = peer ? ::getpeername(fd, reinterpret_cast<sockaddr*>(&where), &size)
                       : ::getsockname(fd, reinterpret_cast<sockaddr*>(&where), &size);
  return got == 0 && where.sin_family == AF_INET ? ntohs(where.sin_port) : -1;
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

const char* reasonPhrase(int status) {
  switch (status) {
    case 300:
      return "Multiple Choices";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 303:
      return "See Other";
    case 307:
      return "Temporary Redirect";
    case 308:
      return "Permanent Redirect";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 413:
      return "Payload Too Large";
    case 426:
      return "Upgrade Required";
    case 500:
      return "Internal Server Error";
    case 501:
      return "Not Implemented";
    case 502:
      return "Bad Gateway";
    case 503:
      return "Service Unavailable";
    case 504:
      return "Gateway Timeout";
    case 505:
      return "HTTP Version Not Supported";
    default:
      return "Error";
  }
}

// A TLS server's context with a certificate made now and signed by its own key, for 127.0.0.1
// and localhost, valid from an hour ago for a day; none if OpenSSL could not make one. It sends
// no session tickets: every connection does a whole handshake.
std::shared_ptr<SSL_CTX> selfSignedContext() {
  const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"),
                                                                &EVP_PKEY_free);
  const std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), &X509_free);
  if (!key || !certificate) return nullptr;
  X509* c = certificate.get();
  X509_set_version(c, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(c), 1);
  X509_gmtime_adj(X509_getm_notBefore(c), -3600);
  X509_gmtime_adj(X509_getm_notAfter(c), 24 * 3600);
  X509_NAME* name = X509_get_subject_name(c);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(c, name);
  X509V3_CTX v3;
  X509V3_set_ctx_nodb(&v3);
  X509V3_set_ctx(&v3, c, c, nullptr, nullptr, 0);
  if (X509_EXTENSION* names =
          X509V3_EXT_conf_nid(nullptr, &v3, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost")) {
    X509_add_ext(c, names, -1);
    X509_EXTENSION_free(names);
  }
  if (X509_set_pubkey(c, key.get()) != 1 || X509_sign(c, key.get(), EVP_sha256()) <= 0)
    return nullptr;
  std::shared_ptr<SSL_CTX> context(SSL_CTX_new(TLS_server_method()), &SSL_CTX_free);
  if (!context || SSL_CTX_use_certificate(context.get(), c) != 1 ||
      SSL_CTX_use_PrivateKey(context.get(), key.get()) != 1)
    return nullptr;
  SSL_CTX_set_num_tickets(context.get(), 0);
  return context;
}

// Where a request's IPP message starts in `bytes`, its head ending at `headEnd`: right after
// the head, or after the first chunk's size line; -1 while that line is incomplete.
qsizetype ippStart(const QByteArray& bytes, qsizetype headEnd, bool chunked) {
  if (!chunked) return headEnd;
  const qsizetype line = bytes.indexOf("\r\n", headEnd);
  return line < 0 ? -1 : line + 2;
}

// Where each of the scheduler's answers ends its head and its body in the bytes it sends, so
// that pauses fall at the same place in every answer and a connection can be closed right
// after one. It reads the status, Content-Length and chunked framing and nothing else. It
// frames a request's body as well, once its head was read.
class AnswerFraming {
 public:
  // Takes bytes of the head; returns how many of them belong to it.
  qsizetype takeHead(const char* data, qsizetype size) {
    const qsizetype before = head_.size();
    head_.append(data, size);
    const qsizetype end = head_.indexOf("\r\n\r\n", std::max<qsizetype>(0, before - 3));
    if (end < 0 && head_.size() > 64 * 1024) {
      // No HTTP head: whatever comes passes on as it is.
      headDone_ = true;
      body_ = Body::UntilClose;
      return size;
    }
    if (end < 0) return size;
    head_.truncate(end + 4);
    headDone_ = true;
    readHead();
    return head_.size() - before;
  }
  bool headDone() const { return headDone_; }
  const QByteArray& head() const { return head_; }
  bool interim() const { return status_ >= 100 && status_ < 200; }
  int status() const { return status_; }

  // A request's body follows this head instead: framed by its length, chunked, or none.
  void startRequest(const QByteArray& head) {
    *this = AnswerFraming();
    head_ = head;
    headDone_ = true;
    request_ = true;
    readHead();
  }

  // Takes up to `size` bytes of the body; returns how many belong to it, fewer only when the
  // answer ends.
  qsizetype takeBody(const char* data, qsizetype size) {
    qsizetype used = 0;
    while (used < size && !ended_) {
      if (body_ == Body::UntilClose) return size;
      if (body_ == Body::Length || chunk_ == Chunk::Data) {
        const qsizetype take = static_cast<qsizetype>(std::min<long long>(left_, size - used));
        used += take;
        left_ -= take;
        if (left_ > 0) continue;
        if (body_ == Body::Length) ended_ = true;
        chunk_ = Chunk::DataEnd;
        continue;
      }
      line_ += data[used++];
      if (!line_.endsWith("\r\n")) continue;
      if (chunk_ == Chunk::DataEnd) {
        chunk_ = Chunk::SizeLine;
      } else if (chunk_ == Chunk::SizeLine) {
        const qsizetype semicolon = line_.indexOf(';');
        bool ok = false;
        left_ =
            line_.left(semicolon < 0 ? line_.size() - 2 : semicolon).trimmed().toLongLong(&ok, 16);
        chunk_ = !ok || left_ <= 0 ? Chunk::Trailer : Chunk::Data;
      } else if (line_ == "\r\n") {
        ended_ = true;
      }
      line_.clear();
    }
    return used;
  }
  bool ended() const { return ended_; }

  // The next answer starts.
  void next() { *this = AnswerFraming(); }

 private:
  enum class Body { None, Length, Chunked, UntilClose };
  enum class Chunk { SizeLine, Data, DataEnd, Trailer };

  void readHead() {
    // A request's line has no status.
    status_ = request_ ? 0 : head_.mid(9, 3).toInt();
    const QByteArray lower = head_.toLower();
    const qsizetype length = lower.indexOf("\r\ncontent-length:");
    const qsizetype encoding = lower.indexOf("\r\ntransfer-encoding:");
    if (interim() || status_ == 204 || status_ == 304) {
      body_ = Body::None;
    } else if (encoding >= 0 && lower.indexOf("chunked", encoding) >= 0 &&
               lower.indexOf("chunked", encoding) < lower.indexOf("\r\n", encoding + 2)) {
      body_ = Body::Chunked;
    } else if (length >= 0) {
      body_ = Body::Length;
      const qsizetype from = length + 17;
      left_ = lower.mid(from, lower.indexOf("\r\n", from) - from).trimmed().toLongLong();
    } else {
      // A request without either has no body; an answer ends with its connection.
      body_ = request_ ? Body::None : Body::UntilClose;
    }
    ended_ = body_ == Body::None || (body_ == Body::Length && left_ <= 0);
  }

  QByteArray head_;
  bool headDone_ = false;
  bool request_ = false;
  int status_ = 0;
  Body body_ = Body::None;
  Chunk chunk_ = Chunk::SizeLine;
  long long left_ = 0;
  QByteArray line_;
  bool ended_ = false;
};

}  // namespace

// One client's connection and its own to the scheduler, relayed on a thread of its own.
class IppProxy::Connection {
 public:
  Connection(IppProxy& proxy, int client, int server)
      : proxy_(proxy), client_(client), server_(server) {}
  ~Connection() {
    if (tls_) SSL_free(tls_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  void run();

 private:
  // False once the connection is to end.
  bool fromClient(const char* data, qsizetype size);
  // A request to switch to TLS or another OPTIONS request, its head ending at `headEnd` of
  // request_: passed on, held, or switched by the proxy itself.
  bool optionsAsked(qsizetype headEnd);
  // Switches the client's connection to the proxy's own TLS: the handshake as the server.
  bool startTls(ssl_ctx_st* context);
  // Bytes of the client's as they came over the proxy's own TLS: what they decrypt to goes on
  // as the client's.
  bool fromClientOverTls(const char* data, qsizetype size);
  // Sends the TLS records made so far.
  bool flushTls();
  // Sends bytes to the client, encrypted once switched by the proxy itself.
  bool sendClient(const char* data, qsizetype size);
  // Answers the request whose IPP message starts at `at` of request_ as `decision` says.
  bool answerItself(qsizetype at, const Decision& decision);
  // The proxy's own answer to the request whose IPP message starts at `at` of request_.
  QByteArray ownAnswer(qsizetype at, const Decision& decision) const;
  // Answers the request whose head ends at `headEnd` of request_ with an HTTP error, if one is
  // set; then only reads and drops the client's bytes.
  bool answerHttpError(qsizetype headEnd, bool& answered);
  // Why a request read to its end is then refused by the proxy itself.
  enum class Refusal { None, Password, Encryption };
  // Starts to refuse the request whose head ends at `headEnd` of request_ once it has it whole,
  // as a server that reads a body before it looks at the login or the link: 100 Continue if the
  // client expects it, then its body is read to its end.
  bool refuseOnceRead(qsizetype headEnd, Refusal why);
  // More of the body of a request being refused; once it has come whole, the refusal: a 426
  // answer on a connection that goes on, or a 401 that closes it.
  bool refusedBody(const char* data, qsizetype size);
  // Answers the request being read with `answer` (an HTTP error of the proxy's own, which says
  // "Connection: close"), then closes the connection once the client has sent what it still
  // sends.
  bool answerAndClose(const QByteArray& answer);
  // A request's body is being read: the connection is not held or frozen, and no answer came
  // since its head.
  bool inBody() const { return bodyStarted_ && !answering_ && !holding_ && !lingering_; }
  // Cuts the connection if its request's body read so far is due; false once it is to end.
  bool cutIfDue();
  bool fromServer(const char* data, qsizetype size);
  // The start of the scheduler's answer, its head read whole; false once the connection is to
  // end.
  bool answerBegins();
  // Refuses the request being read for want of a password.
  bool refuseForPassword();
  // Sends answer bytes to the client, in pieces when trickling.
  bool toClient(const char* data, qsizetype size, bool head = false);
  // Sends body bytes, pausing at the set point of the body.
  bool bodyToClient(const char* data, qsizetype size);

  IppProxy& proxy_;
  const int client_;
  const int server_;
  // The client's bytes of a request whose operation is not known yet, from its first byte.
  QByteArray request_;
  bool reading_ = false;           // a request's start is being read
  bool headSent_ = false;          // its head went on already (it waits for 100 Continue)
  bool answering_ = false;         // the last bytes that moved were the scheduler's
  bool holding_ = false;           // a request was held: nothing more moves either way
  bool withholding_ = false;       // answers are read from the scheduler and dropped
  bool closeAfterAnswer_ = false;  // the connection ends with the answer on its way
  bool closeWithheld_ = false;     // the connection ends as the withheld answer begins
  bool bodyStarted_ = false;       // the head of the latest request was read
  qint64 bodyRead_ = 0;            // bytes of its body read, chunk size lines included
  bool frozen_ = false;            // nothing more is read or answered
  bool lingering_ = false;         // answered by the proxy: the client's bytes are dropped
  int requests_ = 0;               // requests of this connection passed on
  AnswerFraming answer_;
  Pacing pacing_;
  bool firstPiece_ = true;  // nothing of this answer went to the client yet
  qsizetype bodySent_ = 0;
  bool pausedInBody_ = false;
  int statusNext_ = 0;  // the status the answer to the request passed on is to get; 0: its own
  int status_ = 0;      // the same, for the answer going to the client now
  QByteArray ownNext_;  // the proxy's answer in place of the scheduler's next one; none if empty
  bool replacing_ = false;       // the scheduler's answer now is dropped, the proxy's went instead
  qint64 cutBodyNext_ = -1;      // the body bytes the answer to the request passed on may have
  qsizetype stopHeadNext_ = -1;  // the head bytes it may have, then it freezes
  qint64 cutBody_ = -1;          // the same, for the answer going to the client now
  Refusal refusing_ = Refusal::None;  // a request is read to its end, to be refused so
  AnswerFraming refused_;             // that request's body
  bool tunnel_ = false;               // switched to TLS: bytes pass both ways untouched
  SSL* tls_ = nullptr;     // switched to the proxy's own TLS: the client's bytes go through it
  BIO* tlsIn_ = nullptr;   // the client's records, for tls_ to read (tls_ owns it)
  BIO* tlsOut_ = nullptr;  // tls_'s records, for the client (tls_ owns it)
  // The latest request on this connection the proxy decided on, where requests() has it; none
  // while the next one is read.
  std::optional<size_t> latest_;
  Clock::time_point lastToClientAt_;  // when the latest bytes to the client began to go
  // Notes that the client left, seen at `at`.
  void clientLeft(Clock::time_point at) {
    if (latest_) proxy_.noteClientLeft(*latest_, at);
  }
};

IppProxy::IppProxy(const QString& upstreamPath) : upstream_(upstreamPath) {
  if (::pipe2(wake_, O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
  if (::pipe2(nudge_, O_CLOEXEC | O_NONBLOCK) != 0) nudge_[0] = nudge_[1] = -1;
}

IppProxy::IppProxy(const QString& listenPath, const QString& upstreamPath)
    : IppProxy(upstreamPath) {
  listenPath_ = listenPath;
  sockaddr_un where{};
  if (wake_[0] < 0 || nudge_[0] < 0 || !address(listenPath, where)) return;
  ::unlink(where.sun_path);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 || ::listen(fd, 64) != 0) {
    ::close(fd);
    return;
  }
  listen_ = fd;
  start();
}

std::unique_ptr<IppProxy> IppProxy::onLoopback(const QString& upstreamPath) {
  std::unique_ptr<IppProxy> proxy(new IppProxy(upstreamPath));
  if (proxy->wake_[0] < 0 || proxy->nudge_[0] < 0) return proxy;
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return proxy;
  const sockaddr_in where = loopback(0);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0 ||
      ::listen(fd, 64) != 0 || portOf(fd, false) < 0) {
    ::close(fd);
    return proxy;
  }
  // What the kernel reports is twice what was set; setting this gives the same buffer again.
  int size = 0;
  socklen_t sizeSize = sizeof size;
  if (::getsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, &sizeSize) == 0)
    proxy->defaultReceiveBuffer_ = size / 2;
  proxy->listen_ = fd;
  proxy->port_ = portOf(fd, false);
  proxy->start();
  return proxy;
}

void IppProxy::start() {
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
  for (Relay& relay : relays_) relay.thread.join();
  closeFillers();
  if (listen_ >= 0) ::close(listen_);
  for (const int fd : {wake_[0], wake_[1], nudge_[0], nudge_[1]}) {
    if (fd >= 0) ::close(fd);
  }
}

QString IppProxy::serverName() const {
  return port_ >= 0 ? QStringLiteral("127.0.0.1:%1").arg(port_) : listenPath_;
}

void IppProxy::delayAnswers(std::chrono::milliseconds delay) {
  const std::lock_guard lock(mutex_);
  pacing_.delayMs = delay.count();
}

void IppProxy::pauseAfterHead(std::chrono::milliseconds pause) {
  const std::lock_guard lock(mutex_);
  pacing_.afterHeadMs = pause.count();
}

void IppProxy::pauseInBody(qsizetype afterBytes, std::chrono::milliseconds pause) {
  const std::lock_guard lock(mutex_);
  pacing_.inBodyAfter = afterBytes;
  pacing_.inBodyMs = pause.count();
}

void IppProxy::trickleAnswers(qsizetype bytesPerStep, std::chrono::milliseconds step,
                              bool headsOnly) {
  const std::lock_guard lock(mutex_);
  pacing_.trickleBytes = bytesPerStep;
  pacing_.trickleMs = step.count();
  pacing_.trickleHeadsOnly = headsOnly;
}

void IppProxy::readRequestsAt(qsizetype bytesPerSecond, SlowLink link) {
  readRate_ = std::max<qsizetype>(bytesPerSecond, 0);
  // The smallest the kernel gives for the narrow link (it raises 1 to its own least).
  slowReceiveBuffer_ = link == SlowLink::Narrow ? 1 : kSlowReceiveBuffer;
  const int slowSegment = link == SlowLink::Narrow ? kNarrowSegment : kSlowSegment;
  if (port_ < 0) return;
  // Over TCP the window a connection starts with comes from the listener's buffer: set later,
  // the client would have sent megabytes before the first slow read.
  const int size = readRate_ > 0 ? slowReceiveBuffer_.load() : defaultReceiveBuffer_;
  ::setsockopt(listen_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
  // The client's kernel sizes its send buffer for ten segments of the largest size the proxy
  // announces: about 3 MiB with loopback's 64 KiB segments, some 50 KiB with these (0 is the
  // kernel's own size again).
  const int segment = readRate_ > 0 ? slowSegment : 0;
  ::setsockopt(listen_, IPPROTO_TCP, TCP_MAXSEG, &segment, sizeof segment);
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

void IppProxy::withholdAnswer(int operation, int count, bool thenClose) {
  const std::lock_guard lock(mutex_);
  withholdOperation_ = operation;
  withholdCount_ = count;
  withholdCloses_ = thenClose;
}

void IppProxy::closeAfterRequests(int n) {
  const std::lock_guard lock(mutex_);
  closeAfter_ = std::max(n, 0);
}

void IppProxy::closeEveryConnectionAfter(int n) {
  const std::lock_guard lock(mutex_);
  closeEachAfter_ = std::max(n, 0);
}

void IppProxy::dropNewRequests(bool drop) {
  const std::lock_guard lock(mutex_);
  dropping_ = drop;
}

void IppProxy::passAll() {
  {
    const std::lock_guard lock(mutex_);
    holdOperation_ = -1;
    holdCount_ = 0;
    holdSkip_ = 0;
    passBeforeHoldingAll_ = -1;
    withholdOperation_ = -1;
    withholdCount_ = 0;
    closeAfter_ = 0;
    closeEachAfter_ = 0;
    dropping_ = false;
    passBeforeDropping_ = -1;
    answerOperation_ = -1;
    statusOperation_ = -1;
    httpError_ = 0;
    bodyCutAfter_ = 0;
    bodyCuts_ = {};
    headStops_ = {};
    pacing_ = Pacing();
  }
  readRequestsAt(0);
  resumeAccepting();
}

std::vector<IppProxy::Request> IppProxy::requests() const {
  const std::lock_guard lock(mutex_);
  return seen_;
}

std::vector<Clock::time_point> IppProxy::takenAt() const {
  const std::lock_guard lock(mutex_);
  return takenAt_;
}

std::optional<Clock::time_point> IppProxy::firstSeenLocked(int operation, bool heldOnly) const {
  for (const Request& request : seen_) {
    if (request.operation == operation && (request.held || !heldOnly)) return request.seenAt;
  }
  return std::nullopt;
}

std::optional<Clock::time_point> IppProxy::firstSeen(int operation, bool heldOnly) const {
  const std::lock_guard lock(mutex_);
  return firstSeenLocked(operation, heldOnly);
}

bool IppProxy::waitForRequest(int operation, std::chrono::milliseconds limit, bool heldOnly) const {
  std::unique_lock lock(mutex_);
  return requestSeen_.wait_for(lock, limit,
                               [&] { return firstSeenLocked(operation, heldOnly).has_value(); });
}

IppProxy::Pacing IppProxy::pacing() const {
  const std::lock_guard lock(mutex_);
  return pacing_;
}

bool IppProxy::rest(long long ms) const {
  const Clock::time_point until = Clock::now() + std::chrono::milliseconds(ms);
  while (!stop_) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) return true;
    pollfd wake{wake_[0], POLLIN, 0};
    if (::poll(&wake, 1, static_cast<int>(std::min<long long>(left, 60'000))) > 0) return false;
  }
  return false;
}

void IppProxy::dropAfter(int count) {
  const std::lock_guard lock(mutex_);
  passBeforeDropping_ = count;
}

void IppProxy::freezeAfterBodyBytes(qint64 n) {
  const std::lock_guard lock(mutex_);
  bodyCutAfter_ = std::max<qint64>(n, 0);
  bodyCut_ = BodyCut::Freeze;
}

void IppProxy::resetAfterBodyBytes(qint64 n) {
  const std::lock_guard lock(mutex_);
  bodyCutAfter_ = std::max<qint64>(n, 0);
  bodyCut_ = BodyCut::Reset;
}

bool IppProxy::canDropLinks() {
  const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (probe < 0) return false;
  sock_filter none = BPF_STMT(BPF_RET | BPF_K, 0);
  const sock_fprog filter{1, &none};
  const bool can = ::setsockopt(probe, SOL_SOCKET, SO_ATTACH_FILTER, &filter, sizeof filter) == 0;
  ::close(probe);
  return can;
}

void IppProxy::dropLinkAfterBodyBytes(qint64 n) {
  const std::lock_guard lock(mutex_);
  bodyCutAfter_ = std::max<qint64>(n, 0);
  bodyCut_ = BodyCut::LinkDown;
}

qint64 IppProxy::bodyCutAfter() const {
  const std::lock_guard lock(mutex_);
  return bodyCutAfter_;
}

std::optional<IppProxy::BodyCut> IppProxy::claimBodyCut(qint64 bodyRead) {
  const std::lock_guard lock(mutex_);
  if (bodyCutAfter_ <= 0 || bodyRead < bodyCutAfter_) return std::nullopt;
  bodyCutAfter_ = 0;
  return bodyCut_;
}

void IppProxy::answerHttpError(int httpStatus, const QByteArray& path) {
  const std::lock_guard lock(mutex_);
  httpError_ = std::max(httpStatus, 0);
  httpErrorPath_ = path;
}

void IppProxy::requirePassword(const QByteArray& password, bool onceRead, const QByteArray& path) {
  const std::lock_guard lock(mutex_);
  password_ = password;
  passwordOnceRead_ = onceRead;
  passwordPath_ = path;
}

int IppProxy::passwordRefusals() const {
  const std::lock_guard lock(mutex_);
  return passwordRefusals_;
}

void IppProxy::requireEncryption(bool require, Upgrade upgrade,
                                 std::chrono::milliseconds acceptPause, const QByteArray& path) {
  // Made before the lock: a key and a signature take a while.
  std::shared_ptr<SSL_CTX> context = upgrade == Upgrade::Itself ? selfSignedContext() : nullptr;
  const std::lock_guard lock(mutex_);
  encryptionRequired_ = require;
  encryptionPath_ = path;
  upgrade_ = upgrade;
  acceptPauseMs_ = std::max<long long>(acceptPause.count(), 0);
  if (context) tlsContext_ = std::move(context);
}

IppProxy::Upgrade IppProxy::upgradeAsked(std::shared_ptr<ssl_ctx_st>& context) const {
  const std::lock_guard lock(mutex_);
  if (!encryptionRequired_) return Upgrade::Pass;
  context = tlsContext_;
  return upgrade_;
}

long long IppProxy::acceptPauseMs() const {
  const std::lock_guard lock(mutex_);
  return encryptionRequired_ ? acceptPauseMs_ : 0;
}

bool IppProxy::encryptionRequired(const QByteArray& request) const {
  const std::lock_guard lock(mutex_);
  return encryptionRequired_ &&
         (encryptionPath_.isEmpty() || request.startsWith("POST " + encryptionPath_));
}

IppProxy::Clock::time_point IppProxy::noteUpgradeRequired(int operation, bool encrypted,
                                                          size_t& request) {
  const std::lock_guard lock(mutex_);
  Request seen{operation};
  seen.httpStatus = 426;
  seen.encrypted = encrypted;
  seen.seenAt = Clock::now();
  request = seen_.size();
  seen_.push_back(seen);
  requestSeen_.notify_all();
  return seen.seenAt;
}

void IppProxy::noteHeldUpgrade() {
  const std::lock_guard lock(mutex_);
  Request seen;
  seen.held = true;
  seen.seenAt = Clock::now();
  seen_.push_back(seen);
  requestSeen_.notify_all();
}

bool IppProxy::refusedForPassword(QByteArray& request, qsizetype headEnd, bool& onceRead) {
  const std::lock_guard lock(mutex_);
  onceRead = passwordOnceRead_;
  if (password_.isEmpty() || !request.startsWith("POST " + passwordPath_)) return false;
  const QList<QByteArray> lines = request.left(headEnd).split('\n');
  for (const QByteArray& line : lines) {
    const QByteArray trimmed = line.trimmed();
    if (!trimmed.toLower().startsWith("authorization: basic ")) continue;
    const QByteArray credentials = QByteArray::fromBase64(trimmed.mid(21).trimmed());
    if (credentials.mid(credentials.indexOf(':') + 1) != password_) break;
    // The scheduler is not to check it again.
    const qsizetype from = request.indexOf(line);
    request.remove(from, line.size() + 1);
    return false;
  }
  ++passwordRefusals_;
  return true;
}

int IppProxy::httpErrorFor(int operation, const QByteArray& request) {
  const std::lock_guard lock(mutex_);
  if (httpError_ <= 0) return 0;
  if (!httpErrorPath_.isEmpty() && !request.startsWith("POST " + httpErrorPath_)) return 0;
  Request seen{operation};
  seen.httpStatus = httpError_;
  seen.seenAt = Clock::now();
  seen_.push_back(seen);
  requestSeen_.notify_all();
  return httpError_;
}

void IppProxy::cutAnswer(int operation, qint64 bodyBytes, int count) {
  const std::lock_guard lock(mutex_);
  bodyCuts_ = {operation, count, std::max<qint64>(bodyBytes, 0)};
}

void IppProxy::stopInHead(int operation, qsizetype headBytes, int count) {
  const std::lock_guard lock(mutex_);
  headStops_ = {operation, count, std::max<qsizetype>(headBytes, 0)};
}

qint64 IppProxy::AnswerCut::claim(int requestOperation) {
  if (count == 0 || (operation != kAnyOperation && operation != requestOperation)) return -1;
  if (count > 0) --count;
  return at;
}

void IppProxy::answerStatus(int operation, int status) {
  const std::lock_guard lock(mutex_);
  statusOperation_ = operation;
  statusValue_ = status;
}

void IppProxy::answerWith(int operation, int status, const QByteArray& message, bool onceRead) {
  const std::lock_guard lock(mutex_);
  answerOperation_ = operation;
  answerStatus_ = status;
  answerMessage_ = message;
  answerOnceRead_ = onceRead;
}

IppProxy::Decision IppProxy::decide(int operation, int onConnection) {
  const std::lock_guard lock(mutex_);
  Request seen{operation};
  seen.seenAt = Clock::now();
  const auto note = [this](const Request& request) {
    seen_.push_back(request);
    requestSeen_.notify_all();
  };
  Decision decision;
  decision.request = seen_.size();
  if (passBeforeDropping_ == 0) dropping_ = true;
  if (passBeforeDropping_ > 0) --passBeforeDropping_;
  if (dropping_) {
    seen.dropped = true;
    note(seen);
    decision.verdict = Verdict::Drop;
    return decision;
  }
  if (passBeforeHoldingAll_ >= 0) {
    seen.held = passBeforeHoldingAll_ == 0;
    if (!seen.held) --passBeforeHoldingAll_;
  }
  if (operation == holdOperation_ && holdSkip_ > 0) {
    --holdSkip_;
  } else if (operation == holdOperation_ && (holdCount_ > 0 || holdCount_ == kEvery)) {
    seen.held = true;
    if (holdCount_ > 0) --holdCount_;
  }
  if (!seen.held && operation == answerOperation_) {
    answerOperation_ = -1;
    // Used once: the connection's thread takes it whole, so that no copy of it is shared with
    // the test's thread, which may set the next one.
    QByteArray message = std::exchange(answerMessage_, {});
    if (!answerOnceRead_) {
      note(seen);
      decision.verdict = Verdict::Answer;
      decision.status = answerStatus_;
      decision.message = std::move(message);
      return decision;
    }
    decision.status = answerStatus_;
    decision.message = std::move(message);
    decision.answerOnceRead = true;
  }
  if (seen.held) {
    decision.verdict = Verdict::Hold;
  } else if (operation == withholdOperation_ && withholdCount_ > 0) {
    --withholdCount_;
    seen.withheld = true;
    decision.verdict = Verdict::Withhold;
    decision.closeWithheld = withholdCloses_;
  }
  if (decision.verdict == Verdict::Pass) {
    if (operation == statusOperation_) {
      statusOperation_ = -1;
      decision.answerStatus = statusValue_;
    }
    decision.cutBodyAt = bodyCuts_.claim(operation);
    decision.stopHeadAt = headStops_.claim(operation);
    if (closeAfter_ > 0 && --closeAfter_ == 0) decision.closeAfterAnswer = true;
    if (closeEachAfter_ > 0 && onConnection >= closeEachAfter_) decision.closeAfterAnswer = true;
  }
  note(seen);
  return decision;
}

void IppProxy::noteAnswerStopped(size_t request, Clock::time_point at) {
  const std::lock_guard lock(mutex_);
  if (request < seen_.size()) seen_[request].answerStoppedAt = at;
}

void IppProxy::noteClientLeft(size_t request, Clock::time_point at) {
  const std::lock_guard lock(mutex_);
  if (request < seen_.size() && !seen_[request].clientLeftAt) seen_[request].clientLeftAt = at;
}

void IppProxy::nudgeAcceptor() {
  const char byte = 0;
  while (::write(nudge_[1], &byte, 1) < 0 && errno == EINTR) {
  }
}

void IppProxy::stopAccepting() {
  std::unique_lock lock(mutex_);
  // Told to stop: a pause after a 426 no longer ends by itself.
  resumeAt_.reset();
  if (!accepting_ || listen_ < 0) return;
  accepting_ = false;
  acceptorParked_ = false;
  lock.unlock();
  nudgeAcceptor();
  lock.lock();
  // Nothing may be accepted once the queue is being filled, or a filler would be taken.
  acceptorChanged_.wait_for(lock, std::chrono::seconds(10),
                            [this] { return acceptorParked_ || stop_; });
  lock.unlock();
  if (port_ >= 0) fillListenQueue();
}

void IppProxy::resumeAccepting() {
  std::unique_lock lock(mutex_);
  resumeAt_.reset();
  if (accepting_ || listen_ < 0) return;
  lock.unlock();
  // The fillers go first, or the larger queue would take the one still connecting.
  closeFillers();
  if (port_ >= 0) ::listen(listen_, 64);
  lock.lock();
  accepting_ = true;
  lock.unlock();
  nudgeAcceptor();
}

void IppProxy::resumeAcceptingAt(Clock::time_point when) {
  {
    const std::lock_guard lock(mutex_);
    // A later 426 holds the queue full for longer.
    resumeAt_ = resumeAt_ ? std::max(*resumeAt_, when) : when;
  }
  nudgeAcceptor();
}

void IppProxy::fillListenQueue() {
  // With a queue of one, the kernel takes one connection more and then drops every SYN, so a
  // connect() waits for an answer that never comes (the client's SYN is sent again, for about
  // two minutes) rather than being refused. Fillers are added until one of them hangs so.
  ::listen(listen_, 0);
  const sockaddr_in where = loopback(port_);
  for (int i = 0; i < 8; ++i) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0 &&
        errno != EINPROGRESS) {
      ::close(fd);
      return;
    }
    {
      const std::lock_guard lock(mutex_);
      fillers_.push_back(fd);
      fillerPorts_.push_back(portOf(fd, false));
    }
    pollfd connected{fd, POLLOUT, 0};
    if (::poll(&connected, 1, 300) == 0) return;
  }
}

void IppProxy::closeFillers() {
  const std::lock_guard lock(mutex_);
  for (const int fd : fillers_) ::close(fd);
  fillers_.clear();
}

void IppProxy::acceptLoop() {
  while (!stop_) {
    bool accepting = false;
    int timeout = -1;  // until a connection or a nudge comes
    {
      const std::lock_guard lock(mutex_);
      accepting = accepting_;
      acceptorParked_ = !accepting;
      if (!accepting && resumeAt_) {
        timeout = static_cast<int>(std::max<long long>(
            0, std::chrono::ceil<std::chrono::milliseconds>(*resumeAt_ - Clock::now()).count()));
      }
    }
    acceptorChanged_.notify_all();
    if (timeout == 0) {
      // A pause after a 426 is over.
      resumeAccepting();
      continue;
    }
    pollfd fds[3] = {
        {accepting ? listen_ : -1, POLLIN, 0}, {wake_[0], POLLIN, 0}, {nudge_[0], POLLIN, 0}};
    if (::poll(fds, 3, timeout) < 0 && errno != EINTR) return;
    if (fds[1].revents) return;
    if (fds[2].revents) {
      char bytes[64];
      while (::read(nudge_[0], bytes, sizeof bytes) > 0) {
      }
      continue;
    }
    if (!(fds[0].revents & POLLIN)) continue;
    const int client = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    const std::lock_guard lock(mutex_);
    if (port_ >= 0) {
      // A filler of the queue, left there when connections were taken again.
      const auto filler = std::find(fillerPorts_.begin(), fillerPorts_.end(), portOf(client, true));
      if (filler != fillerPorts_.end()) {
        fillerPorts_.erase(filler);
        ::close(client);
        continue;
      }
    }
    if (readRate_ > 0) {
      const int size = slowReceiveBuffer_;
      ::setsockopt(client, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    }
    ++connections_;
    takenAt_.push_back(Clock::now());
    relays_.remove_if([](Relay& done) {
      if (!done.ended) return false;
      done.thread.join();
      return true;
    });
    Relay& added = relays_.emplace_back();
    added.thread = std::thread([this, client, &added] { relay(client, added.ended); });
  }
}

void IppProxy::relay(int client, std::atomic<bool>& ended) {
  const struct Ends {
    std::atomic<bool>& ended;
    ~Ends() { ended = true; }
  } ends{ended};
  sockaddr_un where{};
  const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (server < 0 || !address(upstream_, where) ||
      ::connect(server, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0) {
    if (server >= 0) ::close(server);
    ::close(client);
    return;
  }
  Connection(*this, client, server).run();
  ::close(server);
  ::close(client);
}

void IppProxy::Connection::run() {
  bool smallBuffer = proxy_.readRate_ > 0;  // cut already when it was accepted
  Clock::time_point readAgainAt = Clock::now();
  char buffer[64 * 1024];
  while (!proxy_.stop_) {
    if (frozen_) {
      // Nothing is read either way; only the client's leaving, or the proxy's stop, ends it.
      pollfd fds[2] = {{client_, POLLRDHUP, 0}, {proxy_.wake_[0], POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0 && errno == EINTR) continue;
      if (fds[0].revents && !fds[1].revents) clientLeft(Clock::now());
      break;
    }
    const qsizetype rate = proxy_.readRate_;
    bool readClient = true;
    int timeout = -1;
    if (rate > 0 && !lingering_) {
      if (!smallBuffer) {
        // A connection that was open already: the rate shows once its buffered bytes are read.
        const int size = proxy_.slowReceiveBuffer_;
        ::setsockopt(client_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
        smallBuffer = true;
      }
      const Clock::time_point now = Clock::now();
      if (now < readAgainAt) {
        // The client is not read until its rate allows; a timeout, not a loop, waits for it.
        readClient = false;
        timeout = static_cast<int>(
            std::chrono::ceil<std::chrono::milliseconds>(readAgainAt - now).count());
      }
    }
    pollfd fds[3] = {{readClient ? client_ : -1, POLLIN, 0},
                     {lingering_ || tls_ ? -1 : server_, POLLIN, 0},
                     {proxy_.wake_[0], POLLIN, 0}};
    if (::poll(fds, 3, timeout) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    const Clock::time_point woke = Clock::now();
    if (fds[2].revents) break;
    if (fds[0].revents) {
      // At a set rate the client is read in pieces of a twentieth of a second's worth.
      qsizetype most = rate > 0 && !lingering_ ? std::clamp<qsizetype>(rate / 20, 1, sizeof buffer)
                                               : static_cast<qsizetype>(sizeof buffer);
      if (inBody()) {
        // A body already past the cut is cut once its client sends more (not when it leaves).
        char next = 0;
        if (::recv(client_, &next, 1, MSG_PEEK | MSG_DONTWAIT) == 1 && !cutIfDue()) break;
        if (frozen_) continue;
        // Nothing past the cut is read.
        const qint64 cutAfter = proxy_.bodyCutAfter();
        if (cutAfter > bodyRead_)
          most = static_cast<qsizetype>(std::min<qint64>(most, cutAfter - bodyRead_));
      }
      const ssize_t n = ::read(client_, buffer, static_cast<size_t>(most));
      if (n <= 0) {
        clientLeft(woke);
        break;
      }
      proxy_.clientBytes_ += n;
      if (tls_) {
        if (!fromClientOverTls(buffer, n)) break;
        continue;
      }
      if (rate > 0) readAgainAt = Clock::now() + std::chrono::microseconds(n * 1'000'000 / rate);
      if (!fromClient(buffer, n)) break;
      if (inBody() && !cutIfDue()) break;
      if (frozen_) continue;
    }
    if (fds[1].revents) {
      const ssize_t n = ::read(server_, buffer, sizeof buffer);
      if (n <= 0) break;
      if (!fromServer(buffer, n)) break;
    }
  }
}

bool IppProxy::Connection::cutIfDue() {
  const std::optional<BodyCut> cut = proxy_.claimBodyCut(bodyRead_);
  if (!cut) return true;
  if (*cut == BodyCut::Reset) {
    // Closed with no linger: the kernel sends a reset instead of the orderly end.
    const linger now{1, 0};
    ::setsockopt(client_, SOL_SOCKET, SO_LINGER, &now, sizeof now);
    return false;
  }
  if (*cut == BodyCut::LinkDown && proxy_.port_ >= 0) {
    // Nothing more of the client's gets in: a socket filter that keeps nothing drops each of
    // its segments before TCP sees it, so none is acknowledged.
    sock_filter none = BPF_STMT(BPF_RET | BPF_K, 0);
    const sock_fprog filter{1, &none};
    ::setsockopt(client_, SOL_SOCKET, SO_ATTACH_FILTER, &filter, sizeof filter);
    // What got in before is taken, and goes no further: the window the kernel announces opens,
    // and the client's kernel sends into it, again and again.
    int queued = 0;
    if (::ioctl(client_, FIONREAD, &queued) != 0) queued = 0;
    char taken[64 * 1024];
    while (queued > 0) {
      const ssize_t n =
          ::recv(client_, taken, std::min<size_t>(sizeof taken, queued), MSG_DONTWAIT);
      if (n <= 0) break;
      proxy_.clientBytes_ += n;
      queued -= static_cast<int>(n);
    }
  }
  frozen_ = true;
  return true;
}

bool IppProxy::Connection::fromClient(const char* data, qsizetype size) {
  if (tunnel_) return sendAll(server_, data, size);
  if (holding_ || lingering_) return true;
  if (refusing_ != Refusal::None) return refusedBody(data, size);
  QByteArray bytes(data, size);
  if (!reading_ && (answering_ || request_.isEmpty())) {
    // After an answer the client starts a request, or sends more of the one before (the
    // document it was told to go on with).
    reading_ =
        bytes.startsWith("POST ") || bytes.startsWith("GET ") || bytes.startsWith("OPTIONS ");
    headSent_ = false;
    request_.clear();
    if (reading_) {
      latest_.reset();
      bodyStarted_ = false;
      bodyRead_ = 0;
    }
  }
  answering_ = false;
  if (!reading_) {
    bodyRead_ += size;
    return sendAll(server_, bytes.constData(), bytes.size());
  }
  request_ += bytes;
  qsizetype headEnd = request_.indexOf("\r\n\r\n");
  if (headEnd < 0) return true;
  bodyStarted_ = true;
  bodyRead_ = request_.size() - (headEnd + 4);
  if (!tls_ && request_.startsWith("OPTIONS ")) return optionsAsked(headEnd);
  if (!headSent_) {
    if (tls_ || proxy_.encryptionRequired(request_))
      return refuseOnceRead(headEnd, Refusal::Encryption);
    bool answered = false;
    const bool sent = answerHttpError(headEnd, answered);
    if (answered) return sent;
    bool onceRead = false;
    if (proxy_.refusedForPassword(request_, headEnd, onceRead))
      return onceRead ? refuseOnceRead(headEnd, Refusal::Password) : refuseForPassword();
    // The password's line may have gone.
    headEnd = request_.indexOf("\r\n\r\n");
  }
  const QByteArray head = request_.left(headEnd).toLower();
  if (request_.startsWith("GET ")) {
    // Files (a PPD), not IPP: passed on as they are.
    reading_ = false;
    return sendAll(server_, request_.constData(), request_.size());
  }
  if (!headSent_ && head.contains("expect: 100-continue")) {
    if (!sendAll(server_, request_.constData(), headEnd + 4)) return false;
    headSent_ = true;
  }
  const qsizetype at = ippStart(request_, headEnd + 4, head.contains("chunked"));
  if (at < 0 || request_.size() < at + 4) return true;
  const int operation = (static_cast<unsigned char>(request_[at + 2]) << 8) |
                        static_cast<unsigned char>(request_[at + 3]);
  reading_ = false;
  const Decision decision = proxy_.decide(operation, requests_ + 1);
  latest_ = decision.request;
  switch (decision.verdict) {
    case Verdict::Drop:
      return false;
    case Verdict::Hold:
      holding_ = true;
      return true;
    case Verdict::Withhold:
      withholding_ = true;
      closeWithheld_ = decision.closeWithheld;
      break;
    case Verdict::Answer:
      holding_ = true;
      return answerItself(at, decision);
    case Verdict::Pass:
      break;
  }
  ++requests_;
  closeAfterAnswer_ = closeAfterAnswer_ || decision.closeAfterAnswer;
  statusNext_ = decision.answerStatus;
  cutBodyNext_ = decision.cutBodyAt;
  stopHeadNext_ = decision.stopHeadAt;
  if (decision.answerOnceRead) ownNext_ = ownAnswer(at, decision);
  const qsizetype from = headSent_ ? headEnd + 4 : 0;
  const bool sent = sendAll(server_, request_.constData() + from, request_.size() - from);
  request_.clear();
  return sent;
}

bool IppProxy::Connection::optionsAsked(qsizetype headEnd) {
  reading_ = false;
  // "Connection: Upgrade" (any case, perhaps among other options) asks for TLS.
  bool upgrade = false;
  for (const QByteArray& line : request_.left(headEnd).toLower().split('\n')) {
    if (line.startsWith("connection:") && line.contains("upgrade")) upgrade = true;
  }
  std::shared_ptr<ssl_ctx_st> context;
  const Upgrade what = upgrade ? proxy_.upgradeAsked(context) : Upgrade::Pass;
  if (what == Upgrade::Hold) {
    holding_ = true;
    proxy_.noteHeldUpgrade();
    return true;
  }
  if (what == Upgrade::Pass) {
    // As a file's GET: the scheduler's answer (perhaps 101 Switching Protocols) follows.
    return sendAll(server_, request_.constData(), request_.size());
  }
  // Switched here: 101 in the clear, the handshake, and the upgrade request's own answer over
  // TLS, as the scheduler gives it. The next bytes start a request.
  request_.clear();
  answering_ = true;
  static constexpr char kSwitching[] =
      "HTTP/1.1 101 Switching Protocols\r\nConnection: Upgrade\r\n"
      "Upgrade: TLS/1.2,TLS/1.1,TLS/1.0\r\n\r\n";
  static constexpr char kAllowed[] =
      "HTTP/1.1 200 OK\r\nAllow: GET, HEAD, OPTIONS, POST, PUT\r\nContent-Length: 0\r\n\r\n";
  if (!context || !sendAll(client_, kSwitching, sizeof kSwitching - 1) || !startTls(context.get()))
    return false;
  ++proxy_.upgrades_;
  return sendClient(kAllowed, sizeof kAllowed - 1) && fromClientOverTls(nullptr, 0);
}

bool IppProxy::Connection::startTls(ssl_ctx_st* context) {
  tls_ = SSL_new(context);
  if (!tls_) return false;
  tlsIn_ = BIO_new(BIO_s_mem());
  tlsOut_ = BIO_new(BIO_s_mem());
  if (!tlsIn_ || !tlsOut_) {
    BIO_free(tlsIn_);
    BIO_free(tlsOut_);
    tlsIn_ = tlsOut_ = nullptr;
    return false;
  }
  // The records pass through memory, read and sent here: sends never raise SIGPIPE, and a
  // wait for the client's next record also watches for the proxy's stop.
  SSL_set_bio(tls_, tlsIn_, tlsOut_);
  SSL_set_accept_state(tls_);
  char records[16 * 1024];
  while (true) {
    const int done = SSL_do_handshake(tls_);
    if (!flushTls()) return false;
    if (done == 1) return true;
    if (SSL_get_error(tls_, done) != SSL_ERROR_WANT_READ) return false;
    pollfd fds[2] = {{client_, POLLIN, 0}, {proxy_.wake_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (fds[1].revents) return false;
    const ssize_t n = ::read(client_, records, sizeof records);
    if (n <= 0) return false;
    proxy_.clientBytes_ += n;
    BIO_write(tlsIn_, records, static_cast<int>(n));
  }
}

bool IppProxy::Connection::fromClientOverTls(const char* data, qsizetype size) {
  if (size > 0 && BIO_write(tlsIn_, data, static_cast<int>(size)) != size) return false;
  char plain[16 * 1024];
  while (true) {
    const int n = SSL_read(tls_, plain, sizeof plain);
    if (n > 0) {
      if (!fromClient(plain, n)) return false;
      continue;
    }
    const int error = SSL_get_error(tls_, n);
    // Whatever the read made (an alert) goes too; then more records are awaited, unless the
    // client closed its TLS or broke it.
    return flushTls() && error == SSL_ERROR_WANT_READ;
  }
}

bool IppProxy::Connection::flushTls() {
  char records[16 * 1024];
  int n = 0;
  while ((n = BIO_read(tlsOut_, records, sizeof records)) > 0) {
    if (!sendAll(client_, records, n)) return false;
  }
  return true;
}

bool IppProxy::Connection::sendClient(const char* data, qsizetype size) {
  if (!tls_) return sendAll(client_, data, size);
  while (size > 0) {
    const int n = SSL_write(tls_, data, static_cast<int>(std::min<qsizetype>(size, 1 << 20)));
    if (n <= 0) return false;
    data += n;
    size -= n;
  }
  return flushTls();
}

bool IppProxy::Connection::answerItself(qsizetype at, const Decision& decision) {
  const QByteArray answer = ownAnswer(at, decision);
  request_.clear();
  return sendClient(answer.constData(), answer.size());
}

QByteArray IppProxy::Connection::ownAnswer(qsizetype at, const Decision& decision) const {
  const auto attribute = [](char tag, const QByteArray& name, const QByteArray& value) {
    QByteArray bytes(1, tag);
    for (const QByteArray& part : {name, value}) {
      bytes += static_cast<char>(part.size() >> 8);
      bytes += static_cast<char>(part.size() & 0xff);
      bytes += part;
    }
    return bytes;
  };
  QByteArray ipp;
  ipp += '\x02';
  ipp += '\x00';
  ipp += static_cast<char>(decision.status >> 8);
  ipp += static_cast<char>(decision.status & 0xff);
  ipp += request_.mid(at + 4, 4);  // the request's id
  ipp += '\x01';                   // operation attributes
  ipp += attribute('\x47', "attributes-charset", "utf-8");
  ipp += attribute('\x48', "attributes-natural-language", "en");
  ipp += attribute('\x41', "status-message", decision.message);
  ipp += '\x03';
  return "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " +
         QByteArray::number(ipp.size()) + "\r\n\r\n" + ipp;
}

bool IppProxy::Connection::answerHttpError(qsizetype headEnd, bool& answered) {
  const qsizetype at =
      ippStart(request_, headEnd + 4, request_.left(headEnd).toLower().contains("chunked"));
  const int operation = request_.startsWith("POST ") && at >= 0 && request_.size() >= at + 4
                            ? (static_cast<unsigned char>(request_[at + 2]) << 8) |
                                  static_cast<unsigned char>(request_[at + 3])
                            : 0;
  const int status = proxy_.httpErrorFor(operation, request_);
  answered = status > 0;
  if (!answered) return true;
  const QByteArray text = QByteArray::number(status) + ' ' + reasonPhrase(status) + '\n';
  // A web server that moved: the same path elsewhere.
  const QByteArray path = request_.left(request_.indexOf("\r\n")).split(' ').value(1, "/");
  const QByteArray location =
      status >= 300 && status < 400 ? "Location: http://localhost:8631" + path + "\r\n" : "";
  return answerAndClose("HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) +
                        "\r\n" + location + "Content-Type: text/plain\r\nContent-Length: " +
                        QByteArray::number(text.size()) + "\r\nConnection: close\r\n\r\n" + text);
}

bool IppProxy::Connection::refuseOnceRead(qsizetype headEnd, Refusal why) {
  reading_ = false;
  refusing_ = why;
  refused_.startRequest(request_.left(headEnd + 4));
  const QByteArray body = request_.mid(headEnd + 4);
  request_.truncate(headEnd + 4);
  if (request_.toLower().contains("expect: 100-continue")) {
    static constexpr char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
    if (!sendClient(kContinue, sizeof kContinue - 1)) return false;
  }
  return refusedBody(body.constData(), body.size());
}

bool IppProxy::Connection::refusedBody(const char* data, qsizetype size) {
  // The first bytes of the body are kept for its IPP operation.
  if (request_.size() < 64 * 1024) request_.append(data, size);
  const qsizetype used = refused_.takeBody(data, size);
  if (!refused_.ended()) return true;
  if (std::exchange(refusing_, Refusal::None) == Refusal::Password) return refuseForPassword();
  const qsizetype headEnd = request_.indexOf("\r\n\r\n");
  const qsizetype at =
      ippStart(request_, headEnd + 4, request_.left(headEnd).toLower().contains("chunked"));
  // A server slow to take the connection the client makes next: no new one is taken from just
  // before the 426 goes until the pause after it is over.
  const long long pause = tls_ ? 0 : proxy_.acceptPauseMs();
  if (pause > 0) proxy_.stopAccepting();
  // The client's leaving the connection is noted on it, as on a request passed on.
  size_t noted = 0;
  const Clock::time_point refusedAt = proxy_.noteUpgradeRequired(
      request_.startsWith("POST ") && at >= 0 && request_.size() >= at + 4
          ? (static_cast<unsigned char>(request_[at + 2]) << 8) |
                static_cast<unsigned char>(request_[at + 3])
          : 0,
      tls_ != nullptr, noted);
  latest_ = noted;
  if (pause > 0) proxy_.resumeAcceptingAt(refusedAt + std::chrono::milliseconds(pause));
  request_.clear();
  // The next bytes start a request.
  answering_ = true;
  const QByteArray text = "Encryption is required: upgrade to TLS.\n";
  const QByteArray answer =
      "HTTP/1.1 426 Upgrade Required\r\nConnection: Upgrade\r\n"
      "Upgrade: TLS/1.2,TLS/1.1,TLS/1.0\r\nContent-Type: text/plain\r\nContent-Length: " +
      QByteArray::number(text.size()) + "\r\n\r\n" + text;
  if (!sendClient(answer.constData(), answer.size())) return false;
  return used >= size || fromClient(data + used, size - used);
}

bool IppProxy::Connection::refuseForPassword() {
  return answerAndClose(
      "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"CUPS\"\r\n"
      "Content-Length: 0\r\nConnection: close\r\n\r\n");
}

bool IppProxy::Connection::answerAndClose(const QByteArray& answer) {
  reading_ = false;
  lingering_ = true;
  request_.clear();
  if (!sendClient(answer.constData(), answer.size())) return false;
  // The client may still be sending its body: its bytes are drained until it leaves, or
  // closing with them unread would reset the connection and could lose the answer.
  ::shutdown(client_, SHUT_WR);
  return true;
}

bool IppProxy::Connection::fromServer(const char* data, qsizetype size) {
  if (tunnel_) return sendAll(client_, data, size);
  if (holding_) return true;
  const char* end = data + size;
  while (data < end) {
    if (!answer_.headDone()) {
      data += answer_.takeHead(data, end - data);
      if (!answer_.headDone()) return true;
      if (answer_.interim()) {
        // The interim 100 Continue goes on at once, a withheld answer's too (a scheduler that
        // never answers a document still asks for it); what follows it is the answer itself.
        // 101 Switching Protocols: what follows, either way, is TLS.
        tunnel_ = answer_.status() == 101;
        if (tunnel_) ++proxy_.upgrades_;
        if (!sendAll(client_, answer_.head().constData(), answer_.head().size())) return false;
        answer_.next();
        if (tunnel_) return sendAll(client_, data, end - data);
        continue;
      }
      if (!answerBegins()) return false;
      // Its head went on only in part: nothing more goes either way.
      if (frozen_) return true;
    } else {
      qsizetype body = answer_.takeBody(data, end - data);
      // Past the cut nothing goes on: the connection ends there.
      const bool cut = cutBody_ >= 0 && !withholding_ && !replacing_ && bodySent_ + body > cutBody_;
      if (cut) body = static_cast<qsizetype>(cutBody_ - bodySent_);
      // The IPP status is the body's third and fourth bytes.
      QByteArray patched;
      const char* out = data;
      if (status_ && bodySent_ < 4) {
        patched = QByteArray(data, body);
        for (qsizetype i = 0; i < body && bodySent_ + i < 4; ++i) {
          if (bodySent_ + i == 2) patched[i] = static_cast<char>(status_ >> 8);
          if (bodySent_ + i == 3) patched[i] = static_cast<char>(status_ & 0xff);
        }
        out = patched.constData();
      }
      if (!withholding_ && !replacing_ && !bodyToClient(out, body)) return false;
      if (cut) return false;
      data += body;
    }
    if (answer_.headDone() && answer_.ended()) {
      answer_.next();
      replacing_ = false;
      // A connection the scheduler is to drop right after answering.
      if (closeAfterAnswer_) return false;
    }
  }
  return true;
}

bool IppProxy::Connection::answerBegins() {
  // A server that leaves once it has the whole request, answering nothing.
  if (withholding_ && closeWithheld_) return false;
  // The start of an answer: held back as a slow scheduler would.
  pacing_ = proxy_.pacing();
  firstPiece_ = true;
  bodySent_ = 0;
  pausedInBody_ = false;
  answering_ = true;
  status_ = std::exchange(statusNext_, 0);
  cutBody_ = std::exchange(cutBodyNext_, -1);
  const qsizetype stopHead = std::exchange(stopHeadNext_, -1);
  if (!ownNext_.isEmpty()) {
    // The scheduler has read the whole request: the proxy's answer goes in place of its own.
    replacing_ = true;
    const QByteArray own = std::exchange(ownNext_, {});
    if (!withholding_ && !sendAll(client_, own.constData(), own.size())) return false;
  }
  if (withholding_ || replacing_) return true;
  if (!proxy_.rest(pacing_.delayMs)) return false;
  const QByteArray& head = answer_.head();
  if (stopHead >= 0) {
    frozen_ = true;
    lastToClientAt_ = Clock::now();
    const bool sent = toClient(head.constData(), std::min(stopHead, head.size()), true);
    if (latest_) proxy_.noteAnswerStopped(*latest_, lastToClientAt_);
    return sent;
  }
  if (!toClient(head.constData(), head.size(), true)) return false;
  return pacing_.afterHeadMs <= 0 || proxy_.rest(pacing_.afterHeadMs);
}

bool IppProxy::Connection::bodyToClient(const char* data, qsizetype size) {
  while (size > 0) {
    qsizetype piece = size;
    const bool pauseDue = pacing_.inBodyAfter >= 0 && !pausedInBody_;
    if (pauseDue) piece = std::min(piece, pacing_.inBodyAfter - bodySent_);
    if (piece > 0 && !toClient(data, piece)) return false;
    data += piece;
    size -= piece;
    bodySent_ += piece;
    if (pauseDue && bodySent_ == pacing_.inBodyAfter && size > 0) {
      pausedInBody_ = true;
      if (!proxy_.rest(pacing_.inBodyMs)) return false;
    }
  }
  return true;
}

bool IppProxy::Connection::toClient(const char* data, qsizetype size, bool head) {
  if (pacing_.trickleBytes <= 0 || (pacing_.trickleHeadsOnly && !head)) {
    firstPiece_ = false;
    lastToClientAt_ = Clock::now();
    return sendAll(client_, data, size);
  }
  while (size > 0) {
    if (!firstPiece_ && !proxy_.rest(pacing_.trickleMs)) return false;
    firstPiece_ = false;
    const qsizetype piece = std::min(size, pacing_.trickleBytes);
    lastToClientAt_ = Clock::now();
    if (!sendAll(client_, data, piece)) return false;
    data += piece;
    size -= piece;
  }
  return true;
}

}  // namespace testtools
