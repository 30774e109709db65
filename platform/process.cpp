#include "process.h"

#include <QProcess>
#include <QThread>

ProcessResult runAndWait(const QString& program, const QStringList& arguments,
                         const QString& workingFolder, int timeoutMs) {
  ProcessResult result;
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  process.setWorkingDirectory(workingFolder);
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.setStandardInputFile(QProcess::nullDevice());
  process.start();
  if (!process.waitForStarted()) return result;
  result.started = true;
  if (process.waitForFinished(timeoutMs)) {
    result.finished = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    return result;
  }
  result.timedOut = true;
  process.kill();
  process.waitForFinished(5000);
  return result;
}

void pauseMs(int milliseconds) { QThread::msleep(static_cast<unsigned long>(milliseconds)); }
