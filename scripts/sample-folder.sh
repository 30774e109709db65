#!/usr/bin/env bash
# Makes a ready-to-try program folder: the sample pictures, a product photo, the sample
# orders (in DEST/pedidos) and, when the folder has none yet (or with --force), a settings
# file whose order folder is DEST/pedidos and whose Java folder holds the installed java.
#   usage: scripts/sample-folder.sh [--force] DEST
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
force=0
if [[ ${1:-} == --force ]]; then force=1; shift; fi
dest=${1:?usage: scripts/sample-folder.sh [--force] DEST}
mkdir -p "$dest"
dest=$(cd "$dest" && pwd)

cp "$root"/sample/*.jpg "$dest"/
mkdir -p "$dest/imagens" "$dest/tmp" "$dest/pedidos"
cp "$root"/sample/imagens/*.jpg "$dest/imagens/"
cp "$root"/sample/pedidos/*.txt "$dest/pedidos/"

ini="$dest/Bravona.ini"
if [[ $force -eq 1 || ! -f $ini ]]; then
  java_dir=""
  if command -v java >/dev/null 2>&1; then java_dir=$(dirname "$(readlink -f "$(command -v java)")"); fi
  # The settings file has CR LF line ends, as the program writes it.
  sed -e "s|@PEDIDOS@|$dest/pedidos|" -e "s|@JAVA@|$java_dir|" "$root/sample/Bravona.ini.in" |
    sed -e 's/$/\r/' >"$ini"
fi
echo "sample program folder ready: $dest"
