// The terminal window's speed against the terminal core's own, and its cost when idle.
// - core_mb_per_s: the teletype emulator and its buffer alone, 16 MB of text lines in 4 KB
//   blocks, taking the changed area after each block as a window would.
// - window_mb_per_s: the same 16 MB sent into a pseudo-terminal and shown by the terminal window
//   connected to it (port library threads, byte queue, emulator, painting offscreen after every
//   block as the window does), until the last line is on the screen.
//   Goal: at least half the core's speed.
// - idle_cpu_percent: the process's CPU time over 3 s while the window is connected and nothing
//   arrives. Goal: under 1% of a core.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <thread>

#include "pty_pair.h"
#include "scoped_env.h"
#include "tty_emulator.h"
#include "ui/terminal/terminal_form.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kStreamBytes = 16u << 20;
constexpr std::size_t kBlock = 4096;
constexpr int kComPort = 9;
constexpr double kGoalRatio = 0.5;
constexpr double kGoalIdlePercent = 1.0;
constexpr char kLastLine[] = "END OF THE STREAM";

// Lines of 20 to 79 printable characters ending in CR LF, then the last line.
const std::string& Stream() {
  static const std::string stream = [] {
    std::mt19937 random(762);
    std::string text;
    text.reserve(kStreamBytes + 128);
    while (text.size() < kStreamBytes - 64) {
      const unsigned length = 20 + random() % 60;
      for (unsigned i = 0; i < length; ++i) text += static_cast<char>(0x21 + random() % 94);
      text += "\r\n";
    }
    return text + kLastLine + "\r\n";
  }();
  return stream;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double CoreMegabytesPerSecond() {
  terminal::TZlTTYEmulator tty;
  const std::string& stream = Stream();
  const auto start = Clock::now();
  for (std::size_t offset = 0; offset < stream.size(); offset += kBlock) {
    const std::size_t n = std::min(kBlock, stream.size() - offset);
    tty.ProcessBlock(reinterpret_cast<const std::uint8_t*>(stream.data() + offset), n,
                     terminal::TZlCharSource::csPort);
    terminal::TZlCellRect changed;
    benchmark::DoNotOptimize(tty.Buffer().GetInvalidRect(changed));
  }
  return stream.size() / 1e6 / Seconds(Clock::now() - start);
}

bool ScreenShows(const terminal::TZlTerminal& control, const char* line) {
  const terminal::TZlTerminalBuffer& buffer = control.Emulator()->Buffer();
  for (int row = 1; row <= buffer.GetRowCount(); ++row) {
    if (std::string_view(reinterpret_cast<const char*>(buffer.GetLineCharPtr(row)),
                         std::strlen(line)) == line)
      return true;
  }
  return false;
}

template <class Done>
bool RunUntil(Done done, std::chrono::seconds limit) {
  const auto deadline = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > deadline) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

// Runs the event loop for a while, sleeping between events, as a user leaves the window alone.
void Wait(std::chrono::milliseconds time) {
  QEventLoop loop;
  QTimer::singleShot(time, &loop, &QEventLoop::quit);
  loop.exec();
}

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

// Shows the stream once in a freshly opened window; MB/s, or 0 when the last line never showed.
// The idle CPU is measured first, while the window is connected and nothing arrives.
double WindowMegabytesPerSecond(testsupport::PtyPair& pty, double* idle) {
  auto* form = new terminal::TForm_Terminal;
  form->OpenTerminal(kComPort, 115200, 8, 1, portlib::TParity::pNone, false, false);
  if (!RunUntil([&] { return form->ComPort().Open() && form->Terminal()->hasFocus(); },
                std::chrono::seconds(10))) {
    delete form;
    return 0;
  }
  if (idle) {
    Wait(std::chrono::milliseconds(500));
    const double cpuStart = ProcessCpuSeconds();
    const auto idleStart = Clock::now();
    Wait(std::chrono::milliseconds(3000));
    *idle = 100 * (ProcessCpuSeconds() - cpuStart) / Seconds(Clock::now() - idleStart);
  }
  const std::string& stream = Stream();
  const auto start = Clock::now();
  std::thread farEnd([&] {
    for (std::size_t offset = 0; offset < stream.size();) {
      const ssize_t n = ::write(pty.masterFd(), stream.data() + offset,
                                std::min<std::size_t>(65536, stream.size() - offset));
      if (n > 0) offset += static_cast<std::size_t>(n);
    }
  });
  const bool shown = RunUntil([&] { return ScreenShows(*form->Terminal(), kLastLine); },
                              std::chrono::seconds(120));
  const double speed = stream.size() / 1e6 / Seconds(Clock::now() - start);
  farEnd.join();
  delete form;
  return shown ? speed : 0;
}

// Each speed is the best of three runs, so that other work on the machine counts less.
void BM_TerminalWindow(benchmark::State& state) {
  testsupport::PtyPair pty;
  testsupport::ScopedEnv ports("K762_PORTS", std::to_string(kComPort) + "=" + pty.slavePath());
  double core = 0;
  double window = 0;
  double idle = 0;
  for (auto _ : state) {
    for (int run = 0; run < 3; ++run) {
      core = std::max(core, CoreMegabytesPerSecond());
      const double shown = WindowMegabytesPerSecond(pty, run == 0 ? &idle : nullptr);
      if (shown == 0) {
        state.SkipWithError("the window did not connect or never showed the last line");
        return;
      }
      window = std::max(window, shown);
    }
  }
  const double ratio = window / core;
  state.counters["core_mb_per_s"] = core;
  state.counters["window_mb_per_s"] = window;
  state.counters["ratio"] = ratio;
  state.counters["idle_cpu_percent"] = idle;
  std::printf("terminal core: %.1f MB/s; terminal window: %.1f MB/s, %.2f of the core "
              "(goal: at least %.1f)\n",
              core, window, ratio, kGoalRatio);
  std::printf("idle connected window: %.2f%% of a core (goal: under %.0f%%)\n", idle,
              kGoalIdlePercent);
  if (ratio < kGoalRatio) state.SkipWithError("the window is below half the core's speed");
  if (idle >= kGoalIdlePercent) state.SkipWithError("the idle window costs 1% of a core or more");
}

BENCHMARK(BM_TerminalWindow)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
