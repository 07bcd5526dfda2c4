// How responsive the windows stay while a unit is read: a full read (identify, configuration,
// status registers, each through the wrappers a page uses) from the fake modem sending each byte
// in its wire time at 9600 baud, on the Qt unit host. The model waits for the unit in poll() and
// lets the event loop turn between its polls; a zero-interval timer notes every turn.
// - longest_gap_ms: the longest time between two turns, the read's start and end included.
//   Goal: at most 50 ms (a window that answers within 50 ms feels immediate).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

#include "fake_modem.h"
#include "goals.h"
#include "model/link/serial_link.h"
#include "model/unit/unit_model.h"
#include "turn_watch.h"
#include "ui/dialogs/qt_unit_host.h"

namespace {

constexpr double kGoalMs = 50;
constexpr int kComPort = 7;
// The serial number the fake's local unit reports, so the wrappers take it as this unit.
constexpr std::int64_t kFakeSerial = 1234567890;

using bench::TurnWatch;

void BM_ReadGaps(benchmark::State& state) {
  testsupport::FakeModem modem;
  ::setenv("K762_PORTS", modem.portsEntry(kComPort).c_str(), 1);
  modem.setPacing(true);
  ui::QtUnitHost host;
  model::TK762Runit unit(host);
  unit.OwnLink->CommPort = kComPort;
  unit.StoredIdentity.SerialNumber = kFakeSerial;
  double longest = 0;
  int turns = 0;
  for (auto _ : state) {
    TurnWatch watch;
    const bool read = unit.ReadConnectedFull() && unit.ReadStatusConnected();
    longest = std::max(longest, watch.longestMs());
    turns += watch.turns();
    if (!read) {
      bench::Failed(state, "the read failed");
      return;
    }
  }
  state.counters["longest_gap_ms"] = longest;
  state.counters["goal_ms"] = kGoalMs;
  state.counters["turns_per_read"] = static_cast<double>(turns) / state.iterations();
  bench::Measured("longest gap between two turns of the event loop", longest, bench::Goal::AtMost,
                  kGoalMs, "ms");
}

BENCHMARK(BM_ReadGaps)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
