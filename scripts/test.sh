#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# every test; builds everything optimised (warnings fail the run in both builds), and a package's
# build without the tests; then the threaded tests under ThreadSanitizer and the fuzz targets side
# by side.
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
cmake -S . -B build/ci-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DK762_SANITIZE=ON -DK762_WERROR=ON
cmake --build build/ci-asan -j "$jobs"
ctest --test-dir build/ci-asan --output-on-failure -j "$jobs"

echo "== Release build: the optimiser's warnings are errors too"
cmake -S . -B build/ci-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DK762_WERROR=ON
cmake --build build/ci-release -j "$jobs"

echo "== A package build: no tests, no user interface, the benchmarks"
cmake -S . -B build/ci-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DK762_WERROR=ON \
      -DK762_TESTS=OFF -DK762_UI=OFF -DK762_BENCHMARKS=ON
cmake --build build/ci-package -j "$jobs"

echo "== Threaded tests with ThreadSanitizer"
cmake -S . -B build/ci-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DK762_TSAN=ON -DK762_UI=OFF \
      -DK762_BENCHMARKS=OFF
cmake --build build/ci-tsan -j "$jobs" --target threaded_tests
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build/ci-tsan --output-on-failure -j "$jobs" -L threaded

echo "== Fuzz targets, side by side"
cmake -S . -B build/ci-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DK762_FUZZERS=ON -DK762_UI=OFF -DK762_BENCHMARKS=OFF
cmake --build build/ci-fuzz -j "$jobs" --target fuzz_all
# Every target runs for the whole fuzzing time at once, each on its own core, starting from the
# inputs kept in tests/fuzz/corpus/<target> (new ones go to a scratch folder, not the sources).
fuzz_seconds=${K762_FUZZ_SECONDS:-120}
fuzz_names=()
fuzz_pids=()
for fuzzer in build/ci-fuzz/tests/fuzz/fuzz_*; do
  [[ -x "$fuzzer" ]] || continue
  name=$(basename "$fuzzer")
  scratch=build/ci-fuzz/corpus/$name
  mkdir -p "$scratch"
  seeds=()
  [[ -d tests/fuzz/corpus/$name ]] && seeds=("tests/fuzz/corpus/$name")
  "$fuzzer" -max_total_time="$fuzz_seconds" -print_final_stats=1 \
            -artifact_prefix="build/ci-fuzz/$name-" "$scratch" "${seeds[@]}" \
            > "build/ci-fuzz/$name.log" 2>&1 &
  fuzz_names+=("$name")
  fuzz_pids+=("$!")
done
fuzz_failed=0
for i in "${!fuzz_pids[@]}"; do
  result=0
  wait "${fuzz_pids[$i]}" || result=$?
  echo "-- ${fuzz_names[$i]} (exit $result)"
  tail -n 12 "build/ci-fuzz/${fuzz_names[$i]}.log"
  [[ $result -eq 0 ]] || fuzz_failed=1
done
[[ $fuzz_failed -eq 0 ]] || { echo "A fuzz target failed"; exit 1; }
echo "All tests passed."
