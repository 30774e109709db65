#pragma once
// The guard that keeps a failure inside an event handler of this folder's windows. Their
// controls are made with the helpers of platform/controls.h.

#include "platform/unhandled.h"

#include <utility>

namespace montagem {

// Runs an event handler's body; nothing it throws leaves the handler, and what it threw goes
// to standard error.
template <class F>
void trata_evento(F&& corpo) noexcept {
  unhandled::guard(std::forward<F>(corpo));
}

}  // namespace montagem
