// The main() of the benchmarks that build widgets: widgets need a QApplication, and without a
// display they are drawn offscreen. Ends as bench_main.cpp does, with the goals.
#include <QApplication>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include "goals.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return bench::Finish();
}
