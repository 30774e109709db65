#pragma once

// What tests/tsan_qt.cpp did, for its own test (a ThreadSanitizer build only).
namespace tsan_qt {

// How many of QtGui's slices ran on the thread that asked for them, in place of Qt's pool.
int slicesRunHere();

}  // namespace tsan_qt
