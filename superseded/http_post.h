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

// Sends the request and waits, letting the window paint but not take input, until the whole
// reply is in, the body passed `maxBody` bytes, or `deadline` (the whole call's, body
// included) passed. Nothing when the connection failed, the reply was not HTTP or ended
// early, or the deadline passed. Redirections are not followed: their status is the reply's.
std::optional<Reply> post(const QUrl& url, QDeadlineTimer deadline, qsizetype maxBody);

}  // namespace http
