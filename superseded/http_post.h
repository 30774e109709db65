#pragma once
// The web lookup's HTTP client: one POST with an empty body over HTTP/1.1 (http or https), in
// place of the system's request object. Qt's own client buffers whatever a fast service sends
// ahead of its reader, so a reply that never ends fills memory; this one reads the connection
// through a small socket buffer, takes the body as it arrives and drops the connection once
// the body passes its limit, so the call's memory stays near that limit.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QUrl>

#include <optional>

namespace http {

struct Reply {
  int status = 0;
  QByteArray body;   // at most the limit
  bool cut = false;  // the body went on past the limit
};

// A reply as it arrives over the connection: status line and headers, then a body with its
// length, in chunks, or up to the close; the body is kept up to `maxBody` bytes, and the
// reply counts as done once it passes them.
class ReplyReader {
 public:
  explicit ReplyReader(qsizetype maxBody) : maxBody_(maxBody) {}

  // Takes the bytes that came, in any pieces; false when the reply is not HTTP as expected.
  bool feed(const QByteArray& bytes);
  // The connection closed: a body read up to the close ends there. Whether the reply is done.
  bool closed();
  bool done() const { return done_; }
  Reply& reply() { return reply_; }

 private:
  enum class Phase { Head, Length, UntilClose, ChunkSize, ChunkData, ChunkEnd };

  // One step from `at` in the bytes pending; `at` stays when more bytes are needed.
  bool step(qsizetype& at);
  bool head(qsizetype& at);
  bool chunkSize(qsizetype& at);
  bool data(qsizetype& at);

  qsizetype maxBody_;
  QByteArray pending_;
  Phase phase_ = Phase::Head;
  qint64 left_ = 0;
  bool done_ = false;
  Reply reply_;
};

// Sends the request and waits, letting the window paint but not take input, until the whole
// reply is in, the body passed `maxBody` bytes, or `deadline` (the whole call's, body
// included) passed. Nothing when the connection failed, the reply was not HTTP or ended
// early, or the deadline passed. Redirections are not followed: their status is the reply's.
std::optional<Reply> post(const QUrl& url, QDeadlineTimer deadline, qsizetype maxBody);

}  // namespace http
