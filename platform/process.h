#pragma once

#include <QString>
#include <QStringList>

// Runs a program directly (never through a shell), without a window, in `workingFolder`,
// and waits for it to end. The program leads a process group of its own: when the wait ends,
// by its end or past `timeoutMs`, whatever is left of that group is stopped, so nothing it
// started goes on working afterwards. `environment` ("NAME=value") is added to this
// program's own.
struct ProcessResult {
  bool started = false;
  bool finished = false;  // ended by itself within the time
  bool timedOut = false;
  int exitCode = -1;
};

ProcessResult runAndWait(const QString& program, const QStringList& arguments,
                         const QString& workingFolder, int timeoutMs,
                         const QStringList& environment = {});

// A pause of the user-interface thread.
void pauseMs(int milliseconds);
