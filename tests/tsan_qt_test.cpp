// What tests/tsan_qt.cpp does to Qt's thread pool, seen from a test program of the same build:
// QtGui's slices run on the thread that asks and give no report, while a task of ours goes to
// Qt's pool, where a race in it is reported. Whether a report comes is read from this same
// program run as a child on one of the cases left out below.

#include "tests/tsan_qt.h"

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QThreadPool>
#include <chrono>
#include <future>

#include <gtest/gtest.h>

namespace {

struct ChildRun {
  int exitCode = -1;
  QString errors;
};

// This program run on one case only, as a child process; its standard error holds any report.
ChildRun runAlone(const QString& testCase) {
  QProcess child;
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_also_run_disabled_tests"),
               QStringLiteral("--gtest_filter=QtUnderThreadSanitizer.") + testCase});
  EXPECT_TRUE(child.waitForFinished(300000)) << testCase.toStdString() << " did not end";
  return {child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1,
          QString::fromLocal8Bit(child.readAllStandardError())};
}

// A large scaling and conversion, which QtGui cuts into slices for Qt's pool.
void scaleAndConvert() {
  QImage big(2000, 1500, QImage::Format_ARGB32);
  big.fill(QColor(200, 30, 40));
  const QImage scaled = big.scaled(700, 500, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const QImage converted = big.convertToFormat(QImage::Format_RGB888);
  EXPECT_EQ(scaled.pixelColor(350, 250), QColor(200, 30, 40));
  EXPECT_EQ(converted.pixelColor(1999, 1499), QColor(200, 30, 40));
}

// A pool of the test's own, so that a task goes to a thread started for it: a thread the pool
// reuses takes its next task under Qt's locks, which ThreadSanitizer cannot see. Its threads are
// never ended (it is not destroyed, nor waited for with waitForDone(), which ends them): a pool
// waits for its threads' end under those locks too, and the wait conditions it then destroys
// look raced on (README). A task's end is waited for on a future instead.
QThreadPool& poolOfOurOwn() {
  static QThreadPool* const pool = new QThreadPool;
  return *pool;
}

TEST(QtUnderThreadSanitizer, QtGuisSlicesRunOnTheThreadThatAsks) {
  const int before = tsan_qt::slicesRunHere();
  scaleAndConvert();
  EXPECT_GT(tsan_qt::slicesRunHere(), before);
}

TEST(QtUnderThreadSanitizer, QtGuisSlicesGiveNoReport) {
  const ChildRun run = runAlone(QStringLiteral("DISABLED_SlicesOnly"));
  EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
  EXPECT_FALSE(run.errors.contains(QStringLiteral("ThreadSanitizer"))) << run.errors.toStdString();
}

TEST(QtUnderThreadSanitizer, DISABLED_SlicesOnly) { scaleAndConvert(); }

TEST(QtUnderThreadSanitizer, OurTaskRunsOnAPoolThread) {
  const int slicesBefore = tsan_qt::slicesRunHere();
  std::promise<QThread*> ranOn;
  std::future<QThread*> found = ranOn.get_future();
  poolOfOurOwn().start([&ranOn] { ranOn.set_value(QThread::currentThread()); });
  ASSERT_EQ(found.wait_for(std::chrono::minutes(1)), std::future_status::ready);
  QThread* const thread = found.get();
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(thread, QThread::currentThread());
  EXPECT_EQ(tsan_qt::slicesRunHere(), slicesBefore);
}

TEST(QtUnderThreadSanitizer, ARaceInOurPoolTaskIsReported) {
  const ChildRun run = runAlone(QStringLiteral("DISABLED_RaceInOurPoolTask"));
  const std::string errors = run.errors.toStdString();
  EXPECT_EQ(run.exitCode, 66) << errors;
  EXPECT_TRUE(run.errors.contains(QStringLiteral("WARNING: ThreadSanitizer: data race"))) << errors;
  EXPECT_TRUE(run.errors.contains(QStringLiteral("'Thread (pooled)'"))) << errors;
  // The race is the one between the task and the test's body, both in this file.
  EXPECT_TRUE(run.errors.contains(QRegularExpression(
      QStringLiteral(R"(SUMMARY: ThreadSanitizer: data race \S*tsan_qt_test\.cpp:\d+ in )"))))
      << errors;
}

// The task and this thread write the same int with nothing between them.
TEST(QtUnderThreadSanitizer, DISABLED_RaceInOurPoolTask) {
  int shared = 0;
  std::promise<void> done;
  poolOfOurOwn().start([&shared, &done] {
    shared = 1;
    done.set_value();
  });
  shared = 2;
  done.get_future().wait_for(std::chrono::minutes(1));
}

}  // namespace
