#pragma once
// What an event handler lets no failure leave: the window keeps running, and the failure is
// written to the program's standard error so that a field report has something to show.

namespace unhandled {

// Inside a catch block: writes the failure being handled with qWarning, an AppError with its
// number, source and description.
void report() noexcept;

// Runs an event handler's body; nothing it throws leaves the handler, and what it threw is
// reported.
template <class F>
void guard(F&& body) noexcept {
  try {
    body();
  } catch (...) {
    report();
  }
}

}  // namespace unhandled
