#include "app/frm_padrao.h"
#include "app/liga_impressoes_teste.h"

#include "platform/files.h"
#include "platform/fonts.h"
#include "platform/heap.h"
#include "platform/scheduler_wait.h"
#include "platform/translations.h"
#include "settings_ui/janelas_configuracao.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

int main(int argc, char** argv) {
  heap::keepForPages();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("etiquetas"));
  fonts::installSubstitutes();
  installPortugueseTranslations();

  // The program folder is the executable's; one given here takes its place, for trying the
  // program on another folder.
  QCommandLineParser opcoes;
  const QCommandLineOption pasta(QStringLiteral("program-folder"),
                                 QStringLiteral("Use DIR as the program folder."),
                                 QStringLiteral("DIR"));
  opcoes.addOption(pasta);
  opcoes.addHelpOption();
  opcoes.process(app);
  if (opcoes.isSet(pasta)) files::setProgramFolder(QDir(opcoes.value(pasta)).absolutePath());

  registra_janelas_configuracao();
  FrmPadrao janela;
  const LigaImpressoesTeste impressoesTeste(janela);
  janela.show();
  // No conversation with the print scheduler outlives the program; one that cannot be ended in
  // time must not meet the static objects being destroyed under it.
  return scheduler::endOfProgram(QApplication::exec());
}
