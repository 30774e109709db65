#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs each for a while on its seed corpus; any finding fails the run.
#   fuzz.sh [SECONDS]   seconds per target (default 6: the short run of the test command)
# The nine targets and the QR program's loop run one after the other: the whole run takes ten
# times SECONDS (fuzz.sh 600: about 100 minutes), after the build.
# Status 1: a finding; status 3: the targets could not be built (the reason on standard error).
# A finding is kept in build-fuzz/findings/ and can be replayed with the target's binary:
#   build-fuzz/fuzz/fuzz_pedido build-fuzz/findings/fuzz_pedido-crash-…
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${1:-6}
build=${FUZZ_BUILD_DIR:-build-fuzz}

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# The targets and the QR program's loop. Run as a condition, so each step stops it by hand.
build_targets() {
  cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DETIQUETAS_FUZZ=ON -DETIQUETAS_TESTS=OFF "${launcher[@]}" >/dev/null || return
  cmake --build "$build" --target fuzzers qr_jar -j "$(nproc)" || return
  mkdir -p "$build/qr_fuzz_classes" || return
  javac -encoding UTF-8 -d "$build/qr_fuzz_classes" tests/qr/fuzz/QrFuzz.java
}

# A build that fails is no finding: it ends with a status of its own (3), and its reason (the
# first error the tools gave) is kept in $build/not-built for the test command.
echo "fuzz: building the fuzz targets with clang in $build (the first time takes several minutes)"
mkdir -p "$build"
rm -f "$build/not-built"
if ! build_targets 2>&1 | tee "$build/build.log"; then
  reason=$(grep -m1 -E 'error:|Error:|CMake Error' "$build/build.log" || true)
  [[ -n $reason ]] || reason="the build failed (see $build/build.log)"
  printf '%s\n' "$reason" >"$build/not-built"
  echo "fuzz: the fuzz targets could not be built: $reason" >&2
  exit 3
fi
echo "fuzz: running each target for $seconds s"

export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS=suppressions=$root/tests/fuzz/lsan.supp
rm -rf "$build/findings"
mkdir -p "$build/findings"
passed=0 failed=0
for target in "$build"/fuzz/fuzz_*; do
  name=$(basename "$target")
  # The corpus grows in the build folder; the repository keeps only the small seeds.
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  log="$build/findings/$name.log"
  if "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$build/findings/$name-" "$corpus" "tests/fuzz/corpus/$name" >"$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
    echo "fuzz: $name: $runs runs, no finding"
    passed=$((passed + 1))
  else
    echo "fuzz: $name: FINDING (see $log)" >&2
    tail -40 "$log" >&2
    failed=$((failed + 1))
  fi
done
# The QR program, a Java program of its own, gets a loop of requests run as the label
# program runs it.
if LC_ALL=C.UTF-8 java -cp "$build/qr_fuzz_classes" QrFuzz "$build/bin/Qr.jar" "$build/qr_fuzz" "$seconds" \
     >"$build/findings/qr_fuzz.log" 2>&1; then
  echo "fuzz: $(tail -1 "$build/findings/qr_fuzz.log")"
  passed=$((passed + 1))
else
  echo "fuzz: QR program: FINDING (see $build/findings/qr_fuzz.log, request kept in $build/qr_fuzz/findings)" >&2
  tail -5 "$build/findings/qr_fuzz.log" >&2
  failed=$((failed + 1))
fi
echo "fuzz targets: $passed without finding, $failed with findings"
((failed == 0))
