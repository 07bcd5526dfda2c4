#!/usr/bin/env bash
# Installs the Debian packages the project needs, but only those that are missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang
  qt6-base-dev qt6-qpa-plugins
  libpugixml-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libvterm-dev
  fonts-dejavu-core
  locales
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
