#pragma once
// The system's print scheduler (CUPS), asked directly where Qt does not pass its answer on:
// whether it took a document, and whether it answers at all.

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace scheduler {

// The reason given when the scheduler cannot be reached.
inline const QString kNoAnswer = QStringLiteral("o serviço de impressão (CUPS) não respondeu");

using Options = std::vector<std::pair<QByteArray, QByteArray>>;

// Hands a finished document to a queue as one job with that title. None when the scheduler
// took it (a paused queue holds it); otherwise why not, in the scheduler's own words where it
// gives them.
std::optional<QString> submit(const QString& queue, const QString& path, const QString& title,
                              const Options& options);

// Why the scheduler cannot be reached; none when it answers. One connection, no request.
std::optional<QString> unreachable();

}  // namespace scheduler
