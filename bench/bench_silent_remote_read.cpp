// A read of a remote unit that never answers, over a path of one hop and of seven, at the
// program's own waits: six tries of "AT&V", each given up after the port's read time-out of
// silence (4000 ms plus the path's extra delay, 1500 ms a hop after the first). The least such a
// read can take is those six silences; a try that ended in silence is sent again at once.
// Goal: time_ratio, wall time over the six silences, at most 1.05 for either path.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "fake_modem.h"
#include "goals.h"
#include "model/link/serial_link.h"
#include "model/unit/unit_model.h"

namespace {

using std::chrono::milliseconds;

constexpr double kTimeGoal = 1.05;
constexpr int kTries = 6;
constexpr int kRemoteAddress = 12;
constexpr milliseconds kDelayPerHop{1500};

void BM_SilentRemoteRead(benchmark::State& state) {
  const int hops = static_cast<int>(state.range(0));
  testsupport::FakeModem modem;
  ::setenv("K762_PORTS", modem.portsEntry(7).c_str(), 1);
  modem.edit([](testsupport::RadioNetwork& network) { network.addRemote(kRemoteAddress); });
  model::NullUnitHost host;
  model::TK762Runit local(host);
  model::TK762Runit remote(host);
  local.OwnLink->CommPort = 7;
  // The remote unit as a dial leaves it: reached through the local unit's port.
  local.OpenPort(model::TConnectionChannel::ConfigPort);
  local.DialPath.SetText(std::to_string(kRemoteAddress));
  local.ConnectedAddress = kRemoteAddress;
  modem.startSession(kRemoteAddress);
  remote.ViaUnit = &local;
  remote.ExtraRadioDelay = kDelayPerHop * (hops - 1);
  remote.ConnectionChannel = model::TConnectionChannel::OverRadio;
  if (!remote.OpenPort(model::TConnectionChannel::OverRadio) || !remote.Link->Open() ||
      !remote.CheckDestination()) {
    bench::Failed(state, "the fake modem's port did not open");
    return;
  }
  // The silence that ends a try over the radio.
  const milliseconds silence =
      remote.Timings.For(static_cast<int>(model::TConnectionChannel::OverRadio)).portReadConstant +
      remote.ExtraRadioDelay;
  double wall = 0;
  double least = 0;
  for (auto _ : state) {
    modem.silenceNext(kTries);
    const auto start = std::chrono::steady_clock::now();
    const bool read = remote.ReadConfiguration();
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    least += kTries * std::chrono::duration<double>(silence).count();
    if (read || modem.transcript().count("AT&V\r") != kTries) {
      bench::Failed(state, "the read was not six silent tries");
      return;
    }
    modem.transcript().clear();
  }
  const double ratio = wall / least;
  state.counters["time_ratio"] = ratio;
  state.counters["wall_s"] = wall / static_cast<double>(state.iterations());
  state.counters["least_s"] = least / static_cast<double>(state.iterations());
  const std::string path = std::to_string(hops) + (hops == 1 ? " hop" : " hops");
  bench::Informed("wall time of six silent tries over " + path, wall, "s");
  bench::Measured("time_ratio over " + path + ": wall time / six silences", ratio,
                  bench::Goal::AtMost, kTimeGoal);
}

BENCHMARK(BM_SilentRemoteRead)
    ->Arg(1)
    ->Arg(7)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace
