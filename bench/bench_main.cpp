// The main() of the benchmarks that need nothing around their runs: runs them, then prints what
// they measured against the goals and exits with the goals' status.
#include <benchmark/benchmark.h>

#include "goals.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return bench::Finish();
}
