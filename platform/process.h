#pragma once

#include <QString>
#include <QStringList>

// Runs a program directly (never through a shell), without a window, in `workingFolder`,
// and waits for it to end. Past `timeoutMs` the program is stopped.
struct ProcessResult {
  bool started = false;
  bool finished = false;  // ended by itself within the time
  bool timedOut = false;
  int exitCode = -1;
};

ProcessResult runAndWait(const QString& program, const QStringList& arguments,
                         const QString& workingFolder, int timeoutMs);

// A pause of the user-interface thread.
void pauseMs(int milliseconds);
