// A full read of a unit, as a page's read does it: identify ("ATI4"), read the configuration
// ("AT&V", "AT&P?") and the status registers, from the fake modem sending each byte in its wire
// time at 9600 baud 8N1. Two goals:
// - time_ratio: wall time over the least the exchange can take, which is the wire time of the
//   bytes the unit sends (its echoes overlap the program's own bytes, as on a full-duplex
//   line), plus the fake's reply delays (none here), plus the silences the read waits out to
//   end a reply read by silence (the status query's echo gap). Goal: at most 1.05.
// - cpu_ratio: the reading thread's processor time over wall time. Goal: below 0.05.
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "fake_modem.h"
#include "goals.h"
#include "model/link/serial_link.h"
#include "model/unit/unit_model.h"

namespace {

constexpr double kTimeGoal = 1.05;
constexpr double kCpuGoal = 0.05;
constexpr double kBitsPerCharacter = 10;  // start, 8 data, stop
constexpr double kBaud = 9600;

double ThreadSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void BM_FullRead(benchmark::State& state) {
  testsupport::FakeModem modem;
  ::setenv("K762_PORTS", modem.portsEntry(7).c_str(), 1);
  modem.setPacing(true);
  model::NullUnitHost host;
  model::TK762Runit unit(host);
  unit.OwnLink->CommPort = 7;
  double wall = 0;
  double cpu = 0;
  double least = 0;
  std::size_t unitBytes = 0;
  std::size_t programBytes = 0;
  for (auto _ : state) {
    modem.transcript().clear();
    unit.OpenPort(model::TConnectionChannel::ConfigPort);
    unit.Link->Open();
    const double cpuStart = ThreadSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    const bool read =
        unit.IdentifyConnected() && unit.ReadConfiguration() && unit.ReadStatusRegisters();
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    cpu += ThreadSeconds() - cpuStart;
    unit.Link->Close();
    if (!read) {
      bench::Failed(state, "the read failed");
      return;
    }
    const std::size_t sent = modem.transcript().sent().size();
    unitBytes += sent;
    programBytes += modem.transcript().received().size();
    const double silences = std::chrono::duration<double>(unit.Timings.echoGap).count();
    least += static_cast<double>(sent) * kBitsPerCharacter / kBaud + silences;
  }
  const double timeRatio = wall / least;
  const double cpuRatio = cpu / wall;
  state.counters["time_ratio"] = timeRatio;
  state.counters["cpu_ratio"] = cpuRatio;
  state.counters["unit_bytes"] = static_cast<double>(unitBytes) / state.iterations();
  state.counters["program_bytes"] = static_cast<double>(programBytes) / state.iterations();
  state.counters["least_s"] = least / state.iterations();
  bench::Measured("time_ratio: wall time / least time of the exchange", timeRatio,
                  bench::Goal::AtMost, kTimeGoal);
  bench::Measured("cpu_ratio: reading thread's processor time / wall time", cpuRatio,
                  bench::Goal::Below, kCpuGoal);
}

BENCHMARK(BM_FullRead)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
