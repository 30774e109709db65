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
  libcurl4-openssl-dev libssl-dev
  qt6-translations-l10n qt6-qpa-plugins xvfb libxcb1-dev
  poppler-utils zbar-tools libzbar-dev openssl
  clang-14 libclang-rt-14-dev clang-format-14
  fonts-liberation2 fonts-crosextra-carlito
  fonts-roboto-unhinted
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  # The variable goes to apt-get itself: sudo drops what is set in front of it.
  apt=("${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get)
  "${apt[@]}" update -qq
  install=(install -y -qq --no-install-recommends "${missing[@]}")
  # What the installation brings, from apt's own plan: the packages it installs (those the
  # list needs included) and the bytes of those not yet in apt's cache.
  count=$(apt-get --simulate "${install[@]}" | grep -c '^Inst ' || true)
  bytes=$(apt-get --print-uris "${install[@]}" | awk '{ s += $3 } END { printf "%d", s }')
  echo "setup: installing ${missing[*]}"
  echo "setup: $count packages, $(awk -v b="$bytes" 'BEGIN { printf "%.0f", b / 1e6 }') MB to download"
  "${apt[@]}" "${install[@]}"
fi
