#include "print_scheduler.h"

#include "destination_list.h"
#include "http_words.h"
#include "scheduler_wait.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>

#include <cups/cups.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

#include <poll.h>

namespace scheduler {

namespace {

std::atomic<long long> answerMs{8000};
std::atomic<long long> roundMs{0};  // none: kCeilingTimes the bound
// Set and read on the window's thread only.
std::function<void(HandoverStep, int)> handoverHook;
std::function<void(int)> jobNumberedHook;

// The questions of one round together may take this many times the bound of silence.
constexpr int kCeilingTimes = 8;
// What a document is sent in, each piece written out as it is handed over: small enough that a
// Cancelar is seen soon on a slow link, and that a local socket, which frees what the scheduler
// reads a whole write at a time, shows a slow reader taking it every few seconds.
constexpr qint64 kPieceBytes = 4 * 1024;

const QString kUnreadable = QStringLiteral("o arquivo de impressão não pôde ser lido");

// libcups keeps its server, port, encryption and user per thread: a conversation's thread
// takes those the window's thread has (a test points them elsewhere there).
struct Settings {
  QByteArray server;
  int port = 0;
  http_encryption_t encryption = HTTP_ENCRYPTION_IF_REQUESTED;
  QByteArray user;
};

Settings windowSettings() { return {cupsServer(), ippPort(), cupsEncryption(), cupsUser()}; }

// The password the operator typed, for libcups to use once.
thread_local QByteArray typedPassword;
// Set while the requests sent are not the operator's own (the cancels of jobs left by earlier
// hand-overs): a password they are asked for is not asked of the operator.
thread_local bool noPrompt = false;

const char* askPassword(const char*, http_t*, const char*, const char*, void* data) {
  auto& watch = *static_cast<Watch*>(data);
  if (noPrompt || watch.abandoned || !qobject_cast<QApplication*>(QCoreApplication::instance()))
    return nullptr;
  std::optional<QString> typed;
  const QString user = QString::fromUtf8(cupsUser());
  onWindowThread(watch, [&] {
    // A question the window stopped waiting for asks nothing any more.
    if (watch.abandoned) return;
    bool ok = false;
    // The usual pointer while the operator types, the wait's again after.
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy) QApplication::changeOverrideCursor(Qt::ArrowCursor);
    const QString text = QInputDialog::getText(
        QApplication::activeWindow(), QStringLiteral("Serviço de impressão"),
        QStringLiteral("O serviço de impressão (CUPS) pede a senha de %1:").arg(user),
        QLineEdit::Password, QString(), &ok);
    if (busy) QApplication::changeOverrideCursor(Qt::WaitCursor);
    if (ok) typed = text;
  });
  if (!typed || watch.abandoned) return nullptr;
  typedPassword = typed->toUtf8();
  return typedPassword.constData();
}

// Called first on a conversation's thread.
void take(const Settings& settings, Watch& watch) {
  cupsSetServer(settings.server.constData());
  ippSetPort(settings.port);
  cupsSetEncryption(settings.encryption);
  cupsSetUser(settings.user.constData());
  // A password is asked in the program's own window, never on a terminal.
  cupsSetPasswordCB2(&askPassword, &watch);
}

// A job made for a hand-over that was cut short, whose cancel the scheduler has not confirmed:
// its number, and what tells it from another job of that number once the scheduler's numbers
// began again (a scheduler restarted without its history), which it never gives twice: the
// job's name and the scheduler's clock when it answered the job's creation (0: not known).
struct LeftJob {
  QByteArray queue;
  int job = 0;
  QByteArray name;
  qint64 createdBy = 0;
};
// Kept for the program's life, emptied as the scheduler settles each cancel; conversations on
// several threads reach it. One being cancelled is out of it meanwhile.
std::mutex leftMutex;
std::vector<LeftJob> leftJobs;

// Notes a job whose cancel the scheduler has not confirmed, for the next click to cancel.
void leaveForNextClick(const LeftJob& left) {
  const std::lock_guard lock(leftMutex);
  leftJobs.push_back(left);
}

// A request on a queue, or on one of its jobs, from the user, asking for these attributes.
ipp_t* queueRequest(ipp_op_t operation, const QByteArray& queue, int job = 0,
                    std::vector<const char*> wanted = {}) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                   "/printers/%s", queue.constData());
  ipp_t* request = ippNewRequest(operation);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  if (job > 0) ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  if (!wanted.empty()) {
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(wanted.size()), nullptr, wanted.data());
  }
  return request;
}

// One question to the scheduler, on a connection of the program's own, which every request of
// the question uses: libcups is never left to fall back on its default connection. The first bytes
// of each answer are waited for here, the window saying when the scheduler has been silent for the
// question's bound and stopping the wait by shutting the connection down; libcups then reads the
// answer, and each of its own waits that finds nothing for a bound asks whether to go on. Given up
// by the window, it stays so: no further request is sent.
class Question {
 public:
  explicit Question(Watch& watch) : watch_(watch) {
    if (watch_.abandoned) return;
    // Its silence counts from here: the server's name looked up, the connection made.
    watch_.newQuestion(std::max<long long>(1, answerMs));
    connect(cupsEncryption());
  }
  ~Question() { close(); }
  Question(const Question&) = delete;
  Question& operator=(const Question&) = delete;

  // None when the scheduler could not be connected to in time.
  http_t* http() const { return http_; }
  // Whether the window stopped waiting for it (silence, the deadline, Cancelar).
  bool gaveUp() const { return watch_.abandoned; }

  // One request on this connection; its response, none when none came whole or the question
  // has given up already. It goes once (the scheduler may have carried it out, whatever became
  // of its answer), but again for a password asked for, as often as the operator gives one, and
  // once for the encryption it requires.
  ipp_t* ask(ipp_t* request, const QByteArray& resource) {
    passwordNotGiven_ = false;
    ipp_t* response = nullptr;
    const size_t length = ippLength(request);
    bool again = http_ != nullptr;
    while (again && !gaveUp()) {
      again = false;
      const http_status_t status = cupsSendRequest(http_, request, resource.constData(), length);
      returned();
      // Sent (an answer is awaited, or libcups read its head already); not when it failed.
      if (status == HTTP_STATUS_CONTINUE || status == HTTP_STATUS_OK) {
        watch_.sent = true;
        response = answer(resource, &again);
      }
    }
    ippDelete(request);
    note(response);
    return response;
  }
  // The answer to the request just sent; none when none came whole. Its head is libcups's to
  // read once its first bytes came (an interim one's, then the final one's), its body is read here
  // piece by piece, each piece a sign of the scheduler, and given to libcups's IPP reader. A
  // password asked for is asked, or encryption required is taken up, where `again` is given to
  // say the request is to be sent again (a document cannot be).
  ipp_t* answer(const QByteArray& resource, bool* again = nullptr) {
    // An interim answer (100 Continue) first, perhaps: the final one's head is more bytes.
    http_status_t status = HTTP_STATUS_CONTINUE;
    while (status == HTTP_STATUS_CONTINUE) {
      if (!firstBytes()) return nullptr;
      const Watch::LibcupsReads reads(watch_);
      status = httpUpdate(http_);
    }
    returned();
    if (status == HTTP_STATUS_OK) return body();
    if (status == HTTP_STATUS_ERROR || gaveUp()) return nullptr;
    httpFlush(http_);
    if (!again) return nullptr;
    // After a password libcups connects again by itself, as after any HTTP error.
    if (status == HTTP_STATUS_UNAUTHORIZED) {
      passwordNotGiven_ = cupsDoAuthentication(http_, "POST", resource.constData()) != 0;
      *again = !passwordNotGiven_;
    } else if (status == HTTP_STATUS_UPGRADE_REQUIRED && !httpIsEncrypted(http_)) {
      // A connection of its own again, encrypted before the request goes: libcups's upgrade on
      // this one would connect again with neither the bound nor the cancel.
      close();
      *again = !gaveUp() && connect(HTTP_ENCRYPTION_REQUIRED);
    }
    returned();
    return nullptr;
  }
  // Called after each libcups call on this question's connection: libcups may have connected
  // again inside it, and more of a document may have gone into the socket.
  void returned() {
    if (!http_) return;
    watch_.watchSocket(httpGetFd(http_));
    if (const auto socket = watch_.socket(); socket && socket->document)
      socket->documentInSocket = handed_ - httpGetPending(http_);
  }
  // Notes what came back for the last request: its status and the scheduler's own words.
  void note(ipp_t* response) {
    status_.reset();
    message_.clear();
    if (!response) return;
    status_ = ippGetStatusCode(response);
    if (ipp_attribute_t* a = ippFindAttribute(response, "status-message", IPP_TAG_TEXT))
      message_ = QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed();
  }
  std::optional<ipp_status_t> status() const { return status_; }
  // A document's bytes handed to libcups so far.
  void handing(qint64 bytes) { handed_ += bytes; }
  // The connection libcups uses now, as the window sees it.
  std::shared_ptr<Socket> socket() const { return watch_.socket(); }
  // Why the last request of this question failed: ours when no answer came or a password was
  // not given, the scheduler's own words whenever it sent some.
  QString failure() const;
  // Whether the last request was refused in HTTP rather than answered in IPP: a password not
  // given, or a status such as "403 Forbidden".
  bool refusedInHttp() const;

 private:
  // A connection, made within the bound and stopped by the window's give-up, whose every wait
  // then asks the window whether to go on. Encryption it requires is taken up only then, so
  // that the upgrade's waits do too. False when none could be made.
  bool connect(http_encryption_t encryption) {
    const bool upgrade = encryption == HTTP_ENCRYPTION_REQUIRED;
    const auto ms = static_cast<int>(watch_.bound());
    http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC,
                         upgrade ? HTTP_ENCRYPTION_IF_REQUESTED : encryption, 1, ms,
                         &watch_.connectCancelled);
    if (!http_) return false;
    httpSetTimeout(http_, ms / 1000.0, &Question::keepWaiting, this);
    watch_.watchSocket(httpGetFd(http_));
    if (upgrade && httpEncryption(http_, HTTP_ENCRYPTION_REQUIRED) != 0) close();
    return http_ != nullptr;
  }
  void close() {
    watch_.watchSocket(-1);
    if (http_) httpClose(http_);
    http_ = nullptr;
  }
  // Waits for more of an answer (or the end of the connection), itself: on a local socket
  // nothing else sees it come. False once the window gave up or this wait found the silence.
  bool firstBytes() {
    pollfd ready{httpGetFd(http_), POLLIN, 0};
    // libcups closed the connection: nothing more comes on it.
    if (ready.fd < 0) return false;
    do {
      // A poll cut short by a signal (-1) is no sign of the peer.
      if (httpGetReady(http_) > 0 || ::poll(&ready, 1, kLookMs) > 0) {
        watch_.peerSent();
        return !gaveUp();
      }
    } while (watch_.keepsWaiting());
    return false;
  }
  // An answer's body, as IPP; none when it did not come whole.
  ipp_t* body() {
    ipp_t* response = ippNew();
    ipp_state_t state = IPP_STATE_IDLE;
    while ((state = ippReadIO(this, &Question::read, 1, nullptr, response)) != IPP_STATE_DATA) {
      if (state == IPP_STATE_ERROR) {
        ippDelete(response);
        return nullptr;
      }
    }
    return response;
  }
  // What libcups's IPP reader asks of the body: exactly `size` bytes, fewer where it ended.
  static ssize_t read(void* question, ipp_uchar_t* to, size_t size) {
    auto& q = *static_cast<Question*>(question);
    size_t got = 0;
    while (got < size && q.firstBytes()) {
      const ssize_t n = httpRead2(q.http_, reinterpret_cast<char*>(to) + got, size - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(got);
  }

  // Called by libcups when one of its waits found nothing of the peer for the bound.
  static int keepWaiting(http_t*, void* question) {
    return static_cast<Question*>(question)->watch_.keepsWaiting() ? 1 : 0;
  }

  // How often the wait for an answer's first bytes looks whether the window stopped waiting.
  static constexpr int kLookMs = 50;

  Watch& watch_;
  http_t* http_ = nullptr;
  qint64 handed_ = 0;
  bool passwordNotGiven_ = false;
  std::optional<ipp_status_t> status_;
  QString message_;
};

bool Question::refusedInHttp() const {
  if (status_ || gaveUp() || !http_) return false;
  const http_status_t status = httpGetStatus(http_);
  // A scheduler never redirects IPP; libcups's own codes past the HTTP ones are no answer.
  return passwordNotGiven_ || status == HTTP_STATUS_CUPS_AUTHORIZATION_CANCELED ||
         (status >= HTTP_STATUS_MULTIPLE_CHOICES &&
          status < HTTP_STATUS_CUPS_AUTHORIZATION_CANCELED);
}

QString Question::failure() const {
  if (gaveUp() || !http_) return kNoAnswer;
  // A success is never the reason of a failure: one read for an earlier request says nothing
  // of this one.
  if (status_ && *status_ > IPP_STATUS_OK_CONFLICTING) {
    // An answer came: its own words, an internal error of the scheduler's included.
    if (*status_ == IPP_STATUS_ERROR_NOT_AUTHENTICATED) return kNoPassword;
    if (!message_.isEmpty()) return message_;
    return QString::fromUtf8(ippErrorString(*status_));
  }
  if (!refusedInHttp()) return kNoAnswer;
  // A password asked for and not given (the operator cancelled the prompt, or there was none
  // to ask with) is said as such: the scheduler did answer.
  const http_status_t status = httpGetStatus(http_);
  if (passwordNotGiven_ || status == HTTP_STATUS_UNAUTHORIZED ||
      status == HTTP_STATUS_CUPS_AUTHORIZATION_CANCELED)
    return kNoPassword;
  // An answer in HTTP rather than IPP, as a web server that is no scheduler gives every request
  // ("404 Not Found", "302 Found"), in the words the status has.
  return kNotWorking + QStringLiteral(" (HTTP %1)").arg(httpStatusText(status));
}

// Whether an answer is one: a success, or the scheduler's "not found" (no queues, no default,
// no such job), which says there is none.
bool answered(std::optional<ipp_status_t> status) {
  return status && (*status <= IPP_STATUS_OK_CONFLICTING || *status == IPP_STATUS_ERROR_NOT_FOUND);
}
// Whether the answer to a cancel settles the job: cancelled, gone, or ended already ("not
// possible"), or refused in HTTP (a job without its document never prints, and the scheduler
// ends it itself); another refusal (not allowed, say) leaves it held there, to be cancelled again.
bool settles(const Question& question) {
  return answered(question.status()) || question.status() == IPP_STATUS_ERROR_NOT_POSSIBLE ||
         question.refusedInHttp();
}

// A queue as its printer state says it: paused or not, and the message the administrator left.
struct QueueState {
  bool paused = false;
  QString reason;
};

// What the scheduler says of a queue's state now; none when it does not say.
std::optional<QueueState> queueState(Question& question, const QByteArray& queue) {
  ipp_t* request = queueRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, queue, 0,
                                {"printer-state", "printer-state-message"});
  ipp_t* response = question.ask(request, "/");
  if (!response) return std::nullopt;
  std::optional<QueueState> state;
  if (ippGetStatusCode(response) <= IPP_STATUS_OK_CONFLICTING) {
    state.emplace();
    if (ipp_attribute_t* a = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM))
      state->paused = ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
    if (ipp_attribute_t* a = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
      state->reason = QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed();
    // What the scheduler itself writes when no reason was given is no reason.
    if (state->reason == u"Paused" || state->reason == u"Rejecting Jobs") state->reason.clear();
  }
  ippDelete(response);
  return state;
}

// A list the scheduler did not answer for: nothing in it, and why.
PrinterList unanswered(const QString& why) {
  PrinterList none;
  none.unreachable = why;
  return none;
}

// The list read, on a conversation's thread: the queues, then the scheduler's default where
// the user named none it lists.
PrinterList readDestinations(Watch& watch) {
  Question question(watch);
  ipp_t* printers = question.ask(printersRequest(), "/");
  if (!answered(question.status())) {
    ippDelete(printers);
    return unanswered(question.failure());
  }
  bool askScheduler = false;
  PrinterList list = destinationList(printers, askScheduler);
  ippDelete(printers);
  if (!askScheduler || list.names.isEmpty()) return list;
  ipp_t* answer = question.ask(ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
  ipp_attribute_t* name = ippFindAttribute(answer, "printer-name", IPP_TAG_NAME);
  if (name) list.defaultName = listedDestination(list, ippGetString(name, 0, nullptr));
  ippDelete(answer);
  // Not "no default": no answer. Nothing may be chosen on this read, where a printer chosen by
  // its place in the list would print where nobody asked.
  if (!answered(question.status())) return unanswered(question.failure());
  return list;
}

// The time the questions of this round have spent so far, and what is left of its ceiling
// (window's thread).
qint64 roundSpentMs = 0;
std::chrono::milliseconds roundLeft() {
  return std::chrono::milliseconds(std::max<qint64>(0, roundTime().count() - roundSpentMs));
}

// How long a cancel may take on the clock: twice its bound of silence, so that a scheduler
// answering it slowly, but answering, is heard.
constexpr int kCancelDeadlineTimes = 2;

// Cancels a job by its number, with a wait of its own outside the round's ceiling, which a
// cancel must not be refused for: the bound of silence, and a deadline of its own. What the
// scheduler answered. When `again` (the job cannot print: its document never got across whole,
// but the scheduler holds it until its own time-out), a cancel not answered or refused is sent
// again at later clicks until an answer settles it; otherwise the first answer does.
CancelAnswer cancelJob(const LeftJob& left, bool again) {
  auto watch = std::make_shared<Watch>();
  auto answer = std::make_shared<CancelAnswer>();
  const Settings settings = windowSettings();
  const bool done = runWatched(
      watch,
      [watch, answer, settings, left, again] {
        take(settings, *watch);
        Question question(*watch);
        ippDelete(question.ask(queueRequest(IPP_OP_CANCEL_JOB, left.queue, left.job), "/jobs/"));
        const auto status = question.status();
        if (status && *status <= IPP_STATUS_OK_CONFLICTING) {
          answer->kind = CancelAnswer::Confirmed;
        } else if (status || question.refusedInHttp()) {
          answer->kind = CancelAnswer::Refused;
          answer->words = question.failure();
        }
        if (again && !settles(question)) leaveForNextClick(left);
      },
      {QStringLiteral("Cancelando o trabalho %1…").arg(left.job), false},
      kCancelDeadlineTimes * answerTime());
  // What the conversation learns once the window gave up reaches nobody: a cancel not heard of
  // within the wait is one not answered, or not asked at all where it never went.
  CancelAnswer result = done ? *answer : CancelAnswer{};
  if (result.kind == CancelAnswer::Unanswered && !watch->sent) result.kind = CancelAnswer::NotSent;
  return result;
}

// Whether the scheduler's job of a left job's number is that job: made by the scheduler's clock
// no later than it answered the creation, and not long before; of its name, where the
// scheduler shows it (a policy may keep it private).
bool sameJob(ipp_t* attributes, const LeftJob& left) {
  constexpr qint64 kCreationSeconds = 60;
  ipp_attribute_t* name = ippFindAttribute(attributes, "job-name", IPP_TAG_NAME);
  ipp_attribute_t* made = ippFindAttribute(attributes, "time-at-creation", IPP_TAG_INTEGER);
  if (!made || left.createdBy <= 0 || (name && left.name != ippGetString(name, 0, nullptr)))
    return false;
  const qint64 at = ippGetInteger(made, 0);
  return at <= left.createdBy && at > left.createdBy - kCreationSeconds;
}

// Cancels a left job, on a conversation's thread, once the scheduler shows it is the program's
// and not ended; whether that settles it: cancelled, gone, ended, refused in HTTP, or another's
// job of its number (which is left alone).
bool cancelLeftJob(Watch& watch, const LeftJob& left) {
  Question question(watch);
  ipp_t* attributes = question.ask(queueRequest(IPP_OP_GET_JOB_ATTRIBUTES, left.queue, left.job,
                                                {"job-name", "time-at-creation", "job-state"}),
                                   "/");
  const bool ours = sameJob(attributes, left);
  // A cancel whose answer never came may have been carried out: it is not sent again.
  ipp_attribute_t* state = ippFindAttribute(attributes, "job-state", IPP_TAG_ENUM);
  const bool ended = state && ippGetInteger(state, 0) >= IPP_JSTATE_CANCELED;
  ippDelete(attributes);
  if (!answered(question.status())) return question.refusedInHttp();
  if (!ours || ended) return true;
  ippDelete(question.ask(queueRequest(IPP_OP_CANCEL_JOB, left.queue, left.job), "/jobs/"));
  return settles(question);
}

// The jobs left by hand-overs cut short, each cancelled on a conversation of its own beside the
// click's questions, which nobody waits for: whatever becomes of it (silence included) ends
// only it, and is told to nobody; asks the operator no password. One its answer does not settle
// is left for the next click. Window's thread.
void cancelLeftJobs() {
  std::unique_lock lock(leftMutex);
  const std::vector<LeftJob> jobs = std::exchange(leftJobs, {});
  lock.unlock();
  const Settings settings = windowSettings();
  for (const LeftJob& left : jobs) {
    auto watch = std::make_shared<Watch>();
    runAside(
        watch,
        [watch, settings, left] {
          take(settings, *watch);
          noPrompt = true;
          if (!cancelLeftJob(*watch, left)) leaveForNextClick(left);
        },
        kCancelDeadlineTimes * answerTime());
  }
}

// How the sending of a document ended.
enum class Sent {
  Taken,       // the scheduler answered that it has it
  Unreadable,  // the file could not be read: nothing more was sent
  Stopped,     // the scheduler stopped taking it before the whole document went
  Refused,     // the scheduler refused it, before the whole document went or after
  Unanswered,  // the whole document went, and no answer came: it may still be taken
};

// A hand-over's inputs, copied for its conversation.
struct HandoverJob {
  QByteArray queue;
  QString path;
  QString title;
  Options options;
  Settings settings;
  std::function<void(HandoverStep, int)> hook;
  std::function<void(int)> numbered;
};

// What the conversation found, read by the window once it has ended.
struct HandoverResult {
  Handover handover;
  // The job may print though the hand-over failed: its whole document may have reached the
  // scheduler, which did not answer it.
  bool mayPrint = false;
};

void step(Watch& watch, const HandoverJob& in, HandoverStep s, int job) {
  if (in.hook) onWindowThread(watch, [&] { in.hook(s, job); });
}

// Sends the document of a job made on `question`.
Sent sendDocument(Question& question, Watch& watch, const HandoverJob& in, int job, QFile& file) {
  const QByteArray name = QFileInfo(file.fileName()).fileName().toLocal8Bit();
  // What the create's answer said is no answer to the document.
  question.note(nullptr);
  http_status_t status =
      cupsStartDocument(question.http(), in.queue.constData(), job, name.constData(), nullptr, 1);
  question.returned();
  const auto socket = question.socket();
  if (!socket) return Sent::Stopped;
  socket->documentSize = file.size();
  socket->document = true;
  // While it goes out, only its silence and the operator's Cancelar end the wait.
  watch.documentGoesOut();
  const struct WentOut {
    Watch& watch;
    ~WentOut() { watch.documentWentOut(); }
  } wentOut{watch};
  {
    QByteArray buffer(kPieceBytes, Qt::Uninitialized);
    while (status == HTTP_STATUS_CONTINUE) {
      if (watch.abandoned) return Sent::Stopped;
      const qint64 n = file.read(buffer.data(), buffer.size());
      if (n < 0) return Sent::Unreadable;
      if (n == 0) break;
      question.handing(n);
      status = cupsWriteRequestData(question.http(), buffer.constData(), static_cast<size_t>(n));
      // libcups would gather pieces into writes of 32 KB.
      if (status == HTTP_STATUS_CONTINUE && httpFlushWrite(question.http()) < 0)
        status = HTTP_STATUS_ERROR;
      question.returned();
    }
  }
  const QByteArray resource = "/printers/" + in.queue;
  if (status != HTTP_STATUS_CONTINUE || watch.abandoned) {
    // The scheduler answered before it had the whole document: a refusal, in its own words.
    if (status == HTTP_STATUS_OK && !watch.abandoned) {
      ipp_t* response = question.answer(resource);
      question.note(response);
      ippDelete(response);
      const auto answer = question.status();
      if (answer && *answer > IPP_STATUS_OK_CONFLICTING) return Sent::Refused;
    }
    return Sent::Stopped;
  }
  step(watch, in, HandoverStep::DocumentWritten, job);
  // From its end on, the scheduler may have the whole document: a Cancelar or a silence from
  // here is told so, never "nothing was printed" unless its cancel is confirmed.
  socket->documentWritten = true;
  // What cupsFinishDocument() does, keeping the response: its status alone would be the
  // create's when no answer came. The empty piece ends the document.
  if (httpWrite2(question.http(), "", 0) < 0) return Sent::Stopped;
  question.returned();
  ipp_t* response = question.answer(resource);
  question.note(response);
  ippDelete(response);
  const auto answer = question.status();
  if (!answer) return Sent::Unanswered;
  const bool taken = *answer <= IPP_STATUS_OK_CONFLICTING;
  {
    // Under the job's lock: the window deciding whether to cancel sees both or neither.
    const std::lock_guard lock(watch.jobMutex);
    watch.documentTaken = taken;
    watch.documentAnswered = true;
  }
  return taken ? Sent::Taken : Sent::Refused;
}

// A Create-Job request for a queue, with the job's options where the scheduler takes them.
ipp_t* createJobRequest(const QByteArray& queue, const QString& title, const Options& options) {
  int count = 0;
  cups_option_t* list = nullptr;
  for (const auto& [name, value] : options)
    count = cupsAddOption(name.constData(), value.constData(), count, &list);
  ipp_t* request = queueRequest(IPP_OP_CREATE_JOB, queue);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
               title.toUtf8().constData());
  cupsEncodeOptions2(request, count, list, IPP_TAG_OPERATION);
  cupsEncodeOptions2(request, count, list, IPP_TAG_JOB);
  cupsFreeOptions(count, list);
  return request;
}

// The number of the job a Create-Job response made; 0 when it made none.
int createdJob(ipp_t* response) {
  if (!response || ippGetStatusCode(response) > IPP_STATUS_OK_CONFLICTING) return 0;
  ipp_attribute_t* a = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER);
  return a ? ippGetInteger(a, 0) : 0;
}

// The hand-over, on a conversation's thread. A job it made and that did not print is left to
// the window, which cancels it.
void handOver(Watch& watch, const HandoverJob& in, HandoverResult& out) {
  Handover& handover = out.handover;
  QFile file(in.path);
  if (!file.open(QIODevice::ReadOnly)) {
    handover.refused = kUnreadable;
    return;
  }
  Question question(watch);
  ipp_t* created =
      question.ask(createJobRequest(in.queue, in.title, in.options), "/printers/" + in.queue);
  const int job = createdJob(created);
  ippDelete(created);
  // The scheduler's clock when it answered, in seconds; 0 where it did not say.
  const LeftJob left{in.queue, job, in.title.toUtf8(),
                     httpGetDateTime(httpGetField(question.http(), HTTP_FIELD_DATE))};
  if (job <= 0) {
    QString refused = question.failure();
    // A queue that rejects jobs may carry the administrator's reason for it.
    if (question.status() == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS) {
      if (const auto state = queueState(question, in.queue))
        refused = withReason(refused, state->reason);
    }
    handover.refused = refused;
    return;
  }
  if (in.numbered) in.numbered(job);
  bool known = false;
  {
    const std::lock_guard lock(watch.jobMutex);
    known = !watch.abandoned;
    if (known) {
      watch.job = job;
      watch.jobCreatedBy = left.createdBy;
    }
  }
  if (!known) {
    // The window stopped waiting before the job's number came: the job, which has no document,
    // is cancelled at the next click.
    leaveForNextClick(left);
    return;
  }
  step(watch, in, HandoverStep::JobCreated, job);
  const Sent sent = sendDocument(question, watch, in, job, file);
  if (sent == Sent::Taken) {
    // The job is the scheduler's now. A paused queue takes it and holds it: the operator
    // must hear of it, when the scheduler says so in time.
    if (watch.abandoned) return;
    if (const auto state = queueState(question, in.queue); state && state->paused)
      handover.held = state->reason;
    return;
  }
  handover.refused = sent == Sent::Unreadable ? kUnreadable : question.failure();
  const auto socket = question.socket();
  // As the connection is now: the end of the document may have left this side since the
  // window last looked.
  if (socket) socket->held();
  out.mayPrint = sent == Sent::Unanswered && socket && socket->mayHaveWhole();
  // The end of a document still on this side of a network connection must never reach the
  // scheduler: the connection is reset, and the job cannot print.
  if (socket && !out.mayPrint) socket->cut();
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

void setJobNumberedHook(std::function<void(int job)> hook) { jobNumberedHook = std::move(hook); }

QString withReason(QString sentence, const QString& reason) {
  while (sentence.endsWith(u'.')) sentence.chop(1);
  QString motivo = reason.trimmed();
  while (motivo.endsWith(u'.')) motivo.chop(1);
  if (motivo.isEmpty()) return sentence + u'.';
  return sentence + QStringLiteral(". Motivo: ") + motivo + u'.';
}

void newRound() { roundSpentMs = 0; }

QString cutShortReason(const QString& reason, bool byOperator, bool mayPrint, int job,
                       const CancelAnswer& answer) {
  QString words = answer.words.trimmed();
  while (words.endsWith(u'.')) words.chop(1);
  const QString n = QString::number(job);
  // A job none of whose document reached the scheduler prints nothing, whatever its cancel; a
  // refused one is held there all the same, and the refusal is said in the scheduler's words.
  if (!mayPrint) {
    if (answer.kind != CancelAnswer::Refused) return reason;
    return reason +
           QStringLiteral("; o cancelamento do trabalho %1 foi recusado: %2").arg(n, words);
  }
  // What became of a job that may print, by its cancel's answer: as the window says it when it
  // gave up, and as the operator hears it after Cancelar.
  static const char* const told[][2] = {
      {"; o trabalho %1 foi cancelado e nada foi impresso",
       "a impressão foi cancelada; o trabalho %1 foi cancelado no serviço de impressão (CUPS)"},
      {"; o cancelamento do trabalho %1 foi recusado, e ele pode ter sido impresso: %2",
       "o cancelamento foi pedido, mas o serviço de impressão (CUPS) o recusou, e o trabalho %1 "
       "pode ter sido impresso: %2"},
      {"; o trabalho %1 ainda pode ser impresso quando ele voltar a responder",
       "o cancelamento foi pedido, mas o serviço de impressão (CUPS) não o confirmou; o trabalho "
       "%1 ainda pode ser impresso quando ele voltar a responder"},
      {"; o trabalho %1 ainda pode ser impresso quando ele voltar a responder",
       "o cancelamento não pôde ser pedido ao serviço de impressão (CUPS); o trabalho %1 ainda "
       "pode ser impresso quando ele voltar a responder"}};
  return (byOperator ? QString() : kNoAnswer) +
         QString::fromUtf8(told[answer.kind][byOperator ? 1 : 0])
             .replace(QStringLiteral("%1"), n)
             .replace(QStringLiteral("%2"), words);
}

PrinterList destinations() {
  newRound();
  cancelLeftJobs();
  auto watch = std::make_shared<Watch>();
  auto list = std::make_shared<PrinterList>();
  const Settings settings = windowSettings();
  const bool done = runWatched(
      watch,
      [watch, list, settings] {
        take(settings, *watch);
        *list = readDestinations(*watch);
      },
      {QStringLiteral("Consultando as impressoras no serviço de impressão (CUPS)…"), false},
      roundLeft());
  roundSpentMs += watch->counted();
  if (done) return std::move(*list);
  return unanswered(kNoAnswer);
}

Handover submit(const QString& destination, const QString& path, const QString& title,
                const Options& options, const Options& saved) {
  auto in = std::make_shared<HandoverJob>();
  // An instance ("queue/instance") is its queue with options of its own: the job goes to the
  // queue, with `saved`.
  in->queue = destination.section(u'/', 0, 0).toLocal8Bit();
  in->path = path;
  in->title = title;
  // The job's own options after the saved ones: an option given twice, in any case of letters,
  // takes the later value.
  in->options = saved;
  in->options.insert(in->options.end(), options.begin(), options.end());
  in->settings = windowSettings();
  in->hook = handoverHook;
  in->numbered = jobNumberedHook;

  auto watch = std::make_shared<Watch>();
  auto out = std::make_shared<HandoverResult>();
  const bool done = runWatched(
      watch,
      [watch, in, out] {
        take(in->settings, *watch);
        handOver(*watch, *in, *out);
      },
      {QStringLiteral("Enviando as etiquetas para a impressora %1…").arg(destination), true},
      roundLeft());
  roundSpentMs += watch->counted();

  LeftJob left{in->queue, 0, in->title.toUtf8()};
  bool taken = false;
  {
    const std::lock_guard lock(watch->jobMutex);
    left.job = watch->job;
    left.createdBy = watch->jobCreatedBy;
    taken = watch->documentTaken;
  }
  Handover handover;
  bool mayPrint = false;
  if (done) {
    handover = out->handover;
    if (!handover.refused) return handover;
    mayPrint = out->mayPrint;
  } else {
    // The window stopped waiting: for silence, at the deadline, or at the operator's Cancelar;
    // or the conversation failed in a way nobody expected. Once the scheduler has the
    // document, the job is its own: what came after (the queue's state asked for, a silence,
    // the deadline) neither cancels it nor makes the print a failure.
    if (taken && !watch->threw) return {};
    // As the window found the connection when it stopped waiting: the end of the document
    // reached the scheduler, or may have.
    const auto socket = watch->socket();
    mayPrint = socket && socket->mayHaveWhole();
    handover.refused = watch->cancelled && !mayPrint ? kCancelled : kNoAnswer;
  }
  // A job whose number came and that did not print is cancelled here; one whose number had not
  // come yet is cancelled at the next click once it comes. One that may print is cancelled
  // once, and what became of it is said as the scheduler confirmed it; one that cannot is
  // cancelled until the scheduler confirms it.
  if (left.job > 0) {
    handover.refused = cutShortReason(*handover.refused, watch->cancelled, mayPrint, left.job,
                                      cancelJob(left, !mayPrint));
  }
  return handover;
}

}  // namespace scheduler
