/*
 * Maps an HTTP status number to its reason phrase by a binary search over a table kept in
 * ascending status order. std::lower_bound relies on that order, so a row added out of order would
 * make lookups miss.
 */
#include "http_words.h"

#include <algorithm>
#include <iterator>

namespace {

// One table row: a status number and its phrase as a static Latin-1 string.
struct Words {
  int status;
  const char* words;
};

// RFC 9110, section 15, by number.
constexpr Words kWords[] = {
    {100, "Continue"},
    {101, "Switching Protocols"},
    {200, "OK"},
    {201, "Created"},
    {202, "Accepted"},
    {203, "Non-Authoritative Information"},
    {204, "No Content"},
    {205, "Reset Content"},
    {206, "Partial Content"},
    {300, "Multiple Choices"},
    {301, "Moved Permanently"},
    {302, "Found"},
    {303, "See Other"},
    {304, "Not Modified"},
    {305, "Use Proxy"},
    {307, "Temporary Redirect"},
    {308, "Permanent Redirect"},
    {400, "Bad Request"},
    {401, "Unauthorized"},
    {402, "Payment Required"},
    {403, "Forbidden"},
    {404, "Not Found"},
    {405, "Method Not Allowed"},
    {406, "Not Acceptable"},
    {407, "Proxy Authentication Required"},
    {408, "Request Timeout"},
    {409, "Conflict"},
    {410, "Gone"},
    {411, "Length Required"},
    {412, "Precondition Failed"},
    {413, "Content Too Large"},
    {414, "URI Too Long"},
    {415, "Unsupported Media Type"},
    {416, "Range Not Satisfiable"},
    {417, "Expectation Failed"},
    {421, "Misdirected Request"},
    {422, "Unprocessable Content"},
    {426, "Upgrade Required"},
    {500, "Internal Server Error"},
    {501, "Not Implemented"},
    {502, "Bad Gateway"},
    {503, "Service Unavailable"},
    {504, "Gateway Timeout"},
    {505, "HTTP Version Not Supported"},
};

}  // namespace

QString httpStatusText(int status) {
  // lower_bound gives the first row whose number is not below the status. For 307 that is the 307
  // row itself; for 306 it is also the 307 row, which the check below rejects.
  const auto* found = std::lower_bound(std::begin(kWords), std::end(kWords), status,
                                       [](const Words& w, int s) { return w.status < s; });
  const QString number = QString::number(status);
  // A status past the table's end (above 505) or one landing on a row of another number gives the
  // bare number: 418 lands on the 421 row and yields "418".
  if (found == std::end(kWords) || found->status != status) return number;
  // For example, 404 yields "404 Not Found".
  return number + u' ' + QString::fromLatin1(found->words);
}
