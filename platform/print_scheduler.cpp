#include "print_scheduler.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>

#include <cups/cups.h>

#include <atomic>
#include <cstring>
#include <limits>

namespace scheduler {

namespace {

std::atomic<long long> answerMs{8000};
std::atomic<long long> roundMs{0};  // none: kCeilingTimes the bound
std::function<void(HandoverStep, int)> handoverHook;

// A wait for the scheduler is cut into slices this long, so that giving up is prompt.
constexpr double kSliceSeconds = 0.25;
constexpr qint64 kSliceMs = 250;
// libcups calls back once per slice of silence: two calls further apart than a slice and
// this much more had a new wait between them, begun after something came (or after the
// program was busy outside any wait, such as asking for a password).
constexpr qint64 kNewWaitMs = 40;
// The questions of one round together may take this many times the bound of silence.
constexpr int kCeilingTimes = 8;

// The time the questions of this round have spent on the scheduler, outside times the program
// was busy elsewhere. A round runs from one read of the printers to the next: the start, a
// list opened, a click that prints (its read, its hand-over, its cancels).
qint64 roundSpentMs = 0;

const QString kUnreadable = QStringLiteral("o arquivo de impressão não pôde ser lido");

// A job made for a hand-over that was cut short, whose cancel the scheduler has not confirmed.
struct LeftJob {
  QByteArray queue;
  int job = 0;
};
// Kept for the program's life, emptied as the scheduler confirms each cancel.
std::vector<LeftJob> leftJobs;

// A Create-Job sent whose answer never came: the scheduler may have made the job, which then
// waits without a document under that title.
struct LeftCreate {
  QByteArray queue;
  QByteArray title;
};
std::vector<LeftCreate> leftCreates;

QByteArray printerUri(const QByteArray& queue) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                   "/printers/%s", queue.constData());
  return uri;
}

// The status of a response that came (deleted here); none when none came. libcups leaves the
// last status as it was when a question gets no answer at all, so only the response tells.
std::optional<ipp_status_t> answered(ipp_t* response) {
  if (!response) return std::nullopt;
  const ipp_status_t status = ippGetStatusCode(response);
  ippDelete(response);
  return status;
}

// One question to the scheduler, on a connection of the program's own, which every request
// of the question uses: libcups is never left to fall back on its default connection, whose
// waits are a minute long. Connecting ends at the bound of silence; after that, libcups calls
// keepWaiting() after each slice of a wait with nothing to read or write, and the question
// gives up once nothing has come for the bound, or once the round's questions together have
// reached the ceiling.
// Given up, it stays given up: every later wait (libcups may connect again and retry) ends
// after one slice, and no further request is sent.
class Question {
 public:
  // A question outside the ceiling (a cancel, which must get its chance even when the round
  // has run out) is bound by its silence alone.
  explicit Question(std::chrono::milliseconds silence = answerTime(), bool underCeiling = true)
      : silenceMs_(std::max<qint64>(1, silence.count())),
        ceilingMs_(underCeiling ? roundTime().count() - roundSpentMs
                                : std::numeric_limits<qint64>::max()) {
    clock_.start();
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
      gui->setOverrideCursor(Qt::WaitCursor);
      cursor_ = true;
    }
    http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                         static_cast<int>(silenceMs_), nullptr);
    if (!http_) return;
    httpSetTimeout(http_, kSliceSeconds, &Question::keepWaiting, this);
    cancelLeftJobs();
  }
  ~Question() {
    roundSpentMs += clock_.elapsed() - outsideMs_;
    if (http_) httpClose(http_);
    if (cursor_) QGuiApplication::restoreOverrideCursor();
  }
  Question(const Question&) = delete;
  Question& operator=(const Question&) = delete;

  // None when the scheduler could not be connected to in time.
  http_t* http() const { return http_; }
  // Whether a wait of this question ended for silence or at the ceiling.
  bool gaveUp() const { return gaveUp_; }

  // The silence is counted from now: a request is about to be sent.
  void sending() {
    quietSinceMs_ = clock_.elapsed();
    lastCallMs_ = -1;
  }
  // One request on this connection; its response, none when none came or the question has
  // given up already.
  ipp_t* ask(ipp_t* request, const QByteArray& resource) {
    if (gaveUp_) {
      ippDelete(request);
      return nullptr;
    }
    sending();
    return cupsDoRequest(http_, request, resource.constData());
  }

  // Why the last request of this question failed: ours when no answer came or a password was
  // not given, the scheduler's own words when it refused.
  QString failure() const;

 private:
  static int keepWaiting(http_t*, void* question) {
    return static_cast<Question*>(question)->keepWaiting();
  }
  int keepWaiting();
  void cancelLeftJobs();

  qint64 silenceMs_;
  // What is left of the round's ceiling for this question.
  qint64 ceilingMs_;
  QElapsedTimer clock_;
  qint64 quietSinceMs_ = 0;
  qint64 lastCallMs_ = -1;
  // Time spent outside any wait (a password asked, say), which the ceiling does not count.
  qint64 outsideMs_ = 0;
  time_t activity_ = 0;
  bool gaveUp_ = false;
  http_t* http_ = nullptr;
  bool cursor_ = false;
};

int Question::keepWaiting() {
  if (gaveUp_) return 0;
  const qint64 now = clock_.elapsed();
  if (lastCallMs_ >= 0 && now - lastCallMs_ > kSliceMs + kNewWaitMs) {
    quietSinceMs_ = std::max(quietSinceMs_, now - kSliceMs);
    if (now - lastCallMs_ > 4 * kSliceMs) outsideMs_ += now - lastCallMs_ - kSliceMs;
  }
  // libcups notes the second of each line it reads (and of each write): a new second means
  // something came since the last call, however short the gap.
  const time_t activity = httpGetActivity(http_);
  if (activity != activity_) {
    if (activity_ != 0) quietSinceMs_ = std::max(quietSinceMs_, now - kSliceMs);
    activity_ = activity;
  }
  lastCallMs_ = now;
  if (now - quietSinceMs_ >= silenceMs_ || now - outsideMs_ >= ceilingMs_) gaveUp_ = true;
  return gaveUp_ ? 0 : 1;
}

// Whether the last call on this thread ended in a refusal by the scheduler itself: an IPP
// status it sent. libcups reports its own failures (a connection closed, timed out or never
// made, or a call that failed without a status) as an internal error or as no error at all,
// with whatever errno text the system last left, which says nothing of this call.
bool schedulerRefused() {
  const ipp_status_t status = cupsLastError();
  return status > IPP_STATUS_OK_CONFLICTING && status != IPP_STATUS_ERROR_INTERNAL &&
         status != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
}

QString Question::failure() const {
  if (gaveUp_ || !http_) return kNoAnswer;
  // A password asked for and not given (the operator cancelled the prompt, or there was none
  // to ask with) is said as such: the scheduler did answer.
  const http_status_t status = httpGetStatus(http_);
  const ipp_status_t ipp = cupsLastError();
  if (status == HTTP_STATUS_UNAUTHORIZED || status == HTTP_STATUS_CUPS_AUTHORIZATION_CANCELED ||
      ipp == IPP_STATUS_ERROR_NOT_AUTHENTICATED ||
      ipp == IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED)
    return kNoPassword;
  if (!schedulerRefused()) return kNoAnswer;
  const char* text = cupsLastErrorString();
  if (text && *text) return QString::fromUtf8(text);
  return QString::fromUtf8(ippErrorString(ipp));
}

ipp_t* cancelRequest(const QByteArray& queue, int job) {
  ipp_t* request = ippNewRequest(IPP_OP_CANCEL_JOB);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
               printerUri(queue).constData());
  ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  return request;
}

// The jobs of ours on a queue still waiting for a document under that title: what a create
// left whose answer never came. None when the scheduler did not answer.
std::optional<std::vector<int>> documentlessJobs(Question& question, const LeftCreate& left) {
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
               printerUri(left.queue).constData());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
  static const char* const wanted[] = {"job-id", "job-name", "number-of-documents"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr,
                wanted);
  ipp_t* response = question.ask(request, "/");
  if (!response) return std::nullopt;
  std::vector<int> jobs;
  int id = 0;
  bool named = false;
  int documents = -1;
  // Each job's attributes end at a separator (an attribute without a name), the last at the end.
  const auto endOfJob = [&] {
    if (id > 0 && named && documents == 0) jobs.push_back(id);
    id = 0;
    named = false;
    documents = -1;
  };
  for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
    const char* name = ippGetName(a);
    if (!name) {
      endOfJob();
    } else if (!std::strcmp(name, "job-id")) {
      id = ippGetInteger(a, 0);
    } else if (!std::strcmp(name, "job-name")) {
      const char* text = ippGetString(a, 0, nullptr);
      named = text && left.title == text;
    } else if (!std::strcmp(name, "number-of-documents")) {
      documents = ippGetInteger(a, 0);
    }
  }
  endOfJob();
  ippDelete(response);
  return jobs;
}

// The jobs left by hand-overs cut short are cancelled first, on this question's connection,
// those of creates never answered found first. Any answer settles a job (cancelled, or already
// ended, or not ours to cancel); one with no answer stays for the next question.
void Question::cancelLeftJobs() {
  std::vector<LeftCreate> unknown;
  for (const LeftCreate& left : leftCreates) {
    const auto jobs = documentlessJobs(*this, left);
    if (!jobs) unknown.push_back(left);
    for (const int job : jobs.value_or(std::vector<int>())) leftJobs.push_back({left.queue, job});
  }
  leftCreates = std::move(unknown);
  std::vector<LeftJob> still;
  for (const LeftJob& left : leftJobs) {
    if (!answered(ask(cancelRequest(left.queue, left.job), "/jobs/"))) still.push_back(left);
  }
  leftJobs = std::move(still);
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

// Whether a call of `question` that gave nothing got no answer, rather than the scheduler's
// "none" ("not found": no queues, no default), which is an answer.
bool unanswered(const Question& question) {
  return question.gaveUp() || (cupsLastError() > IPP_STATUS_OK_CONFLICTING &&
                               cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND);
}

// What the scheduler says of a queue's state now; none when it does not say.
std::optional<QueueState> queueState(const QByteArray& queue) {
  Question question;
  if (!question.http()) return std::nullopt;
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
               printerUri(queue).constData());
  static const char* const wanted[] = {"printer-state", "printer-state-message"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr,
                wanted);
  ipp_t* response = question.ask(request, "/");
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

// The options an instance's destination sets that its queue's own does not. The queue's state
// and description, which come with both, are none of them.
Options savedBeyond(const cups_dest_t& own, const cups_dest_t* base) {
  Options options;
  for (int i = 0; i < own.num_options; ++i) {
    const cups_option_t& o = own.options[i];
    if (!std::strncmp(o.name, "printer-", 8) || !std::strncmp(o.name, "marker-", 7)) continue;
    const char* queueValue =
        base ? cupsGetOption(o.name, base->num_options, base->options) : nullptr;
    if (queueValue && !std::strcmp(queueValue, o.value)) continue;
    options.emplace_back(o.name, o.value);
  }
  return options;
}

// Cancels a job whose hand-over was cut short; whether the scheduler confirmed it. It gets a
// quarter of the bound: the operator has waited for the hand-over already. A cancel not
// answered is sent again at the next question when `again`.
bool cancelJob(const QByteArray& queue, int job, bool again) {
  Question question(std::max(answerTime() / 4, std::chrono::milliseconds(500)), false);
  const auto status =
      question.http() ? answered(question.ask(cancelRequest(queue, job), "/jobs/")) : std::nullopt;
  if (!status && again) leftJobs.push_back({queue, job});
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
Sent sendDocument(Question& question, const QByteArray& queue, int job, QFile& file) {
  const QByteArray name = QFileInfo(file.fileName()).fileName().toLocal8Bit();
  question.sending();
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
  question.sending();
  httpWrite2(question.http(), "", 0);
  const auto answer =
      answered(cupsGetResponse(question.http(), ("/printers/" + queue).constData()));
  if (!answer) return Sent::Unanswered;
  return *answer <= IPP_STATUS_OK_CONFLICTING ? Sent::Taken : Sent::Refused;
}

// A Create-Job request for a queue, with the job's options where the scheduler takes them.
ipp_t* createJobRequest(const QByteArray& queue, const QString& title, const Options& options) {
  std::vector<cups_option_t> cupsOptions;
  cupsOptions.reserve(options.size());
  for (const auto& [name, value] : options) {
    cupsOptions.push_back(
        {const_cast<char*>(name.constData()), const_cast<char*>(value.constData())});
  }
  ipp_t* request = ippNewRequest(IPP_OP_CREATE_JOB);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
               printerUri(queue).constData());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
               title.toUtf8().constData());
  const int count = static_cast<int>(cupsOptions.size());
  cups_option_t* list = cupsOptions.empty() ? nullptr : cupsOptions.data();
  cupsEncodeOptions2(request, count, list, IPP_TAG_OPERATION);
  cupsEncodeOptions2(request, count, list, IPP_TAG_JOB);
  return request;
}

// The number of the job a Create-Job response made; 0 when it made none.
int createdJob(ipp_t* response) {
  if (!response) return 0;
  int job = 0;
  if (ippGetStatusCode(response) <= IPP_STATUS_OK_CONFLICTING) {
    if (ipp_attribute_t* a = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER))
      job = ippGetInteger(a, 0);
  }
  ippDelete(response);
  return job;
}

}  // namespace

std::chrono::milliseconds answerTime() { return std::chrono::milliseconds(answerMs.load()); }

void setAnswerTime(std::chrono::milliseconds time) { answerMs = time.count(); }

std::chrono::milliseconds roundTime() {
  const long long set = roundMs.load();
  return set > 0 ? std::chrono::milliseconds(set) : answerTime() * kCeilingTimes;
}

void setRoundTime(std::chrono::milliseconds time) { roundMs = time.count(); }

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
  roundSpentMs = 0;
  PrinterList list;
  Question question;
  if (!question.http()) {
    list.unreachable = kNoAnswer;
    return list;
  }
  cups_dest_t* dests = nullptr;
  question.sending();
  const int count = cupsGetDests2(question.http(), &dests);
  // A scheduler that stopped answering in the middle gave no whole list.
  if (question.gaveUp() || (count == 0 && unanswered(question))) {
    cupsFreeDests(count, dests);
    list.unreachable = question.failure();
    return list;
  }
  QHash<QByteArray, const cups_dest_t*> queues;
  for (int i = 0; i < count; ++i) {
    if (!dests[i].instance) queues.insert(dests[i].name, &dests[i]);
  }
  for (int i = 0; i < count; ++i) {
    list.names.append(destinationName(dests[i]));
    if (dests[i].is_default) list.defaultName = list.names.back();
    if (dests[i].instance) {
      list.savedOptions[list.names.back()] =
          savedBeyond(dests[i], queues.value(dests[i].name, nullptr));
    }
  }
  cupsFreeDests(count, dests);
  if (!list.defaultName && !list.names.isEmpty()) {
    // The default by name: the user's choice (LPDEST, PRINTER, the options file's Default
    // line) or the scheduler's. An instance there is the user's own default, which the list
    // would have marked; its queue is what is chosen.
    question.sending();
    if (const char* name = cupsGetDefault2(question.http())) {
      const QString queue = QString::fromLocal8Bit(name).section(u'/', 0, 0);
      if (list.names.contains(queue)) list.defaultName = queue;
    } else if (unanswered(question)) {
      // Not "no default": no answer. Nothing may be chosen on this read.
      PrinterList none;
      none.unreachable = question.failure();
      return none;
    }
  }
  return list;
}

Handover submit(const QString& destination, const QString& path, const QString& title,
                const Options& options, const Options& saved) {
  Handover handover;
  // An instance ("queue/instance") names options saved for a queue: the job goes to the queue.
  const QByteArray queue = destination.section(u'/', 0, 0).toLocal8Bit();
  Options all = options;
  for (const auto& [name, value] : saved) {
    bool given = false;
    for (const auto& o : options) given = given || o.first == name;
    if (!given) all.emplace_back(name, value);
  }

  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    handover.refused = kUnreadable;
    return handover;
  }
  int job = 0;
  Sent sent = Sent::Stopped;
  {
    Question question;
    if (!question.http()) {
      handover.refused = kNoAnswer;
      return handover;
    }
    ipp_t* created = question.ask(createJobRequest(queue, title, all), "/printers/" + queue);
    // A create the scheduler never answered may have left a job waiting for a document: it is
    // looked for and cancelled at the next question.
    if (!created) leftCreates.push_back({queue, title.toUtf8()});
    job = createdJob(created);
    if (job <= 0) {
      QString refused = question.failure();
      // A queue that rejects jobs may carry the administrator's reason for it.
      if (!question.gaveUp() && cupsLastError() == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS) {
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
    handover.refused = sent == Sent::Unreadable ? kUnreadable : question.failure();
  }
  // Cut short: the job must not print later unseen. A document not wholly sent is never
  // printed, and its job is cancelled as soon as the scheduler answers again; one that was may
  // print, unless the cancel is confirmed, and the operator is told so.
  const bool mayPrint = sent == Sent::Unanswered;
  if (!cancelJob(queue, job, !mayPrint) && mayPrint) {
    handover.refused = kNoAnswer + QStringLiteral(
                                       "; o trabalho %1 ainda pode ser impresso "
                                       "quando ele voltar a responder")
                                       .arg(job);
  }
  return handover;
}

}  // namespace scheduler
