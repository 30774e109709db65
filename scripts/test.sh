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

queue_dir="$root/$build/cups"
# Inside the test command a printing test without its queue fails; run alone, it skips.
export ETIQUETAS_CUPS_REQUIRED=1
trap 'bash "$root/scripts/cups-test-queue.sh" stop "$queue_dir"' EXIT
bash scripts/cups-test-queue.sh start "$queue_dir"
# shellcheck disable=SC1091
source "$queue_dir/env"

export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j "$(nproc)"
