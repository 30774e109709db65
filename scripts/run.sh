#!/usr/bin/env bash
# Builds the program and starts it on a ready-to-try program folder (build/bin): sample
# orders, pictures and a settings file that points at them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/setup.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DETIQUETAS_TESTS=OFF
cmake --build build -j "$(nproc)"
if [[ -f scripts/sample-folder.sh ]]; then bash scripts/sample-folder.sh build/bin; fi

if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} && -z ${QT_QPA_PLATFORM:-} ]]; then
  cat <<MSG
The program is built in build/bin, but this machine has no display to show its window.
Run it from a desktop session with:   build/bin/etiquetas
or on a virtual display with:         apt-get install xvfb && xvfb-run build/bin/etiquetas
MSG
  exit 0
fi
exec build/bin/etiquetas
