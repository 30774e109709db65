// A program that starts the batch files named on its command line and ends at once, as the
// program does when its window closes while a copy is still under way: its event loop runs
// and ends, it says "fim do laço" on standard output, and the application object goes.
// Arguments: the program folder, then the batch files. Messages go to standard error; a
// refused file ends it with 1.

#include "platform/batch_runner.h"
#include "platform/files.h"
#include "platform/messages.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 3) return 2;
  files::setProgramFolder(args.at(1));
  RecordingMessageService mensagens;
  setMessageService(&mensagens);
  const QString ini = files::join(args.at(1), QStringLiteral("Bravona.ini"));
  for (qsizetype i = 2; i < args.size(); ++i) {
    if (!batch::start(args.at(i), ini)) {
      std::fprintf(stderr, "%s\n", mensagens.texts().join(u'\n').toLocal8Bit().constData());
      return 1;
    }
  }
  QTimer::singleShot(0, &app, &QCoreApplication::quit);
  QCoreApplication::exec();
  std::printf("fim do laço\n");
  std::fflush(stdout);
  return 0;
}
