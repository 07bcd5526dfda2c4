#!/usr/bin/env bash
# Installs what is missing, builds a Release tree and starts the program:
#   scripts/run.sh [--fake-modem] [PROGRAM ARGUMENTS...]
# e.g. "scripts/run.sh /single" for single mode. With --fake-modem a fake modem is served on a
# pseudo-terminal as COM1 (K762_PORTS) while the program runs, so every command can be tried
# without a modem; it stops when the program ends. K762_FAKE_MODEM_OPTIONS adds options of the
# fake, split at blanks ("fake_modem --help" lists them), e.g. "--chatter 500:AT&V" for a modem
# that answers Read Unit by talking on without end.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${K762_RUN_BUILD:-build/release}
jobs=${K762_JOBS:-$(nproc)}

fake=false
arguments=()
for argument in "$@"; do
  if [[ "$argument" == --fake-modem ]]; then fake=true; else arguments+=("$argument"); fi
done

scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DK762_BENCHMARKS=OFF >/dev/null
targets=(k762cfg)
$fake && targets+=(fake_modem)
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

if $fake; then
  output=$(mktemp)
  read -ra fake_options <<<"${K762_FAKE_MODEM_OPTIONS:-}"
  "$build/tests/support/fake_modem" --com 1 "${fake_options[@]}" </dev/null >"$output" &
  fake_pid=$!
  trap 'kill "$fake_pid" 2>/dev/null || true; wait "$fake_pid" 2>/dev/null || true; rm -f "$output"' EXIT
  # The fake prints its K762_PORTS entry once its pseudo-terminal is ready.
  for _ in $(seq 100); do
    grep -q '^K762_PORTS=' "$output" && break
    kill -0 "$fake_pid" 2>/dev/null || { cat "$output"; echo "The fake modem did not start." >&2; exit 1; }
    sleep 0.05
  done
  entry=$(sed -n 's/^K762_PORTS=//p' "$output")
  [[ -n "$entry" ]] || { echo "The fake modem gave no port." >&2; exit 1; }
  echo "Fake modem on COM1 ($entry)"
  export K762_PORTS="$entry${K762_PORTS:+;$K762_PORTS}"
fi

"$build/app/k762cfg" "${arguments[@]}"
