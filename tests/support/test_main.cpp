#include "platform/fonts.h"
#include "platform/scheduler_wait.h"
#include "platform/translations.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

// Every test binary runs inside a QApplication (offscreen) with the program's font
// substitutes, speaking Brazilian Portuguese, as the program does.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  // The label fonts resolve to the substitutes the program installs at start.
  fonts::installSubstitutes();
  installPortugueseTranslations();
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  // As the program does at its end: no conversation with the print scheduler outlives it.
  if (!scheduler::endConversations(std::chrono::seconds(10))) {
    std::fprintf(stderr, "a print scheduler conversation did not end\n");
    std::_Exit(1);
  }
  return result;
}
