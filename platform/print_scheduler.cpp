#include "print_scheduler.h"

#include <QCursor>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cups/cups.h>

#include <atomic>
#include <cstring>

namespace scheduler {

namespace {

std::atomic<long long> answerMs{8000};
std::function<void(HandoverStep, int)> handoverHook;

// A wait for the scheduler is cut into slices this long, so that giving up is prompt.
constexpr double kSliceSeconds = 0.25;

const QString kUnreadable = QStringLiteral("o arquivo de impressão não pôde ser lido");

// One question to the scheduler, on a connection of the program's own: connecting, sending
// and every wait for an answer end together at the question's deadline. libcups calls
// keepWaiting() after each slice of a wait with nothing to read or write; once the deadline
// has passed it gives up, and every later wait of the question (libcups may connect again
// and retry) gives up after one slice.
class Question {
 public:
  explicit Question(std::chrono::milliseconds time = answerTime()) : deadline_(time) {
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
      gui->setOverrideCursor(Qt::WaitCursor);
      cursor_ = true;
    }
    const int ms = static_cast<int>(std::max<qint64>(1, deadline_.remainingTime()));
    http_ =
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, ms, nullptr);
    if (http_) httpSetTimeout(http_, kSliceSeconds, &Question::keepWaiting, this);
  }
  ~Question() {
    if (http_) httpClose(http_);
    if (cursor_) QGuiApplication::restoreOverrideCursor();
  }
  Question(const Question&) = delete;
  Question& operator=(const Question&) = delete;

  // None when the scheduler could not be connected to in time.
  http_t* http() const { return http_; }
  bool expired() const { return deadline_.hasExpired(); }

 private:
  static int keepWaiting(http_t*, void* question) {
    return !static_cast<Question*>(question)->expired();
  }

  QDeadlineTimer deadline_;
  http_t* http_ = nullptr;
  bool cursor_ = false;
};

// Whether the last call on this thread ended in a refusal by the scheduler itself: an IPP
// status it sent. libcups reports its own failures (a connection closed, timed out or never
// made, or a call that failed without a status) as an internal error or as no error at all,
// with whatever errno text the system last left, which says nothing of this call.
bool schedulerRefused() {
  const ipp_status_t status = cupsLastError();
  return status > IPP_STATUS_OK_CONFLICTING && status != IPP_STATUS_ERROR_INTERNAL &&
         status != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
}

// Why the last call on this thread failed: the scheduler's words when it refused, ours when
// it did not answer.
QString failure() {
  if (!schedulerRefused()) return kNoAnswer;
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
  const Question question;
  if (!question.http()) return std::nullopt;
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                   "/printers/%s", queue.constData());
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  static const char* const wanted[] = {"printer-state", "printer-state-message"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr,
                wanted);
  ipp_t* response = cupsDoRequest(question.http(), request, "/");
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
// None when the scheduler did not answer: a job without its instance's options would print
// other than the operator chose.
std::optional<Options> instanceOptions(const QByteArray& queue, const QByteArray& instance) {
  const Question question;
  if (!question.http()) return std::nullopt;
  Options options;
  cups_dest_t* own = cupsGetNamedDest(question.http(), queue.constData(), instance.constData());
  if (!own) {
    if (question.expired() || !schedulerRefused()) return std::nullopt;
    return options;
  }
  cups_dest_t* base = cupsGetNamedDest(question.http(), queue.constData(), nullptr);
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
  if (question.expired()) return std::nullopt;
  return options;
}

// The status of a response that came (deleted here); none when none came. libcups leaves the
// last status as it was when a question gets no answer at all, so only the response tells.
std::optional<ipp_status_t> answered(ipp_t* response) {
  if (!response) return std::nullopt;
  const ipp_status_t status = ippGetStatusCode(response);
  ippDelete(response);
  return status;
}

// Cancels a job whose hand-over was cut short; whether the scheduler confirmed it. It gets a
// quarter of a question's time: the operator has waited for the hand-over already.
bool cancelJob(const QByteArray& queue, int job) {
  const Question question(std::max(answerTime() / 4, std::chrono::milliseconds(500)));
  if (!question.http()) return false;
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                   "/printers/%s", queue.constData());
  ipp_t* request = ippNewRequest(IPP_OP_CANCEL_JOB);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  const auto status = answered(cupsDoRequest(question.http(), request, "/jobs/"));
  return status && *status <= IPP_STATUS_OK_CONFLICTING;
}

void step(HandoverStep s, int job) {
  if (handoverHook) handoverHook(s, job);
}

// How the sending of a document ended.
enum class Sent {
  Taken,       // the scheduler answered that it has it
  Unreadable,  // the file could not be read: nothing more was sent
  Stopped,     // the scheduler stopped taking it before the whole document went
  Refused,     // the whole document went, and the scheduler refused it
  Unanswered,  // the whole document went, and no answer came: it may still be taken
};

// Sends the document of a job made on `question`.
Sent sendDocument(const Question& question, const QByteArray& queue, int job, QFile& file) {
  const QByteArray name = QFileInfo(file.fileName()).fileName().toLocal8Bit();
  http_status_t status =
      cupsStartDocument(question.http(), queue.constData(), job, name.constData(), nullptr, 1);
  QByteArray buffer(64 * 1024, Qt::Uninitialized);
  while (status == HTTP_STATUS_CONTINUE) {
    const qint64 n = file.read(buffer.data(), buffer.size());
    if (n < 0) return Sent::Unreadable;
    if (n == 0) break;
    status = cupsWriteRequestData(question.http(), buffer.constData(), static_cast<size_t>(n));
  }
  if (status != HTTP_STATUS_CONTINUE) return Sent::Stopped;
  step(HandoverStep::DocumentWritten, job);
  // What cupsFinishDocument() does, keeping the response: its status alone would be the
  // create's when no answer came.
  httpWrite2(question.http(), "", 0);
  const auto answer =
      answered(cupsGetResponse(question.http(), ("/printers/" + queue).constData()));
  if (!answer) return Sent::Unanswered;
  return *answer <= IPP_STATUS_OK_CONFLICTING ? Sent::Taken : Sent::Refused;
}

}  // namespace

std::chrono::milliseconds answerTime() { return std::chrono::milliseconds(answerMs.load()); }

void setAnswerTime(std::chrono::milliseconds time) { answerMs = time.count(); }

void setHandoverHook(std::function<void(HandoverStep, int job)> hook) {
  handoverHook = std::move(hook);
}

QString withReason(QString sentence, const QString& reason) {
  while (sentence.endsWith(u'.')) sentence.chop(1);
  QString motivo = reason.trimmed();
  while (motivo.endsWith(u'.')) motivo.chop(1);
  if (motivo.isEmpty()) return sentence + u'.';
  return sentence + QStringLiteral(". Motivo: ") + motivo + u'.';
}

PrinterList destinations() {
  PrinterList list;
  const Question question;
  if (!question.http()) {
    list.unreachable = kNoAnswer;
    return list;
  }
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(question.http(), &dests);
  // A scheduler that does not answer lists nothing and says so; one without queues says
  // there are none ("not found"), which is an answer.
  if (count == 0 && (question.expired() || (cupsLastError() > IPP_STATUS_OK_CONFLICTING &&
                                            cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)))
    list.unreachable = failure();
  for (int i = 0; i < count; ++i) {
    list.names.append(destinationName(dests[i]));
    if (dests[i].is_default) list.defaultName = list.names.back();
  }
  cupsFreeDests(count, dests);
  if (!list.defaultName && !list.names.isEmpty()) {
    // The default by name: the user's choice (LPDEST, PRINTER, the options file's Default
    // line) or the scheduler's. An instance there is the user's own default, which the list
    // would have marked; its queue is what is chosen.
    if (const char* name = cupsGetDefault2(question.http())) {
      const QString queue = QString::fromLocal8Bit(name).section(u'/', 0, 0);
      if (list.names.contains(queue)) list.defaultName = queue;
    }
  }
  return list;
}

Handover submit(const QString& destination, const QString& path, const QString& title,
                const Options& options) {
  Handover handover;
  // An instance ("queue/instance") names options saved for a queue: the job goes to the queue.
  const QByteArray queue = destination.section(u'/', 0, 0).toLocal8Bit();
  const QByteArray instance = destination.section(u'/', 1).toLocal8Bit();
  Options all = options;
  if (!instance.isEmpty()) {
    auto saved = instanceOptions(queue, instance);
    if (!saved) {
      handover.refused = kNoAnswer;
      return handover;
    }
    for (auto& [name, value] : *saved) {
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

  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    handover.refused = kUnreadable;
    return handover;
  }
  int job = 0;
  Sent sent = Sent::Stopped;
  {
    const Question question;
    if (!question.http()) {
      handover.refused = kNoAnswer;
      return handover;
    }
    job = cupsCreateJob(question.http(), queue.constData(), title.toLocal8Bit().constData(),
                        static_cast<int>(cupsOptions.size()),
                        cupsOptions.empty() ? nullptr : cupsOptions.data());
    if (job <= 0) {
      // A create the scheduler never answered leaves at most a job without a document,
      // which has nothing to print.
      QString refused = question.expired() ? kNoAnswer : failure();
      // A queue that rejects jobs may carry the administrator's reason for it.
      if (!question.expired() && cupsLastError() == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS) {
        if (const auto state = queueState(queue)) refused = withReason(refused, state->reason);
      }
      handover.refused = refused;
      return handover;
    }
    step(HandoverStep::JobCreated, job);
    sent = sendDocument(question, queue, job, file);
    if (sent == Sent::Taken) {
      // A paused queue takes the job and holds it: the operator must hear of it.
      if (const auto state = queueState(queue); state && state->paused)
        handover.held = state->reason;
      return handover;
    }
    handover.refused = sent == Sent::Unreadable                    ? kUnreadable
                       : question.expired() || !schedulerRefused() ? kNoAnswer
                                                                   : failure();
  }
  // Cut short: the job must not print later unseen. A document not wholly sent is never
  // printed; one that was may be, unless the cancel is confirmed.
  if (!cancelJob(queue, job) && sent == Sent::Unanswered) {
    handover.refused = kNoAnswer + QStringLiteral(
                                       "; o trabalho %1 ainda pode ser impresso "
                                       "quando ele voltar a responder")
                                       .arg(job);
  }
  return handover;
}

}  // namespace scheduler
