#!/usr/bin/env bash
# Runs a test program on a private X display of its own (Xvfb), for the paths that need a real
# window system (the X selection pasted by the middle button). Exits 77, which the test
# registers as skipped, where no X display can be started.
#   xvfb.sh PROGRAM [ARGS...]
set -uo pipefail
command -v Xvfb >/dev/null || { echo "skipped: Xvfb is not installed (apt-get install xvfb)"; exit 77; }
fdfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" 2>/dev/null &
xvfb=$!
# As long as it lives: a busy machine may take seconds; two minutes is only a last guard.
for _ in $(seq 1200); do
  [[ -s $fdfile ]] || ! kill -0 "$xvfb" 2>/dev/null && break
  sleep 0.1
done
display=$(tr -dc '0-9' <"$fdfile")
rm -f "$fdfile"
if [[ -z $display ]]; then
  kill "$xvfb" 2>/dev/null
  echo "skipped: no X display could be started"
  exit 77
fi
DISPLAY=:$display QT_QPA_PLATFORM=xcb "$@"
rc=$?
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
exit $rc
