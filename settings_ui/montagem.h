#pragma once
// The guard that keeps a failure inside an event handler of this folder's windows. Their
// controls are made with the helpers of platform/controls.h.

namespace montagem {

// Runs an event handler's body; nothing it throws leaves the handler.
template <class F>
void trata_evento(F&& corpo) noexcept {
  try {
    corpo();
  } catch (...) {
  }
}

}  // namespace montagem
