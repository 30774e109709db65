#include "print_scheduler.h"

#include <cups/cups.h>

#include <cstring>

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

// A destination's name as the scheduler's list gives it.
QString destinationName(const cups_dest_t& dest) {
  QString name = QString::fromLocal8Bit(dest.name);
  if (dest.instance) name += u'/' + QString::fromLocal8Bit(dest.instance);
  return name;
}

// A queue as its printer state says it: paused or not, and the message the administrator left.
struct QueueState {
  bool paused = false;
  QString reason;
};

// What the scheduler says of a queue's state now; none when it does not say.
std::optional<QueueState> queueState(const QByteArray& queue) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                   "/printers/%s", queue.constData());
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  static const char* const wanted[] = {"printer-state", "printer-state-message"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr,
                wanted);
  ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
  if (!response) return std::nullopt;
  std::optional<QueueState> state;
  if (ippGetStatusCode(response) <= IPP_STATUS_OK_CONFLICTING) {
    state.emplace();
    if (ipp_attribute_t* a = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM))
      state->paused = ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
    if (ipp_attribute_t* a = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT)) {
      const char* text = ippGetString(a, 0, nullptr);
      state->reason = QString::fromUtf8(text ? text : "").trimmed();
    }
    // What the scheduler itself writes when no reason was given is no reason.
    if (state->reason == u"Paused" || state->reason == u"Rejecting Jobs") state->reason.clear();
  }
  ippDelete(response);
  return state;
}

// The options saved for an instance of a queue: what its destination sets that the queue's
// own does not. The queue's state and description, which come with both, are none of them.
Options instanceOptions(const QByteArray& queue, const QByteArray& instance) {
  Options options;
  cups_dest_t* own = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(), instance.constData());
  if (!own) return options;
  cups_dest_t* base = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(), nullptr);
  for (int i = 0; i < own->num_options; ++i) {
    const cups_option_t& o = own->options[i];
    if (!std::strncmp(o.name, "printer-", 8) || !std::strncmp(o.name, "marker-", 7)) continue;
    const char* queueValue =
        base ? cupsGetOption(o.name, base->num_options, base->options) : nullptr;
    if (queueValue && !std::strcmp(queueValue, o.value)) continue;
    options.emplace_back(o.name, o.value);
  }
  if (base) cupsFreeDests(1, base);
  cupsFreeDests(1, own);
  return options;
}

}  // namespace

QString withReason(QString sentence, const QString& reason) {
  while (sentence.endsWith(u'.')) sentence.chop(1);
  QString motivo = reason.trimmed();
  while (motivo.endsWith(u'.')) motivo.chop(1);
  if (motivo.isEmpty()) return sentence + u'.';
  return sentence + QStringLiteral(". Motivo: ") + motivo + u'.';
}

PrinterList destinations() {
  PrinterList list;
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  // A scheduler that does not answer lists nothing and says so; one without queues says
  // there are none ("not found"), which is an answer.
  if (count == 0 && cupsLastError() > IPP_STATUS_OK_CONFLICTING &&
      cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
    list.unreachable = lastError();
  for (int i = 0; i < count; ++i) {
    list.names.append(destinationName(dests[i]));
    if (dests[i].is_default) list.defaultName = list.names.back();
  }
  cupsFreeDests(count, dests);
  return list;
}

Handover submit(const QString& destination, const QString& path, const QString& title,
                const Options& options) {
  // An instance ("queue/instance") names options saved for a queue: the job goes to the queue.
  const QByteArray queue = destination.section(u'/', 0, 0).toLocal8Bit();
  const QByteArray instance = destination.section(u'/', 1).toLocal8Bit();
  Options all = options;
  if (!instance.isEmpty()) {
    for (auto& [name, value] : instanceOptions(queue, instance)) {
      bool given = false;
      for (const auto& o : options) given = given || o.first == name;
      if (!given) all.emplace_back(std::move(name), std::move(value));
    }
  }
  std::vector<cups_option_t> cupsOptions;
  cupsOptions.reserve(all.size());
  for (const auto& [name, value] : all) {
    cupsOptions.push_back(
        {const_cast<char*>(name.constData()), const_cast<char*>(value.constData())});
  }
  const int job = cupsPrintFile(
      queue.constData(), path.toLocal8Bit().constData(), title.toLocal8Bit().constData(),
      static_cast<int>(cupsOptions.size()), cupsOptions.empty() ? nullptr : cupsOptions.data());
  Handover handover;
  if (job <= 0) {
    QString refused = lastError();
    // A queue that rejects jobs may carry the administrator's reason for it.
    if (cupsLastError() == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS) {
      if (const auto state = queueState(queue)) refused = withReason(refused, state->reason);
    }
    handover.refused = refused;
    return handover;
  }
  // A paused queue takes the job and holds it: the operator must hear of it.
  if (const auto state = queueState(queue); state && state->paused) handover.held = state->reason;
  return handover;
}

std::optional<QString> unreachable() {
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              kConnectTimeoutMs, nullptr);
  if (!http) return kNoAnswer;
  httpClose(http);
  return std::nullopt;
}

}  // namespace scheduler
