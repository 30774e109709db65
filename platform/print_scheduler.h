#pragma once
// The system's print scheduler (CUPS), asked directly: which queues it has, what each takes,
// whether it took a document, whether it answers at all. Qt's own printing asks it nothing.
//
// Each question runs on a connection of its own, on a thread of its own, while the window
// keeps painting and says what is going on (scheduler_wait.h), through libcups's public calls
// only. A question ends when the scheduler has been silent for the bound (it sent nothing and
// took nothing of ours, connecting included), and every wait has a deadline on the clock
// besides. A request goes once: the program sends one again only for a password the operator
// typed and, on a new connection, for encryption the scheduler requires; what libcups still
// sends by itself, and what may go out after a give-up, is in waiting_on_cups.md. Only the
// program's own jobs are ever cancelled: by the number the scheduler gave them, and a job left
// for a later click only once the scheduler shows it is still that job (its name, and its
// creation by the scheduler's clock), as a scheduler restarted without its history numbers
// jobs again from 1, and not ended (its cancel carried out, its answer lost).

#include "printers.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace scheduler {

// The reason given when the scheduler cannot be reached or does not answer in time.
inline const QString kNoAnswer = QStringLiteral("o serviço de impressão (CUPS) não respondeu");
// The reason given when the scheduler wants a password the operator did not give.
inline const QString kNoPassword =
    QStringLiteral("o serviço de impressão (CUPS) pediu uma senha que não foi dada");
// The reason given when what answers in the scheduler's place is no print service (a web
// server answering "404 Not Found" to every request, say); the HTTP status follows it.
inline const QString kNotWorking =
    QStringLiteral("o serviço de impressão (CUPS) não está funcionando");
// The reason given when the operator stopped a hand-over with Cancelar.
inline const QString kCancelled = QStringLiteral("a impressão foi cancelada; nada foi impresso");

// How long a wait for the scheduler may go with nothing from it, connecting included: 8 s. The
// questions from one read of the printers to the next (a click: its read, its hand-over)
// together may take eight times as long. Tests shorten it.
std::chrono::milliseconds answerTime();
void setAnswerTime(std::chrono::milliseconds time);
// How long the questions of one round (a read of the printers and the hand-over after it) may
// take together, on the clock, less the time a document flows and the operator spends on a
// password: eight times the bound unless set; zero goes back to that. A cancel has the bound of
// silence too, and a deadline of its own, twice the bound.
std::chrono::milliseconds roundTime();
void setRoundTime(std::chrono::milliseconds time);

// A sentence followed by the reason an administrator gave a queue: "<sentence>. Motivo:
// <reason>." (the sentence's own closing full stop is not doubled); the sentence alone, with
// its full stop, when no reason was given.
QString withReason(QString sentence, const QString& reason);

// A click's read of the printers also starts the cancels of jobs left by hand-overs cut short.
// The scheduler's queues and the user's saved instances ("queue/instance"), in name order, its
// default and the options each destination saves, with what each takes (colour or not, its
// sides), as lp and lpstat list them (destination_list.h); why not when it does not answer. A
// default the scheduler is asked for and does not give makes the whole read unanswered: a
// printer chosen by its place in the list would print where nobody asked.
PrinterList destinations();

using Options = PrinterOptions;

// What became of a document handed to a queue.
struct Handover {
  // Why the scheduler did not take it, in its own words, with the reason the administrator
  // gave the queue where one was given; ours when it did not answer. None when it took it.
  std::optional<QString> refused;
  // The queue took it but is paused, so it holds the job until it is resumed: the reason the
  // administrator gave, empty when none was.
  std::optional<QString> held;
};

// Hands a finished document to a destination ("queue", or "queue/instance": the queue) with
// `saved`, the options the destination saves as the list read found them, as one job with that
// title. Where the options given name a saved option (names without case), the given one goes,
// once. A hand-over cut short (the scheduler silent, Cancelar) never prints later in silence:
// its job is cancelled by its number once that is known; when the scheduler cannot confirm
// that and the whole document may have gone, the reason says the job may still print; when
// not all of it went, the cancel is sent again at later clicks, on a conversation of its own
// beside the click's that nobody waits for, until an answer settles it. A create whose answer never
// came whole leaves at most a job without a document, which never prints and which the scheduler
// ends itself; it is not looked for, as it cannot be told from another's.
Handover submit(const QString& destination, const QString& path, const QString& title,
                const Options& options, const Options& saved = {});

// What the scheduler answered to the cancel of a job whose hand-over was cut short.
struct CancelAnswer {
  // Unanswered: it went, and no answer came; NotSent: it never went (no connection, say).
  enum Kind { Confirmed, Refused, Unanswered, NotSent };
  Kind kind = Unanswered;
  // The scheduler's own words with a refusal (a job already printed cannot be cancelled).
  QString words;
};

// What the operator is told of a hand-over cut short (`reason`, as it was cut: silence, the
// deadline, no answer to its document, or the operator's own Cancelar when `byOperator`) once
// its job's cancel was answered: a job none of whose document reached the scheduler printed
// nothing, and the reason stands, with the scheduler's words where it refused the cancel; one
// that may have had it whole was cancelled and printed nothing, or may have printed (the
// scheduler refused the cancel, in its words), or may still print (no answer came, or the
// cancel could not even be asked).
QString cutShortReason(const QString& reason, bool byOperator, bool mayPrint, int job,
                       const CancelAnswer& answer);

// A new round of questions: the ceiling starts anew (a click's read of the printers does this).
void newRound();

// The steps of a hand-over, for a test to act between them (stop the scheduler, say).
enum class HandoverStep { JobCreated, DocumentWritten };
// Called at each step with the job's number, on the window's thread; none by default.
void setHandoverHook(std::function<void(HandoverStep, int job)> hook);
// Called on the hand-over's own thread with a job's number as soon as it is read, before the
// job is noted as the window's to cancel; none by default. A test stalls the conversation there.
void setJobNumberedHook(std::function<void(int job)> hook);

}  // namespace scheduler
