#!/usr/bin/env bash
# scripts/sample-folder.sh writes the settings file as the program reads it (Windows-1252,
# CR LF) in a folder whose path has accents, with the mode of any new file (the umask's), and
# writes nothing where the path has a letter that Windows-1252 lacks.
#   sample_folder_test.sh SCRIPT WORKDIR
set -uo pipefail
script=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
failed=0
fail() { echo "FAILED: $*"; failed=1; }

dest="$work/Pedidos Ação"
bash "$script" "$dest" >/dev/null || fail "the script refused a folder with accents"
ini="$dest/Bravona.ini"
expected=$(printf 'Path=%s/pedidos\r\n' "$dest" | iconv -f UTF-8 -t WINDOWS-1252 | od -An -tx1)
actual=$(grep -a '^Path=' "$ini" | od -An -tx1)
[[ $actual == "$expected" ]] || fail "Path is not written in Windows-1252 with CR LF: $actual"
[[ $(grep -c $'\r$' "$ini") -eq $(wc -l <"$ini") ]] || fail "a line does not end in CR LF"
compgen -G "$dest/pedidos/*.txt" >/dev/null || fail "no sample orders"
# The settings file has the mode of any new file, as the umask gives it.
for mask in 022 002; do
  (umask "$mask" && bash "$script" --force "$dest" >/dev/null) || fail "the script failed under umask $mask"
  expected_mode=$(printf '%o' $((0666 & ~8#$mask)))
  mode=$(stat -c %a "$ini")
  [[ $mode == "$expected_mode" ]] || fail "Bravona.ini has mode $mode under umask $mask, not $expected_mode"
done

bad="$work/Pedidos Ōsaka"
if bash "$script" "$bad" 2>"$work/err"; then fail "a folder Windows-1252 cannot name was accepted"; fi
grep -q "Windows-1252" "$work/err" || fail "no clear message: $(cat "$work/err")"
[[ ! -e $bad ]] || fail "something was written for the refused folder"

if ((failed)); then echo "0 passed, 1 failed"; exit 1; fi
echo "1 passed, 0 failed"
