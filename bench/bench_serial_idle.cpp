// How much processor time the serial link spends waiting on a silent modem. Each run waits
// 5 seconds on a pseudo-terminal that never answers, through ReadUntilChar (one port time-out
// of 5 s) and through ReadWithTimeouts (5 s for the first character), with the host pumping
// events between polls as the window does. The counter cpu_per_wall is processor time over
// wall time: a busy loop shows about 1, the goal is below 0.05.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "goals.h"
#include "model/link/serial_link.h"
#include "model/unit/unit_host.h"

namespace {

constexpr int kWaitMs = 5000;
constexpr double kGoal = 0.05;

// A modem that never says anything: a pty master nobody writes to, its slave mapped to COM7.
class SilentModem {
 public:
  SilentModem() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128];
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
        ::ptsname_r(master_, name, sizeof name) != 0)
      throw std::runtime_error("no pseudo-terminal");
    // A slave descriptor kept open, so the master never sees the line close.
    keeper_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    ::setenv("K762_PORTS", ("7=" + std::string(name)).c_str(), 1);
  }
  ~SilentModem() {
    ::close(keeper_);
    ::close(master_);
  }
  SilentModem(const SilentModem&) = delete;
  SilentModem& operator=(const SilentModem&) = delete;

 private:
  int master_ = -1;
  int keeper_ = -1;
};

// Counts the pumps, as a window's event loop would run.
class CountingHost : public model::NullUnitHost {
 public:
  void pumpEvents() override { ++pumps; }
  long pumps = 0;
};

double ProcessSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

template <typename Wait>
void MeasureIdleWait(benchmark::State& state, const char* waitName, Wait wait) {
  SilentModem modem;
  CountingHost host;
  model::TVVComm2 link(host);
  link.CommPort = 7;
  link.BaudRate = model::TBaudRate::___9600;
  link.DataBits = model::TDataBits::_8;
  link.Open();
  double cpu = 0;
  double wall = 0;
  for (auto _ : state) {
    const double cpuStart = ProcessSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    wait(link);
    cpu += ProcessSeconds() - cpuStart;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  }
  const double ratio = cpu / wall;
  state.counters["cpu_per_wall"] = ratio;
  state.counters["pumps_per_s"] = static_cast<double>(host.pumps) / wall;
  bench::Measured(std::string("cpu_per_wall of ") + waitName, ratio, bench::Goal::Below, kGoal);
}

void BM_IdleReadUntilChar(benchmark::State& state) {
  MeasureIdleWait(state, "ReadUntilChar", [](model::TVVComm2& link) {
    link.SetTimeouts(0, 0, kWaitMs, 0, 0);
    std::string text;
    benchmark::DoNotOptimize(link.ReadUntilChar(text, '\n', 0, kWaitMs));
  });
}

void BM_IdleReadWithTimeouts(benchmark::State& state) {
  MeasureIdleWait(state, "ReadWithTimeouts", [](model::TVVComm2& link) {
    std::string text;
    benchmark::DoNotOptimize(link.ReadWithTimeouts(text, 1120, 200, kWaitMs, kWaitMs));
  });
}

BENCHMARK(BM_IdleReadUntilChar)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleReadWithTimeouts)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
