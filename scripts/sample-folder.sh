#!/usr/bin/env bash
# Makes a ready-to-try program folder: the sample pictures, a product photo, the sample
# orders (in DEST/pedidos) and, when the folder has none yet (or with --force), a settings
# file whose order folder is DEST/pedidos and whose Java folder holds the installed java.
# The settings file is written as the program reads it: Windows-1252 with CR LF. A folder
# whose path has a letter that Windows-1252 lacks cannot be named there: the script says so
# and writes nothing.
#   usage: scripts/sample-folder.sh [--force] DEST
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
force=0
if [[ ${1:-} == --force ]]; then force=1; shift; fi
dest=$(realpath -m "${1:?usage: scripts/sample-folder.sh [--force] DEST}")
ini="$dest/Bravona.ini"

settings=""
if [[ $force -eq 1 || ! -f $ini ]]; then
  java_dir=""
  if command -v java >/dev/null 2>&1; then java_dir=$(dirname "$(readlink -f "$(command -v java)")"); fi
  escape() { printf '%s' "$1" | sed -e 's/[\\&|]/\\&/g'; }
  # The settings file has CR LF line ends and Windows-1252 text, as the program writes it.
  if ! settings=$(sed -e "s|@PEDIDOS@|$(escape "$dest/pedidos")|" -e "s|@JAVA@|$(escape "$java_dir")|" \
      "$root/sample/Bravona.ini.in" | sed -e 's/$/\r/' | iconv -f UTF-8 -t WINDOWS-1252 2>/dev/null | base64 -w0); then
    echo "sample-folder: the path '$dest/pedidos' or '$java_dir' has a letter that Windows-1252" \
      "lacks, so the settings file cannot name it; choose another folder. Nothing was written." >&2
    exit 1
  fi
fi

mkdir -p "$dest"
cp "$root"/sample/*.jpg "$dest"/
mkdir -p "$dest/imagens" "$dest/tmp" "$dest/pedidos"
cp "$root"/sample/imagens/*.jpg "$dest/imagens/"
cp "$root"/sample/pedidos/*.txt "$dest/pedidos/"
if [[ -n $settings ]]; then
  tmp=$(mktemp "$dest/.Bravona.ini.XXXXXX")
  printf '%s' "$settings" | base64 -d > "$tmp"
  # mktemp makes the file for its owner alone; the settings file gets the mode of any new
  # file (the umask's), so the other operators of a shared desk can read and save it too.
  chmod "$(printf '%o' $((0666 & ~$(umask))))" "$tmp"
  mv "$tmp" "$ini"
fi
echo "sample program folder ready: $dest"
