#include "print_scheduler.h"

#include <cups/cups.h>

namespace scheduler {

namespace {

// Connecting to a scheduler that is gone fails at once; one that hangs is given this long.
constexpr int kConnectTimeoutMs = 5000;

QString lastError() {
  // A scheduler that cannot be reached leaves only the system's errno text: ours says more.
  if (cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) return kNoAnswer;
  const char* text = cupsLastErrorString();
  if (text && *text) return QString::fromUtf8(text);
  return QString::fromUtf8(ippErrorString(cupsLastError()));
}

}  // namespace

std::optional<QString> submit(const QString& queue, const QString& path, const QString& title,
                              const Options& options) {
  std::vector<cups_option_t> cupsOptions;
  cupsOptions.reserve(options.size());
  for (const auto& [name, value] : options) {
    cupsOptions.push_back(
        {const_cast<char*>(name.constData()), const_cast<char*>(value.constData())});
  }
  const int job =
      cupsPrintFile(queue.toLocal8Bit().constData(), path.toLocal8Bit().constData(),
                    title.toLocal8Bit().constData(), static_cast<int>(cupsOptions.size()),
                    cupsOptions.empty() ? nullptr : cupsOptions.data());
  if (job > 0) return std::nullopt;
  return lastError();
}

std::optional<QString> unreachable() {
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              kConnectTimeoutMs, nullptr);
  if (!http) return kNoAnswer;
  httpClose(http);
  return std::nullopt;
}

}  // namespace scheduler
