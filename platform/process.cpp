#include "process.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <sys/types.h>
#include <unistd.h>
#include <csignal>

namespace {

// Ends whatever is left of the program's process group: its own children too, which would
// otherwise go on working after the wait.
void stopGroup(qint64 groupId) {
  if (groupId > 0) ::kill(static_cast<pid_t>(-groupId), SIGKILL);
}

}  // namespace

ProcessResult runAndWait(const QString& program, const QStringList& arguments,
                         const QString& workingFolder, int timeoutMs,
                         const QStringList& environment) {
  ProcessResult result;
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  process.setWorkingDirectory(workingFolder);
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.setStandardInputFile(QProcess::nullDevice());
  if (!environment.isEmpty()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& entry : environment) {
      const qsizetype eq = entry.indexOf(u'=');
      if (eq > 0) env.insert(entry.left(eq), entry.mid(eq + 1));
    }
    process.setProcessEnvironment(env);
  }
  // A process group of its own, led by the program, so the wait's end can stop all of it.
  process.setChildProcessModifier([] { ::setpgid(0, 0); });
  process.start();
  if (!process.waitForStarted()) return result;
  result.started = true;
  const qint64 group = process.processId();
  if (process.waitForFinished(timeoutMs)) {
    result.finished = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    stopGroup(group);
    return result;
  }
  result.timedOut = true;
  stopGroup(group);
  process.kill();
  process.waitForFinished(5000);
  return result;
}

void pauseMs(int milliseconds) { QThread::msleep(static_cast<unsigned long>(milliseconds)); }
