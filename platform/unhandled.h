#pragma once
// What an event handler lets no failure leave: the window keeps running, the failure is
// written to the program's standard error so that a field report has something to show, and
// the operator is told once that what was asked was not done.

namespace unhandled {

// Inside a catch block: writes the failure being handled with qWarning (an AppError with its
// number, source and description) and shows "Ocorreu um erro inesperado: <what was thrown>.
// A operação não foi concluída." (critical icon).
void report() noexcept;

// Runs an event handler's body; nothing it throws leaves the handler, and what it threw is
// reported. Every handler of every window goes through this one guard.
template <class F>
void guard(F&& body) noexcept {
  try {
    body();
  } catch (...) {
    report();
  }
}

}  // namespace unhandled
