#pragma once
// The system's print scheduler (CUPS), asked directly where Qt does not pass its answer on:
// which queues it has, whether it took a document, whether it answers at all.

#include "printers.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace scheduler {

// The reason given when the scheduler cannot be reached.
inline const QString kNoAnswer = QStringLiteral("o serviço de impressão (CUPS) não respondeu");

// A sentence followed by the reason an administrator gave a queue: "<sentence>. Motivo:
// <reason>." (the sentence's own closing full stop is not doubled); the sentence alone, with
// its full stop, when no reason was given.
QString withReason(QString sentence, const QString& reason);

// The scheduler's queues and their instances ("queue/instance") in its order, and its
// default, from one request; why not when it does not answer.
PrinterList destinations();

using Options = std::vector<std::pair<QByteArray, QByteArray>>;

// What became of a document handed to a queue.
struct Handover {
  // Why the scheduler did not take it, in its own words, with the reason the administrator
  // gave the queue where one was given; none when it took it.
  std::optional<QString> refused;
  // The queue took it but is paused, so it holds the job until it is resumed: the reason the
  // administrator gave, empty when none was.
  std::optional<QString> held;
};

// Hands a finished document to a destination ("queue", or "queue/instance": the queue, with
// the options saved for the instance) as one job with that title. Where the options given
// name an option of the instance, the given one counts.
Handover submit(const QString& destination, const QString& path, const QString& title,
                const Options& options);

// Why the scheduler cannot be reached; none when it answers. One connection, no request.
std::optional<QString> unreachable();

}  // namespace scheduler
