// The program's start, from nothing to the main window's first paint, against a bare Qt program
// that shows a QMainWindow with a one-item menu bar and a line of text. Each run starts this
// executable afresh as a child process, in one of its roles, so all pay the same process start,
// library loading and QApplication; the child reports the moment of its first paint and ends.
// Goal: the program (system mode, as it starts by default) at most 1.2 times the bare window with
// text (medians). The bare window with text pays what every window with text pays (the font
// configuration read for its first text); for information, also the program in single mode (two
// unit pages built at the start) against it, and the program against an empty QMainWindow, which
// pays none of it.
// Offscreen, with its own temporary XDG folders (no lock of a running copy).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "goals.h"
#include "ui/main/program_start.h"

extern char** environ;

namespace {

constexpr double kGoal = 1.2;
constexpr std::string_view kChildOption = "--child=";

std::int64_t MonotonicNanoseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Prints the time of the first paint of any widget of the window and ends the process at once.
class FirstPaint : public QObject {
 public:
  explicit FirstPaint(QWidget* window) : window_(window) {}

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(object);
    if (event->type() == QEvent::Paint && widget != nullptr && widget->window() == window_) {
      std::printf("%lld\n", static_cast<long long>(MonotonicNanoseconds()));
      std::fflush(stdout);
      std::_Exit(0);
    }
    return false;
  }

 private:
  QWidget* window_;
};

int RunChild(std::string_view role, int argc, char** argv) {
  QApplication application(argc, argv);
  QMainWindow bare;
  ui::StartResult start;
  QWidget* window = &bare;
  if (role == "program" || role == "single") {
    ui::StartOptions options;
    options.programFile = std::filesystem::path(K762_APP_DATA_DIR) / "k762cfg";
    start = ui::StartProgram(role == "single" ? std::vector<std::string>{"/single"}
                                              : std::vector<std::string>{},
                             options);
    if (!start.program) return 1;
    window = &start.program->Window();
  } else {
    if (role == "text") {
      bare.menuBar()->addMenu(QStringLiteral("&File"));
      bare.setCentralWidget(new QLabel(QStringLiteral("762R-M configuration"), &bare));
    }
    bare.show();
  }
  FirstPaint firstPaint(window);
  application.installEventFilter(&firstPaint);
  return QApplication::exec();
}

// Starts this executable in the role and returns the seconds from the start to its first paint.
double TimeChild(const char* role) {
  int out[2];
  if (::pipe(out) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const std::string option = std::string(kChildOption) + role;
  char name[] = "bench_startup";
  char* arguments[] = {name, const_cast<char*>(option.c_str()), nullptr};
  pid_t child = 0;
  const std::int64_t started = MonotonicNanoseconds();
  const int spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (spawned != 0) {
    ::close(out[0]);
    throw std::runtime_error("cannot start the child");
  }
  char text[64] = {};
  const ssize_t got = ::read(out[0], text, sizeof text - 1);
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (got <= 0) throw std::runtime_error(std::string("the ") + role + " never painted");
  return static_cast<double>(std::atoll(text) - started) / 1e9;
}

// Every start's time by role, for the medians.
std::map<std::string, std::vector<double>>& Samples() {
  static std::map<std::string, std::vector<double>> samples;
  return samples;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Each round starts the four roles in turn, so a busy moment of the machine falls on all of them
// alike; the program's time is the benchmark's.
void BM_StartToFirstPaint(benchmark::State& state) {
  for (auto _ : state) {
    try {
      for (const char* role : {"empty", "text", "program", "single"})
        Samples()[role].push_back(TimeChild(role));
      state.SetIterationTime(Samples()["program"].back());
    } catch (const std::exception& error) {
      bench::Failed(state, error.what());
      return;
    }
  }
}

BENCHMARK(BM_StartToFirstPaint)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// The children's XDG folders: a fresh store and a lock of their own.
std::filesystem::path PrivateFolders() {
  std::string pattern = (std::filesystem::temp_directory_path() / "k762-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  const std::filesystem::path folder(pattern);
  std::filesystem::create_directories(folder / "runtime");
  ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", (folder / "runtime").c_str(), 1);
  return folder;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string_view(argv[1]).starts_with(kChildOption))
    return RunChild(std::string_view(argv[1]).substr(kChildOption.size()), argc, argv);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const std::filesystem::path folders = PrivateFolders();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(folders);
  const double empty = Median(Samples()["empty"]);
  const double text = Median(Samples()["text"]);
  const double program = Median(Samples()["program"]);
  const double single = Median(Samples()["single"]);
  if (empty > 0 && text > 0 && program > 0 && single > 0) {
    bench::Informed("start to first paint, empty window (median)", empty * 1e3, "ms");
    bench::Informed("start to first paint, bare window with a menu bar and a line of text (median)",
                    text * 1e3, "ms");
    bench::Informed("start to first paint, program (median)", program * 1e3, "ms");
    bench::Informed("start to first paint, program in single mode (median)", single * 1e3, "ms");
    bench::Measured("program / bare window with text", program / text, bench::Goal::AtMost, kGoal);
    bench::Informed("single mode / bare window with text", single / text);
    bench::Informed("program / empty window", program / empty);
  } else {
    bench::Failed("no ratio: a start failed");
  }
  return bench::Finish();
}
