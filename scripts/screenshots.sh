#!/usr/bin/env bash
# Renders every window of the program offscreen to PNG files, for a person to look at, in a folder
# of FOLDER for each font setup (dejavu-9pt, dejavu-12pt):
#   scripts/screenshots.sh [FOLDER [GROUP...]]     (default folder: build/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/screenshots}
shift || true
build=${K762_SCREENSHOT_BUILD:-build/screenshots-build}

scripts/install-deps.sh >/dev/null
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DK762_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target ui_screenshots fake_modem
mkdir -p "$out"
QT_QPA_PLATFORM=offscreen "$build/tests/ui/ui_screenshots" "$out" "$@"
