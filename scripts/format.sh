#!/usr/bin/env bash
# The project's code is formatted by its .clang-format (clang-format 14, as Debian 12 ships it).
#   format.sh          formats every C++ and Java file git tracks, in place
#   format.sh --check  lists the files that differ from their formatted form and fails if any does
set -euo pipefail
cd "$(dirname "$0")/.."
tool=$(command -v clang-format-14 || command -v clang-format || true)
[[ -n $tool ]] || { echo "format: clang-format is missing (apt-get install clang-format-14)" >&2; exit 1; }

mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.java' 2>/dev/null || true)
if ((${#files[@]} == 0)); then
  # Not a git checkout (a copied tree): every source file below the folders of the code.
  mapfile -t files < <(find app barcode bench labels pack_tag platform qr settings_ui superseded tests \
    -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.java' \) | sort)
fi

if [[ ${1:-} != --check ]]; then
  "$tool" -i "${files[@]}"
  exit 0
fi
# One run of the tool over every file: its start costs more than a file's check, so a run per
# file takes minutes on a busy machine. Each difference comes back as "FILE:LINE:COL: error:";
# the files are named once each.
report=$("$tool" --dry-run -Werror "${files[@]}" 2>&1) && status=0 || status=$?
mapfile -t differ < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' \
  <<<"$report" | awk '!seen[$0]++')
for f in "${differ[@]}"; do
  echo "format: $f differs from its formatted form (bash scripts/format.sh formats it)" >&2
done
if ((${#differ[@]})); then
  echo "format: ${#differ[@]} of ${#files[@]} files differ" >&2
  exit 1
fi
if ((status != 0)); then
  # A failure that is no difference (a file it cannot read, a broken .clang-format).
  printf '%s\n' "$report" >&2
  echo "format: $tool failed (status $status)" >&2
  exit 1
fi
echo "format: ${#files[@]} files formatted"
