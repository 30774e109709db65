// The tests' IPP proxy as a TLS server of its own, with libcups as its client, as the program's
// client is. Apart from ipp_proxy_test.cpp, whose kernel TCP counts (linux/tcp.h) clash with
// what libcups's headers bring (netinet/tcp.h). The scheduler behind the proxy is a socket that
// only listens: nothing is to reach it.

#include "tests/support/ipp_proxy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cups/cups.h>

#include <cstring>
#include <tuple>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int kGetPrinters = 0x4002;
constexpr int kCreateJob = 0x0005;

QByteArray ippMessage(int operation) {
  QByteArray ipp("\x02\x00", 2);
  ipp += static_cast<char>(operation >> 8);
  ipp += static_cast<char>(operation & 0xff);
  ipp += QByteArray("\x00\x00\x00\x01\x03", 5);
  return ipp;
}

// A request of this operation on `http`, its answer's status once the final one came.
http_status_t post(http_t* http, int operation) {
  const QByteArray body = ippMessage(operation);
  httpClearFields(http);
  httpSetField(http, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
  httpSetLength(http, static_cast<size_t>(body.size()));
  if (httpPost(http, "/") != 0 ||
      httpWrite2(http, body.constData(), static_cast<size_t>(body.size())) != body.size())
    return HTTP_STATUS_ERROR;
  http_status_t status = HTTP_STATUS_CONTINUE;
  while ((status = httpUpdate(http)) == HTTP_STATUS_CONTINUE) {
  }
  httpFlush(http);
  return status;
}

// A request in the clear is refused; the upgrade is answered by the proxy, which switches with a
// certificate libcups takes by default; and every request over TLS is refused again. libcups
// itself connects anew for the request after a refusal, and switches that connection too.
// Nothing reaches the scheduler.
TEST(IppProxyTlsTest, SwitchesToTlsItselfAndDemandsItAgain) {
  QTemporaryDir folder;
  const QByteArray upstream = QFile::encodeName(QDir(folder.path()).filePath("cups.sock"));
  const int scheduler = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  sockaddr_un where{};
  where.sun_family = AF_UNIX;
  std::memcpy(where.sun_path, upstream.constData(), static_cast<size_t>(upstream.size()));
  ASSERT_EQ(::bind(scheduler, reinterpret_cast<sockaddr*>(&where), sizeof where), 0);
  ASSERT_EQ(::listen(scheduler, 16), 0);
  std::unique_ptr<testtools::IppProxy> proxy =
      testtools::IppProxy::onLoopback(QFile::decodeName(upstream));
  ASSERT_TRUE(proxy->listening());
  proxy->requireEncryption(true, testtools::IppProxy::Upgrade::Itself);

  // libcups reads no client.conf of the machine's or the user's.
  const QByteArray rootBefore = qgetenv("CUPS_SERVERROOT");
  const QByteArray homeBefore = qgetenv("HOME");
  qputenv("CUPS_SERVERROOT", folder.path().toLocal8Bit());
  qputenv("HOME", folder.path().toLocal8Bit());
  http_t* http = httpConnect2("127.0.0.1", proxy->port(), nullptr, AF_INET,
                              HTTP_ENCRYPTION_IF_REQUESTED, 1, 5000, nullptr);
  ASSERT_NE(http, nullptr);
  // libcups's waits stop a hang after 5 s.
  httpSetTimeout(http, 5.0, nullptr, nullptr);
  EXPECT_EQ(post(http, kGetPrinters), HTTP_STATUS_UPGRADE_REQUIRED);
  EXPECT_EQ(httpEncryption(http, HTTP_ENCRYPTION_REQUIRED), 0);
  EXPECT_TRUE(httpIsEncrypted(http));
  EXPECT_EQ(post(http, kGetPrinters), HTTP_STATUS_UPGRADE_REQUIRED);
  EXPECT_EQ(post(http, kCreateJob), HTTP_STATUS_UPGRADE_REQUIRED);
  httpClose(http);
  qputenv("CUPS_SERVERROOT", rootBefore);
  qputenv("HOME", homeBefore);

  const auto requests = proxy->requests();
  ASSERT_EQ(requests.size(), 3u);
  const std::vector<std::tuple<int, int, bool>> expected{
      {kGetPrinters, 426, false}, {kGetPrinters, 426, true}, {kCreateJob, 426, true}};
  for (size_t i = 0; i < requests.size(); ++i) {
    EXPECT_EQ(std::make_tuple(requests[i].operation, requests[i].httpStatus, requests[i].encrypted),
              expected[i])
        << i;
  }
  EXPECT_GE(proxy->upgrades(), 1);
  // The proxy's connections to the scheduler, one for each of the client's, carried nothing;
  // they are all made and closed once the proxy has stopped.
  const int taken = proxy->connectionsTaken();
  proxy.reset();
  int relayed = 0;
  for (int fd = -1; (fd = ::accept4(scheduler, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; ++relayed) {
    char byte = 0;
    EXPECT_EQ(::recv(fd, &byte, 1, 0), 0);
    ::close(fd);
  }
  EXPECT_EQ(relayed, taken);
  ::close(scheduler);
}

}  // namespace
