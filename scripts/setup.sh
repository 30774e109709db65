#!/usr/bin/env bash
# Installs what building, running and testing the program needs on Debian 12, when missing.
# Safe to run again: it installs nothing that is already there.
set -euo pipefail

packages=(
  cmake make g++ pkg-config
  qt6-base-dev libgl-dev
  qt6-base-private-dev
  libgtest-dev libbenchmark-dev
  default-jdk-headless libzxing-core-java
  cups printer-driver-cups-pdf ghostscript libcups2-dev
  libcurl4-openssl-dev
  qt6-translations-l10n qt6-qpa-plugins xvfb
  poppler-utils zbar-tools libzbar-dev
  clang-14 libclang-rt-14-dev clang-format-14
  fonts-liberation2 fonts-crosextra-carlito
  fonts-roboto-unhinted
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
fi
