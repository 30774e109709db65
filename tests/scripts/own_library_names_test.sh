#!/usr/bin/env bash
# The program defines no function of libcups's: its exported names share none with the libcups it
# is linked with. A definition of a library's own name is reached only where the library happens
# to call it through its procedure table, which a build of it may not do.
set -euo pipefail
program=$1
# awk reads ldd's whole list: leaving at the first match would let ldd's next write fail on a
# closed pipe, and the pipeline with it, before anything is said.
library=$(ldd "$program" | awk '!found && $1 ~ /^libcups\.so/ { print $3; found = 1 }')
if [[ -z $library || ! -f $library ]]; then
  echo "own_library_names: $program is not linked with libcups" >&2
  exit 1
fi
names() { nm -D --defined-only "$1" | awk '{ sub(/@.*/, "", $3); print $3 }' | sort -u; }
shared=$(comm -12 <(names "$program") <(names "$library"))
if [[ -n $shared ]]; then
  echo "own_library_names: $program defines libcups's own:" >&2
  echo "$shared" >&2
  exit 1
fi
echo "own_library_names: none of libcups's $(names "$library" | wc -l) names defined in $program"
