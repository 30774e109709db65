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
The program is built in build/bin, but this session has no display to show its window.
It starts with a message box about fonts (see "The first time" in the README) that
waits for OK, so it needs a window you can see and click:
  - in a desktop session on this machine:           build/bin/etiquetas
  - from a desktop elsewhere, over ssh -X or ssh -Y: build/bin/etiquetas
  - with no desktop at all, as Qt's own VNC server:  QT_QPA_PLATFORM=vnc:size=1280x800 build/bin/etiquetas
    then connect a VNC viewer to port 5900 of this machine. That server has no password and
    listens on every network: keep the port closed and reach it through ssh -L 5900:localhost:5900.
Under xvfb-run or QT_QPA_PLATFORM=offscreen the program runs, but nobody can see or close
that first message, so it waits for ever.
MSG
  exit 0
fi
exec build/bin/etiquetas
