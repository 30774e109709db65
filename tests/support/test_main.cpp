#include "platform/fonts.h"
#include "platform/translations.h"

#include <QApplication>

#include <gtest/gtest.h>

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
  return RUN_ALL_TESTS();
}
