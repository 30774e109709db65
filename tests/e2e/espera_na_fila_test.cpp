// The wait on the print scheduler as the operator lives it, on a private scheduler of this
// test's own behind the tests' IPP proxy: a password typed while the job waits, the keys of
// habit on the wait window, windows closed and the program ended during a hand-over, the
// hand-over's progress against what the scheduler took, and a job the scheduler accepted.

#include "tests/e2e/fila_com_falhas.h"

namespace {

}  // namespace
