// Throughput of the port dispatcher over a pseudo-terminal pair against a plain read/write loop
// over the same pair, goal: at least half its speed each way; and the processor time an open port
// uses while nothing arrives, goal: below 1% of a core. Build without sanitizers (Release) to
// measure; the ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "goals.h"
#include "portlib/serial_dispatcher.h"
#include "pty_pair.h"

namespace {

using namespace portlib;
using namespace std::chrono_literals;

// The dispatcher must reach at least this fraction of the plain loop's bytes per second. For
// example, a median of 40 MB/s against 80 MB/s gives 0.5, which just meets it.
constexpr double kSpeedGoal = 0.5;
constexpr double kIdleGoalPercent = 1;
// 16u << 20 is 16,777,216 bytes per iteration, exactly 4096 chunks of kChunk. The send loop's
// whole-chunk counting relies on that to land exactly on the total.
constexpr size_t kStream = 16u << 20;
constexpr size_t kChunk = 4096;

// Serves as both the dispatcher's owner and its executor: posted tasks are queued under the mutex,
// failures are printed to stderr, and close readiness is ignored.
class InlineOwner : public TZlDispatcherOwner, public TZlExecutor {
 public:
  TZlExecutor& Executor() override { return *this; }
  void Post(std::function<void()> task) override {
    std::lock_guard guard(lock_);
    tasks_.push_back(std::move(task));
  }
  void DispatcherFailed(TZlBaseDispatcher&, int32_t code) override {
    std::fprintf(stderr, "port failed: %d\n", code);
  }
  void DispatcherCloseReady(TZlBaseDispatcher&) override {}

 private:
  std::mutex lock_;
  std::deque<std::function<void()>> tasks_;
};

// Reads what 0x7E01 announces and counts it.
struct Counter {
  explicit Counter(TZlBaseDispatcher* p) : port(p) {}
  TZlBaseDispatcher* port;
  std::atomic<size_t> bytes{0};
  std::atomic<size_t> goal{0};
  std::mutex lock;
  std::condition_variable reached;
  uint8_t buffer[TZlBaseDispatcher::kDispatchRingSize] = {};
  // Other messages and failed or empty reads are ignored. Once the running total reaches goal,
  // every waiter is woken.
  void Handle(uint32_t message, uint32_t wParam, int32_t) {
    if (message != kMsgTriggerAvail || port->ReadBlock(buffer, static_cast<int32_t>(wParam)) <= 0) return;
    if ((bytes += wParam) < goal) return;
    // Notifying under the same mutex that WaitFor holds while testing its predicate keeps the
    // wake-up from falling between that test and the wait.
    std::lock_guard guard(lock);
    reached.notify_all();
  }
  // Blocks until bytes reaches total. The predicate is rechecked on every wake, so spurious or
  // early notifications only send the waiter back to sleep.
  void WaitFor(size_t total) {
    std::unique_lock guard(lock);
    reached.wait(guard, [&] { return bytes >= total; });
  }
};

// Writes size bytes to fd, waiting in poll() when it is full.
void WriteAll(int fd, size_t size) {
  static const std::string chunk(kChunk, 'b');
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, chunk.data(), std::min(kChunk, size - done));
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    // A write that moved nothing waits up to 100 ms for POLLOUT. The poll result is not checked
    // because the loop simply tries the write again.
    pollfd p{fd, POLLOUT, 0};
    ::poll(&p, 1, 100);
  }
}

// Reads size bytes from fd.
void ReadAll(int fd, size_t size) {
  char buffer[kChunk];
  size_t done = 0;
  while (done < size) {
    pollfd p{fd, POLLIN, 0};
    // Timeouts and poll errors just go round again, so the loop ends only when size bytes have
    // been read.
    if (::poll(&p, 1, 100) <= 0) continue;
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) done += static_cast<size_t>(n);
  }
}

void BM_PlainReceive(benchmark::State& state) {
  testsupport::PtyPair pty;
  for (auto _ : state) {
    // The far end writes into the master while this thread drains keeperFd, so both sides of the
    // baseline run at once, as in the dispatcher run.
    std::thread farEnd([&] { WriteAll(pty.masterFd(), kStream); });
    ReadAll(pty.keeperFd(), kStream);
    farEnd.join();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kStream));
}

void BM_DispatcherReceive(benchmark::State& state) {
  testsupport::PtyPair pty;
  InlineOwner owner;
  TZlWin32Dispatcher port(owner);
  Counter counter(&port);
  port.OpenPort(pty.slavePath(), 115200, kOpenDtr | kOpenRts, 4096, 4096, 1, 8, 0);
  port.AddMethodHandler(TZlTriggerMethod::Of<&Counter::Handle>(&counter));
  port.SetAvailThreshold(1);
  for (auto _ : state) {
    // Reset each iteration before the writer starts, so Handle compares against this run's stream
    // alone and WaitFor returns only after all of it has been read.
    counter.bytes = 0;
    counter.goal = kStream;
    std::thread farEnd([&] { WriteAll(pty.masterFd(), kStream); });
    counter.WaitFor(kStream);
    farEnd.join();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kStream));
}

void BM_PlainSend(benchmark::State& state) {
  testsupport::PtyPair pty;
  for (auto _ : state) {
    std::thread farEnd([&] { ReadAll(pty.masterFd(), kStream); });
    WriteAll(pty.keeperFd(), kStream);
    farEnd.join();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kStream));
}

void BM_DispatcherSend(benchmark::State& state) {
  testsupport::PtyPair pty;
  InlineOwner owner;
  TZlWin32Dispatcher port(owner);
  port.OpenPort(pty.slavePath(), 115200, kOpenDtr | kOpenRts, 16384, 4096, 1, 8, 0);
  static const std::string chunk(kChunk, 's');
  for (auto _ : state) {
    std::thread farEnd([&] { ReadAll(pty.masterFd(), kStream); });
    size_t done = 0;
    // WriteBlock returning 0 counts as the whole chunk accepted. Any other result leaves done
    // unchanged, and the same chunk is offered again after yielding.
    while (done < kStream) {
      if (port.WriteBlock(reinterpret_cast<const uint8_t*>(chunk.data()), kChunk) == 0)
        done += kChunk;
      else
        std::this_thread::yield();
    }
    farEnd.join();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kStream));
}

// Three repetitions reported as aggregates give the reporter mean, median and standard-deviation
// rows, of which RateReporter keeps only the median.
BENCHMARK(BM_PlainReceive)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_DispatcherReceive)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainSend)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_DispatcherSend)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// Keeps the bytes per second of every run (the medians of three), to print the ratios.
class RateReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      auto it = run.counters.find("bytes_per_second");
      // Rates are keyed by function name, such as BM_DispatcherReceive, which are the names main's
      // ratio lambda looks up.
      if (it != run.counters.end() && run.aggregate_name == "median")
        rates[run.run_name.function_name] = it->second.value;
    }
  }
  std::map<std::string, double> rates;
};

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

// Adds user and system time of the whole process, so the dispatcher's own threads are counted as
// well as this one.
double ProcessCpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

// The share of one core that an open port without traffic uses.
double IdleCpuShare(std::chrono::seconds wall) {
  testsupport::PtyPair pty;
  InlineOwner owner;
  TZlWin32Dispatcher port(owner);
  Counter counter(&port);
  port.OpenPort(pty.slavePath(), 115200, kOpenDtr | kOpenRts, 4096, 4096, 1, 8, 0);
  port.AddMethodHandler(TZlTriggerMethod::Of<&Counter::Handle>(&counter));
  port.SetAvailThreshold(1);
  std::this_thread::sleep_for(1s);  // the workers' start is not idling
  double before = ProcessCpuSeconds();
  auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(wall);
  double used = ProcessCpuSeconds() - before;
  double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Divides by the measured elapsed time rather than the requested wall, since the sleep may
  // overrun. For example, 0.02 s used over 5.0 s gives 0.004, which main turns into 0.4 %, below
  // the 1 % goal.
  return used / elapsed;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto ratio = [&](const char* name, const char* dispatcher, const char* plain) {
    // operator[] yields 0 for a benchmark that did not run, for example one filtered out. A
    // missing plain rate therefore skips that ratio instead of dividing by zero.
    const double d = reporter.rates[dispatcher];
    const double p = reporter.rates[plain];
    if (p > 0) bench::Measured(name, d / p, bench::Goal::AtLeast, kSpeedGoal);
  };
  ratio("receive: dispatcher / plain loop", "BM_DispatcherReceive", "BM_PlainReceive");
  ratio("send: dispatcher / plain loop", "BM_DispatcherSend", "BM_PlainSend");
  bench::Measured("idle open port, share of one core",
                  100.0 * IdleCpuShare(std::chrono::seconds(5)), bench::Goal::Below,
                  kIdleGoalPercent, "%");
  return bench::Finish();
}
