#pragma once
// The names of a queue's description as libcups 2.4 adds them to a destination's options for lp
// (cups_get_dests), which lp's jobs never carry, in any case of letters: what the tests expect,
// listed from libcups's source, not from the program.

#include <array>

namespace testtools {

inline constexpr std::array<const char*, 22> kDescricaoDaFila = {
    // What it is and where, and who may print on it.
    "printer-info", "printer-location", "printer-make-and-model", "device-uri",
    "printer-uri-supported", "printer-type", "printer-commands", "printer-is-shared",
    "printer-is-temporary", "auth-info-required",
    // Its state.
    "printer-state", "printer-state-reasons", "printer-state-change-time",
    "printer-is-accepting-jobs",
    // Its supplies.
    "marker-names", "marker-types", "marker-colors", "marker-levels", "marker-low-levels",
    "marker-high-levels", "marker-message", "marker-change-time"};

}  // namespace testtools
