#pragma once
// The system's print scheduler (CUPS), asked directly where Qt does not pass its answer on:
// which queues it has, whether it took a document, whether it answers at all.
//
// Every question runs on a connection of its own whose time-out ends the whole question,
// connecting included: a scheduler that takes the connection and never answers (stuck, or on
// another machine behind a network that drops packets) costs seconds, and the question ends
// as one that was not answered. The wait cursor shows meanwhile.

#include "printers.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace scheduler {

// The reason given when the scheduler cannot be reached or does not answer in time.
inline const QString kNoAnswer = QStringLiteral("o serviço de impressão (CUPS) não respondeu");

// How long one question may take, connecting included: 8 s, so that what libcups adds after
// giving up still ends it within about 10 s. Tests shorten it.
std::chrono::milliseconds answerTime();
void setAnswerTime(std::chrono::milliseconds time);

// A sentence followed by the reason an administrator gave a queue: "<sentence>. Motivo:
// <reason>." (the sentence's own closing full stop is not doubled); the sentence alone, with
// its full stop, when no reason was given.
QString withReason(QString sentence, const QString& reason);

// The scheduler's queues and their instances ("queue/instance") in its order, and its
// default, from one question; why not when it does not answer. When no listed entry is marked
// as the default (libcups marks none when the user's options file saves an instance of it and
// names no default), the default is asked for by name, on the same connection, and its queue
// is the default when it is listed.
PrinterList destinations();

using Options = std::vector<std::pair<QByteArray, QByteArray>>;

// What became of a document handed to a queue.
struct Handover {
  // Why the scheduler did not take it, in its own words, with the reason the administrator
  // gave the queue where one was given; ours when it did not answer. None when it took it.
  std::optional<QString> refused;
  // The queue took it but is paused, so it holds the job until it is resumed: the reason the
  // administrator gave, empty when none was.
  std::optional<QString> held;
};

// Hands a finished document to a destination ("queue", or "queue/instance": the queue, with
// the options saved for the instance) as one job with that title. Where the options given
// name an option of the instance, the given one counts. A hand-over the scheduler stops
// answering in the middle of never prints later in silence: the job made for it is cancelled,
// and when the scheduler cannot confirm that, the reason says the job may still print.
Handover submit(const QString& destination, const QString& path, const QString& title,
                const Options& options);

// The steps of a hand-over, for a test to act between them (stop the scheduler, say).
enum class HandoverStep { JobCreated, DocumentWritten };
// Called at each step with the job's number; none by default.
void setHandoverHook(std::function<void(HandoverStep, int job)> hook);

}  // namespace scheduler
