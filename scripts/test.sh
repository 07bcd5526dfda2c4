#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# every test; then the threaded tests under ThreadSanitizer and each fuzz target for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
jobs=$(nproc)

scripts/install-deps.sh

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$top/tests/lsan.supp}

echo "== Build and test with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build/ci-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DK762_SANITIZE=ON
cmake --build build/ci-asan -j "$jobs"
ctest --test-dir build/ci-asan --output-on-failure -j "$jobs"

echo "== Threaded tests with ThreadSanitizer"
cmake -S . -B build/ci-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DK762_TSAN=ON -DK762_UI=OFF \
      -DK762_BENCHMARKS=OFF
cmake --build build/ci-tsan -j "$jobs" --target threaded_tests
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build/ci-tsan --output-on-failure -j "$jobs" -L threaded

echo "== Fuzz targets, briefly"
cmake -S . -B build/ci-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DK762_FUZZERS=ON -DK762_UI=OFF -DK762_BENCHMARKS=OFF
cmake --build build/ci-fuzz -j "$jobs" --target fuzz_all
for fuzzer in build/ci-fuzz/tests/fuzz/fuzz_*; do
  [[ -x "$fuzzer" ]] || continue
  echo "-- $(basename "$fuzzer")"
  "$fuzzer" -max_total_time="${K762_FUZZ_SECONDS:-20}" -print_final_stats=1 \
            -artifact_prefix=build/ci-fuzz/ 2>&1 | tail -n 12
done
echo "All tests passed."
