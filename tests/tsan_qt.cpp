// Linked into the test programs of a ThreadSanitizer build only (ETIQUETAS_TSAN): what Qt and the
// libraries under it do that ThreadSanitizer cannot follow, made plain for it. None of it is ours;
// without it, it sees the window thread wrongly, or reports Qt's own threads.

#include "tests/tsan_qt.h"

#include <dlfcn.h>
#include <link.h>
#include <sched.h>

#include <QDBusConnection>
#include <QThreadPool>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <functional>

extern "C" {
// ThreadSanitizer's own annotations, in its runtime.
void AnnotateIgnoreReadsBegin(const char* file, int line);
void AnnotateIgnoreReadsEnd(const char* file, int line);
void AnnotateIgnoreWritesBegin(const char* file, int line);
void AnnotateIgnoreWritesEnd(const char* file, int line);
void AnnotateIgnoreSyncBegin(const char* file, int line);
void AnnotateIgnoreSyncEnd(const char* file, int line);
}

namespace {

using Clone = int (*)(int (*)(void*), void*, int, void*, ...);

// The C library's clone, and the one this program would call without this file (the runtime's).
Clone libcClone() {
  static const Clone found =
      reinterpret_cast<Clone>(dlsym(dlopen("libc.so.6", RTLD_NOLOAD | RTLD_LAZY), "clone"));
  return found;
}

Clone runtimeClone() {
  static const Clone found = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
  return found;
}

}  // namespace

// QProcess starts its child with clone(CLONE_VM | CLONE_VFORK): the child runs in the parent's
// memory, on the parent's thread state, until its exec. ThreadSanitizer takes every clone for a
// fork, and in the child turns on what it does after a fork with threads running: it ignores
// that thread's accesses and locks for good, and stops new threads unless die_after_fork=0. In
// shared memory that lands on the parent's own thread, so from the first process started on,
// the window thread's locks go unseen (races reported under a lock) and its accesses too (races
// missed). Such a clone goes here straight to the C library, the calling thread's accesses and
// locks ignored only while the child borrows them: the parent waits for the child's exec.
extern "C" int clone(int (*fn)(void*), void* stack, int flags, void* arg, ...) noexcept {
  va_list rest;
  va_start(rest, arg);
  void* parentTid = va_arg(rest, void*);
  void* tls = va_arg(rest, void*);
  void* childTid = va_arg(rest, void*);
  va_end(rest);
  // Any other clone (one with memory of its own, as a fork) is the runtime's, as before.
  if ((flags & (CLONE_VM | CLONE_VFORK)) != (CLONE_VM | CLONE_VFORK))
    return runtimeClone()(fn, stack, flags, arg, parentTid, tls, childTid);
  const Clone direct = libcClone();
  AnnotateIgnoreReadsBegin(__FILE__, __LINE__);
  AnnotateIgnoreWritesBegin(__FILE__, __LINE__);
  AnnotateIgnoreSyncBegin(__FILE__, __LINE__);
  const int child = direct(fn, stack, flags, arg, parentTid, tls, childTid);
  AnnotateIgnoreSyncEnd(__FILE__, __LINE__);
  AnnotateIgnoreWritesEnd(__FILE__, __LINE__);
  AnnotateIgnoreReadsEnd(__FILE__, __LINE__);
  return child;
}

namespace {

using PoolStart = void (*)(QThreadPool*, std::function<void()>, int);

// Qt's own QThreadPool::start(std::function<void()>, int), the one defined below stands in for.
PoolStart qtPoolStart() {
  static const PoolStart found =
      reinterpret_cast<PoolStart>(dlsym(RTLD_NEXT, "_ZN11QThreadPool5startESt8functionIFvvEEi"));
  return found;
}

// Whether code at this address is QtGui's: its library is told by its link map, not its name.
bool inQtGui(const void* address) {
  static const link_map* const qtGui = [] {
    link_map* map = nullptr;
    if (void* handle = dlopen("libQt6Gui.so.6", RTLD_NOLOAD | RTLD_LAZY)) {
      if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0) map = nullptr;
      dlclose(handle);
    }
    return map;
  }();
  Dl_info info;
  link_map* map = nullptr;
  return qtGui != nullptr &&
         dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) != 0 &&
         map == qtGui;
}

std::atomic<int> slicesRun{0};

}  // namespace

int tsan_qt::slicesRunHere() { return slicesRun.load(); }

// QtGui cuts large fills, image conversions and scalings into slices for Qt's thread pool, and
// waits for them on a QSemaphore. Qt's locks are futexes ThreadSanitizer cannot see, and the
// pool's code has no names it could be told by (a task made on one thread and freed on another,
// two pool threads sharing the pool's lists), so all of it looks raced on. QtGui's slices, told
// by where the call comes from, run here on the thread that asks, one after the other: the same
// pixels, no thread of Qt's. Anyone else's task goes to Qt's pool as it would without this file,
// so that a race in it is still reported; a pool thread that takes a second task, and the end
// of the pool's threads, bring the pool's own reports with it, too many rather than one missed.
// QtCore's own calls stay inside it and never come here.
void QThreadPool::start(std::function<void()> functionToRun, int priority) {
  if (inQtGui(__builtin_return_address(0))) {
    ++slicesRun;
    functionToRun();
    return;
  }
  const PoolStart qtStart = qtPoolStart();
  if (qtStart == nullptr) {
    std::fprintf(stderr, "tsan_qt: Qt's own QThreadPool::start was not found\n");
    std::abort();
  }
  qtStart(this, std::move(functionToRun), priority);
}

namespace {

using SessionBusCall = QDBusConnection (*)();

// QtDBus's own QDBusConnection::sessionBus(), the one defined below stands in for.
SessionBusCall qtSessionBus() {
  static const SessionBusCall found =
      reinterpret_cast<SessionBusCall>(dlsym(RTLD_NEXT, "_ZN15QDBusConnection10sessionBusEv"));
  return found;
}

}  // namespace

// Under X, QtGui's accessibility bridge asks for the D-Bus session bus at the first change a
// window reports, and QtDBus starts a thread of its own to connect. That thread runs nothing of
// ours, but what it and the window thread hand each other (an event posted to it and freed
// there, the connection's strings, its event loop's wake-up) crosses under Qt's locks, futexes
// ThreadSanitizer cannot see, and the reports name only Qt's common functions, which races of
// ours pass through too (sending posted events, allocating or comparing an array), or nothing
// at all (GLib waking the thread's event loop): no suppression could name them alone. QtGui's
// call gets here a connection to no bus, what it gets anyway where no session bus runs (the
// tests' Xvfb has none): the bridge stays off, and the thread never starts. Anyone else's call
// goes to QtDBus.
QDBusConnection QDBusConnection::sessionBus() {
  if (inQtGui(__builtin_return_address(0))) return QDBusConnection(QString());
  const SessionBusCall qtBus = qtSessionBus();
  if (qtBus == nullptr) {
    std::fprintf(stderr, "tsan_qt: QtDBus's own QDBusConnection::sessionBus was not found\n");
    std::abort();
  }
  return qtBus();
}
