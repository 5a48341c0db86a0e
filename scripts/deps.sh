#!/usr/bin/env bash
# Installs the Debian 12 packages the station needs, only those missing.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-serialport-dev qt6-qpa-plugins
  qt6-tools-dev qt6-l10n-tools qt6-tools-dev-tools qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libzstd-dev libedf-dev
  zlib1g-dev nlohmann-json3-dev libhowardhinnant-date-dev tzdata poppler-utils fonts-dejavu-core
  clang-14 libclang-rt-14-dev clang-format
  pybind11-dev python3-pybind11 python3-dev python3-numpy python3-pandas python3-pytest)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
