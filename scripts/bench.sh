#!/usr/bin/env bash
# Builds the benchmarks in Release into build-bench/, starts the private CUPS scheduler with
# its cups-pdf queue (for the job on a real queue), and runs them: each figure is printed
# beside its anchor, measured in the same run, as a ratio (program time / anchor time), with
# the peak memory of the big hidden jobs. Extra arguments go to both benchmark programs
# (for example --benchmark_filter=hidden).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/setup.sh

build=${BUILD_DIR:-build-bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DETIQUETAS_SANITIZE=OFF -DETIQUETAS_TESTS=ON
cmake --build "$build" -j "$(nproc)" --target carga_bench impressao_bench

queue_dir="$root/$build/cups"
trap 'bash "$root/scripts/cups-test-queue.sh" stop "$queue_dir"' EXIT
bash scripts/cups-test-queue.sh start "$queue_dir"
# shellcheck disable=SC1091
source "$queue_dir/env"

export QT_QPA_PLATFORM=offscreen
# Each benchmark program's first line is that library's own warning about itself; its timing
# loop costs a program figure and its anchor alike.
echo "bench: \"Library was built as DEBUG\" below is about Debian's benchmark library, not about" \
  "the program and anchors, which are built in Release; the ratios compare them in one run."
echo "machine: $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) CPUs, load $(cut -d' ' -f1-3 /proc/loadavg)"
"$build/bin/carga_bench" "$@"
"$build/bin/impressao_bench" "$@"
