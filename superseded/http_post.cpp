/*
 * Sends one POST over a plain or TLS socket and parses the reply as it arrives. post() connects
 * the socket's signals to a local event loop. The request is written once the connection is up, or
 * once the TLS handshake has finished. Each readyRead drains the socket into a ReplyReader in
 * pieces of at most 64 KiB. A disconnect, an error or the one-shot timer ends the loop.
 * ReplyReader keeps the bytes it has not consumed in pending_ and moves through phases: first the
 * head, then a body read by length, in chunks, or until the close.
 */
#include "http_post.h"

#include <QEventLoop>
#include <QSslSocket>
#include <QTimer>

namespace http {

namespace {

constexpr qint64 kSocketBuffer = 64 * 1024;
constexpr qsizetype kMaxHead = 64 * 1024;  // status line and headers
constexpr qsizetype kMaxLine = 1024;       // a chunk's size line

// An empty path becomes "/", and a host with a colon (an IPv6 literal) gets brackets. For example,
// host ::1 with port 8080 gives "Host: [::1]:8080".
QByteArray request(const QUrl& url) {
  QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
  if (target.isEmpty()) target = "/";
  if (url.hasQuery()) target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
  QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
  if (host.contains(':')) host = '[' + host + ']';
  if (url.port() != -1) host += ':' + QByteArray::number(url.port());
  return "POST " + target + " HTTP/1.1\r\nHost: " + host +
         "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

}  // namespace

bool ReplyReader::feed(const QByteArray& bytes) {
  pending_ += bytes;
  qsizetype at = 0;
  bool ok = true;
  // The loop stops when a step fails, when the reply is done, or when a step consumed nothing. The
  // consumed prefix is then removed in one go.
  while (ok && !done_) {
    const qsizetype before = at;
    ok = step(at);
    if (at == before) break;  // needs more bytes
  }
  pending_.remove(0, at);
  return ok;
}

bool ReplyReader::closed() {
  // Only an until-close body ends properly at the close. In any other unfinished phase done_ stays
  // false, and post() reports that as a failure.
  if (!done_ && phase_ == Phase::UntilClose) done_ = true;
  return done_;
}

bool ReplyReader::step(qsizetype& at) {
  switch (phase_) {
    case Phase::Head:
      return head(at);
    case Phase::ChunkSize:
      return chunkSize(at);
    case Phase::ChunkEnd:
      if (pending_.size() - at < 2) return true;
      if (pending_.mid(at, 2) != "\r\n") return false;
      at += 2;
      phase_ = Phase::ChunkSize;
      return true;
    case Phase::Length:
    case Phase::UntilClose:
    case Phase::ChunkData:
      return data(at);
  }
  return false;
}

bool ReplyReader::head(qsizetype& at) {
  // The limits hold alike however the bytes came: on what is pending, and on the whole head.
  const qsizetype end = pending_.indexOf("\r\n\r\n", at);
  // With no blank line yet, the head is still acceptable while the unread part fits in 64 KiB.
  if (end < 0) return pending_.size() - at <= kMaxHead;
  if (end + 4 - at > kMaxHead) return false;
  const QList<QByteArray> lines = pending_.mid(at, end - at).split('\n');
  at = end + 4;
  const QList<QByteArray> status = lines.first().trimmed().split(' ');
  if (status.size() < 2 || !status.first().startsWith("HTTP/1.")) return false;
  bool ok = false;
  reply_.status = status.at(1).toInt(&ok);
  if (!ok) return false;
  bool chunked = false;
  qint64 length = -1;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const qsizetype colon = lines.at(i).indexOf(':');
    if (colon < 0) continue;
    const QByteArray name = lines.at(i).left(colon).trimmed().toLower();
    const QByteArray value = lines.at(i).mid(colon + 1).trimmed().toLower();
    // A later Transfer-Encoding header overrides an earlier one. Chunked is chosen ahead of any
    // Content-Length.
    if (name == "transfer-encoding") chunked = value.contains("chunked");
    if (name == "content-length") {
      length = value.toLongLong(&ok);
      if (!ok || length < 0) return false;
    }
  }
  if (chunked) {
    phase_ = Phase::ChunkSize;
  } else if (length >= 0) {
    left_ = length;
    phase_ = Phase::Length;
    if (left_ == 0) done_ = true;
  } else {
    phase_ = Phase::UntilClose;
  }
  return true;
}

bool ReplyReader::chunkSize(qsizetype& at) {
  const qsizetype end = pending_.indexOf("\r\n", at);
  if (end < 0) return pending_.size() - at <= kMaxLine;
  if (end + 2 - at > kMaxLine) return false;
  bool ok = false;
  // Anything after ';' is dropped, so "1a;x=y" gives 26 bytes.
  const QByteArray hex = pending_.mid(at, end - at).split(';').first().trimmed();
  left_ = hex.toLongLong(&ok, 16);
  if (!ok || left_ < 0) return false;
  at = end + 2;
  if (left_ == 0)
    done_ = true;  // trailers are not read
  else
    phase_ = Phase::ChunkData;
  return true;
}

bool ReplyReader::data(qsizetype& at) {
  qsizetype n = pending_.size() - at;
  // Only the bytes still owed are taken; whatever follows stays pending for the next phase.
  if (phase_ != Phase::UntilClose) n = static_cast<qsizetype>(qMin<qint64>(n, left_));
  if (n == 0) return true;
  const qsizetype room = maxBody_ - reply_.body.size();
  // Take maxBody 100, 90 bytes kept and 30 arriving: 10 are appended, cut is set and the reply
  // counts as done.
  if (n > room) {
    reply_.body.append(pending_.constData() + at, room);
    reply_.cut = true;
    done_ = true;
    at = pending_.size();
    return true;
  }
  reply_.body.append(pending_.constData() + at, n);
  at += n;
  if (phase_ == Phase::UntilClose) return true;
  left_ -= n;
  if (left_ == 0) {
    if (phase_ == Phase::Length)
      done_ = true;
    else
      phase_ = Phase::ChunkEnd;
  }
  return true;
}

std::optional<Reply> post(const QUrl& url, QDeadlineTimer deadline, qsizetype maxBody) {
  const bool secure = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
  QSslSocket socket;
  socket.setReadBufferSize(kSocketBuffer);
  ReplyReader reader(maxBody);
  bool failed = false;
  bool over = false;
  QEventLoop wait;
  // end may run more than once, and failed stays true once set. over lets post() skip exec when
  // end already ran, because a quit before exec would be lost.
  const auto end = [&](bool failure) {
    failed = failed || failure;
    over = true;
    wait.quit();
  };
  // What came so far; false when the reply is not HTTP as expected.
  const auto drain = [&] {
    // Reading stops at done, so bytes after the body are never fed.
    while (socket.bytesAvailable() > 0 && !reader.done()) {
      if (!reader.feed(socket.read(kSocketBuffer))) return false;
    }
    return true;
  };
  const auto send = [&] { socket.write(request(url)); };
  if (secure)
    QObject::connect(&socket, &QSslSocket::encrypted, &socket, send);
  else
    QObject::connect(&socket, &QSslSocket::connected, &socket, send);
  QObject::connect(&socket, &QSslSocket::readyRead, &socket, [&] {
    if (!drain())
      end(true);
    else if (reader.done())
      end(false);
  });
  // What is still buffered is drained first; closed() then decides whether an until-close body is
  // complete.
  QObject::connect(&socket, &QSslSocket::disconnected, &socket,
                   [&] { end(!drain() || !reader.closed()); });
  QObject::connect(&socket, &QSslSocket::errorOccurred, &socket,
                   [&](QAbstractSocket::SocketError error) {
                     // The service closing the connection ends a body read up to the close.
                     if (error == QAbstractSocket::RemoteHostClosedError) return;
                     end(true);
                   });
  QTimer clock;
  clock.setSingleShot(true);
  QObject::connect(&clock, &QTimer::timeout, &socket, [&] { end(true); });
  const quint16 port = static_cast<quint16>(url.port(secure ? 443 : 80));
  if (secure)
    socket.connectToHostEncrypted(url.host(), port);
  else
    socket.connectToHost(url.host(), port);
  // The remaining time is rounded up to whole milliseconds. A deadline that has passed gives a
  // zero timeout, which fires on the first pass of the loop.
  clock.start(std::chrono::ceil<std::chrono::milliseconds>(deadline.remainingTimeAsDuration()));
  // The operator cannot act while the lookup waits; the window still paints.
  if (!over) wait.exec(QEventLoop::ExcludeUserInputEvents);
  socket.abort();
  // A cut body still counts as done, so a truncated reply comes back with cut set.
  if (failed || !reader.done()) return std::nullopt;
  return std::move(reader.reply());
}

}  // namespace http
