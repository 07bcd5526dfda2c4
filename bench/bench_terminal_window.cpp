// The terminal window's speed against the terminal core's own, and its cost when idle.
// - core_mb_per_s: the teletype emulator and its buffer alone, 16 MB of text lines in 4 KB
//   blocks, taking the changed area after each block as a window would.
// - window_mb_per_s: the same 16 MB sent into a pseudo-terminal and shown by the terminal window
//   connected to it (port library threads, byte queue, emulator, painting offscreen after every
//   block as the window does), until the last line is on the screen.
//   Goal: at least half the core's speed.
// - idle_cpu_percent: the process's CPU time over 3 s while the window is connected and nothing
//   arrives. Goal: under 1% of a core.
// BM_TerminalWindowLogging: 300 MB of text lines (the 16 MB again and again, then a last line of
// its own) through the window with logging on.
// - peak_mb_above_idle: the process's peak resident memory while they pass, above the connected
//   window at rest. Goal: at most 64 MB (the window holds the line back rather than queueing).
// - log_exact: the log file holds exactly the bytes sent.
// - logging_mb_per_s against core_mb_per_s: goal at least half, as above.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <thread>

#include "goals.h"
#include "pty_pair.h"
#include "scoped_env.h"
#include "temp_dir.h"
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
constexpr char kLoggedLastLine[] = "END OF THE LOGGED STREAM";
constexpr std::size_t kLoggedBytes = 300u << 20;
constexpr double kGoalPeakMegabytes = 64;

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

// The stream without its last line: sent again and again, it makes a long stream that costs the
// far end next to nothing.
std::string_view StreamLines() {
  const std::string& stream = Stream();
  return std::string_view(stream).substr(0, stream.size() - std::strlen(kLastLine) - 2);
}

// The far end of the line, sending on a thread of its own. A write waits for room in the line
// a little at a time (the master does not block), so that Finish ends the thread even when the
// run gave up and nothing reads the line any more.
class FarEnd {
 public:
  FarEnd(int master, std::function<void(FarEnd&)> send) : master_(master) {
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    thread_ = std::thread([this, send] { send(*this); });
  }
  ~FarEnd() { Finish(); }
  FarEnd(const FarEnd&) = delete;
  FarEnd& operator=(const FarEnd&) = delete;

  // Writes the bytes, unless the run is over.
  void Write(std::string_view bytes) {
    while (!bytes.empty() && !finished_) {
      pollfd room{master_, POLLOUT, 0};
      if (::poll(&room, 1, 100) <= 0) continue;
      const ssize_t n = ::write(master_, bytes.data(), std::min<std::size_t>(65536, bytes.size()));
      if (n > 0) bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  void Finish() {
    finished_ = true;
    if (thread_.joinable()) thread_.join();
  }

 private:
  int master_;
  std::atomic<bool> finished_{false};
  std::thread thread_;
};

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
  FarEnd farEnd(pty.masterFd(), [&](FarEnd& line) { line.Write(stream); });
  const bool shown = RunUntil([&] { return ScreenShows(*form->Terminal(), kLastLine); },
                              std::chrono::seconds(120));
  const double speed = stream.size() / 1e6 / Seconds(Clock::now() - start);
  farEnd.Finish();
  delete form;
  return shown ? speed : 0;
}

// The process's resident memory now, and its peak since the last ResetPeakMemory, in MB.
double StatusMegabytes(const char* field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field, 0) == 0) return std::stod(line.substr(std::strlen(field))) / 1024;
  }
  return 0;
}
double ResidentMegabytes() { return StatusMegabytes("VmRSS:"); }
double PeakMegabytes() { return StatusMegabytes("VmHWM:"); }
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct LoggedRun {
  bool shown = false;
  double megabytesPerSecond = 0;
  double idleMegabytes = 0;
  double aboveIdleMegabytes = 0;  // the peak while the stream passed, above the idle window
  bool logExact = false;
};

// How many times the stream's lines are sent before the last line of the log.
std::size_t LoggedRepeats() {
  return (kLoggedBytes + StreamLines().size() - 1) / StreamLines().size();
}

// Whether the file holds exactly what the far end sent, read a stream's length at a time.
bool LogHoldsWhatWasSent(const std::filesystem::path& name) {
  std::ifstream in(name, std::ios::binary);
  std::string piece(StreamLines().size(), '\0');
  for (std::size_t i = 0; i < LoggedRepeats(); ++i) {
    if (!in.read(piece.data(), static_cast<std::streamsize>(piece.size())) ||
        piece != StreamLines())
      return false;
  }
  const std::string last = std::string(kLoggedLastLine) + "\r\n";
  std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return rest == last;
}

// The window is connected and logging; once it has rested, the far end sends the long stream.
// The peak is the kernel's high-water mark of the process, reset after the rest (and sampled as
// well, in case the kernel does not reset it).
LoggedRun LogThroughWindow(testsupport::PtyPair& pty, const std::filesystem::path& log) {
  LoggedRun run;
  auto* form = new terminal::TForm_Terminal;
  form->OpenTerminal(kComPort, 115200, 8, 1, portlib::TParity::pNone, false, false);
  if (!RunUntil([&] { return form->ComPort().Open() && form->Terminal()->hasFocus(); },
                std::chrono::seconds(10))) {
    delete form;
    return run;
  }
  terminal::TZlTerminal& control = *form->Terminal();
  control.SetCaptureFile(log.string());
  control.SetCapture(terminal::TZlCaptureMode::cmOn);
  Wait(std::chrono::milliseconds(500));
  run.idleMegabytes = ResidentMegabytes();
  ResetPeakMemory();
  double sampledPeak = run.idleMegabytes;

  const std::size_t sent =
      LoggedRepeats() * StreamLines().size() + std::strlen(kLoggedLastLine) + 2;
  const auto start = Clock::now();
  FarEnd farEnd(pty.masterFd(), [](FarEnd& line) {
    for (std::size_t i = 0; i < LoggedRepeats(); ++i) line.Write(StreamLines());
    line.Write(std::string(kLoggedLastLine) + "\r\n");
  });
  auto nextSample = Clock::now();
  run.shown = RunUntil([&] {
    if (Clock::now() >= nextSample) {
      sampledPeak = std::max(sampledPeak, ResidentMegabytes());
      nextSample = Clock::now() + std::chrono::milliseconds(10);
    }
    return ScreenShows(control, kLoggedLastLine);
  }, std::chrono::seconds(600));
  run.megabytesPerSecond = sent / 1e6 / Seconds(Clock::now() - start);
  farEnd.Finish();
  run.aboveIdleMegabytes = std::max(sampledPeak, PeakMegabytes()) - run.idleMegabytes;
  control.SetCapture(terminal::TZlCaptureMode::cmOff);
  delete form;
  run.logExact = run.shown && LogHoldsWhatWasSent(log);
  return run;
}

// Two runs, each after the core's speed is taken again: the highest peak above its own idle
// window, the log of every run, the best speeds (as above, so that other work on the machine
// counts less). The first run's idle window is reported.
void BM_TerminalWindowLogging(benchmark::State& state) {
  testsupport::PtyPair pty;
  testsupport::ScopedEnv ports("K762_PORTS", std::to_string(kComPort) + "=" + pty.slavePath());
  testsupport::TempDir folder;
  const std::filesystem::path log = folder.path() / "terminal.log";
  double core = 0;
  LoggedRun run{.shown = true, .logExact = true};
  for (auto _ : state) {
    for (int round = 0; round < 2 && run.shown; ++round) {
      for (int i = 0; i < 3; ++i) core = std::max(core, CoreMegabytesPerSecond());
      const LoggedRun one = LogThroughWindow(pty, log);
      std::filesystem::remove(log);
      run.shown = one.shown;
      run.megabytesPerSecond = std::max(run.megabytesPerSecond, one.megabytesPerSecond);
      if (round == 0) run.idleMegabytes = one.idleMegabytes;
      run.aboveIdleMegabytes = std::max(run.aboveIdleMegabytes, one.aboveIdleMegabytes);
      run.logExact = run.logExact && one.logExact;
    }
  }
  if (!run.shown) {
    bench::Failed(state, "the window did not connect or never showed the last line");
    return;
  }
  const double above = run.aboveIdleMegabytes;
  const double ratio = run.megabytesPerSecond / core;
  state.counters["idle_mb"] = run.idleMegabytes;
  state.counters["peak_mb_above_idle"] = above;
  state.counters["log_exact"] = run.logExact;
  state.counters["logging_mb_per_s"] = run.megabytesPerSecond;
  state.counters["ratio"] = ratio;
  const std::string logged =
      std::to_string((LoggedRepeats() * StreamLines().size()) >> 20) + " MiB logged";
  bench::Informed(logged + ", idle window", run.idleMegabytes, "MB");
  bench::Measured(logged + ", peak above the idle window", above, bench::Goal::AtMost,
                  kGoalPeakMegabytes, "MB");
  bench::Informed(logged + ", speed", run.megabytesPerSecond, "MB/s");
  bench::Measured(logged + ", speed / the core's", ratio, bench::Goal::AtLeast, kGoalRatio);
  if (!run.logExact) bench::Failed(state, "the log differs from what was sent");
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
        bench::Failed(state, "the window did not connect or never showed the last line");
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
  bench::Informed("terminal core", core, "MB/s");
  bench::Informed("terminal window", window, "MB/s");
  bench::Measured("terminal window / core", ratio, bench::Goal::AtLeast, kGoalRatio);
  bench::Measured("idle connected window, share of a core", idle, bench::Goal::Below,
                  kGoalIdlePercent, "%");
}

// The logging run first, so that its idle window is that of a fresh process.
BENCHMARK(BM_TerminalWindowLogging)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TerminalWindow)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
