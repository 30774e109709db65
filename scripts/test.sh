#!/usr/bin/env bash
# Builds the program and every test with AddressSanitizer and UndefinedBehaviorSanitizer, starts
# a private CUPS scheduler (no root needed) for the tests that print, runs every test, and
# stops the scheduler again. Run it as an ordinary user: sudo is asked for only to install
# missing packages.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/setup.sh

build=${BUILD_DIR:-build-tests}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DETIQUETAS_SANITIZE=ON -DETIQUETAS_TESTS=ON
cmake --build "$build" -j "$(nproc)"

# Every reader of outside data under libFuzzer for a few seconds each; a finding, or targets
# that could not be built, fail the run after the tests below have run too.
fuzz_status=0 fuzz_reason=
bash scripts/fuzz.sh "${FUZZ_SECONDS:-6}" || fuzz_status=$?
if ((fuzz_status == 3)); then
  fuzz_reason=$(cat "${FUZZ_BUILD_DIR:-build-fuzz}/not-built" 2>/dev/null || echo "see above")
fi

queue_dir="$root/$build/cups"
# Inside the test command a printing test without its queue fails; run alone, it skips.
export ETIQUETAS_CUPS_REQUIRED=1
trap 'bash "$root/scripts/cups-test-queue.sh" stop "$queue_dir"' EXIT
bash scripts/cups-test-queue.sh start "$queue_dir"
# shellcheck disable=SC1091
source "$queue_dir/env"

export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest_status=0
ctest --output-on-failure -j "$(nproc)" || ctest_status=$?
# The fuzz targets' outcome is said last, whatever the tests gave.
if ((fuzz_status == 3)); then
  echo "test: the fuzz targets could not be built: $fuzz_reason" >&2
elif ((fuzz_status != 0)); then
  echo "test: the fuzz targets found something (see above)" >&2
fi
((ctest_status == 0)) || exit "$ctest_status"
exit "$fuzz_status"
