// Throughput of the terminal core (teletype emulator and screen buffer) against libvterm's
// screen on the same 64 MB of text lines, fed in the same chunks. Both keep a scroll-back and
// collect their changed area per chunk, as a window repainting after each block would. The
// screens are checked to agree before anything is timed; the end prints the speed ratio.
#include <benchmark/benchmark.h>
#include <vterm.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "goals.h"
#include "tty_emulator.h"

namespace {

constexpr int kRows = 24;
constexpr int kCols = 80;
constexpr int kScrollBackRows = 176;
constexpr std::size_t kCorpusBytes = 64u << 20;

// Lines of 20 to 79 printable characters ending in CR LF, some with a tab or a backspace.
const std::string& Corpus() {
  static const std::string corpus = [] {
    std::mt19937 random(762);
    std::string text;
    text.reserve(kCorpusBytes + 128);
    while (text.size() < kCorpusBytes) {
      const unsigned length = 20 + random() % 60;
      for (unsigned i = 0; i < length; ++i) {
        const unsigned pick = random() % 200;
        text += pick == 0 ? '\t' : pick == 1 ? '\b' : static_cast<char>(0x20 + random() % 95);
      }
      text += "\r\n";
    }
    text.resize(kCorpusBytes);
    return text;
  }();
  return corpus;
}

// Drives the core emulator the way a window would: it feeds a chunk, then reads back the changed
// rectangle and the cursor-moved flag, so the core pays the same per-chunk cost of collecting
// damage that libvterm pays.
class CoreScreen {
 public:
  void Write(const char* bytes, std::size_t n) {
    tty_.ProcessBlock(reinterpret_cast<const std::uint8_t*>(bytes), n,
                      terminal::TZlCharSource::csPort);
    terminal::TZlCellRect changed;
    benchmark::DoNotOptimize(tty_.Buffer().GetInvalidRect(changed));
    benchmark::DoNotOptimize(tty_.Buffer().HasCursorMoved());
  }
  std::string Row(int row) const {  // 1-based
    return std::string(reinterpret_cast<const char*>(tty_.Buffer().GetLineCharPtr(row)), kCols);
  }
  std::pair<int, int> Cursor() const {
    return {tty_.Buffer().GetCursorRow(), tty_.Buffer().GetCursorCol()};
  }

 private:
  terminal::TZlTTYEmulator tty_;
};

class VtermScreen {
 public:
  // The scroll-back ring gets 176 × 80 = 14080 cells up front, so PushLine never allocates while a
  // run is being timed.
  VtermScreen() : vt_(vterm_new(kRows, kCols)), scrollBack_(kScrollBackRows * kCols) {
    // With UTF-8 off, every byte becomes one cell. This matches the core, which is handed raw
    // bytes.
    vterm_set_utf8(vt_, 0);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_.damage = &VtermScreen::Damage;
    callbacks_.sb_pushline = &VtermScreen::PushLine;
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    // With scroll merging, the damage from scrolling is held back until it is flushed, instead of
    // being reported line by line.
    vterm_screen_set_damage_merge(screen_, VTERM_DAMAGE_SCROLL);
    vterm_screen_reset(screen_, 1);
  }
  ~VtermScreen() { vterm_free(vt_); }
  VtermScreen(const VtermScreen&) = delete;
  VtermScreen& operator=(const VtermScreen&) = delete;

  void Write(const char* bytes, std::size_t n) {
    vterm_input_write(vt_, bytes, n);
    // Flushing after each chunk makes the merged damage callback fire once per block. This mirrors
    // the core's per-chunk GetInvalidRect.
    vterm_screen_flush_damage(screen_);
  }
  std::string Row(int row) const {  // 1-based
    std::string text;
    for (int col = 0; col < kCols; ++col) {
      VTermScreenCell cell;
      vterm_screen_get_cell(screen_, VTermPos{row - 1, col}, &cell);
      // An empty libvterm cell holds 0, so it is shown as a space to match the core's blank cells.
      // The corpus is pure ASCII, so truncating the code point to char loses nothing.
      text += cell.chars[0] == 0 ? ' ' : static_cast<char>(cell.chars[0]);
    }
    return text;
  }
  std::pair<int, int> Cursor() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    // libvterm counts from 0. Adding 1 gives the same 1-based coordinates that CoreScreen::Cursor
    // returns.
    return {pos.row + 1, pos.col + 1};
  }

 private:
  static int Damage(VTermRect rect, void* user) {
    // Counting the damaged rows gives the callback real work to do, the same as a window
    // collecting its repaint area.
    static_cast<VtermScreen*>(user)->damaged_ += rect.end_row - rect.start_row;
    return 1;
  }
  // The scroll-back keeps whole cells, as a terminal that can repaint them must.
  static int PushLine(int cols, const VTermScreenCell* cells, void* user) {
    auto* self = static_cast<VtermScreen*>(user);
    // At most kCols cells are copied, so a wider pushed line cannot overrun its 80-cell slot.
    std::copy(cells, cells + std::min(cols, kCols),
              self->scrollBack_.begin() + static_cast<long>(self->nextLine_) * kCols);
    // The ring index wraps: after slot 175 it returns to 0, and from then on each pushed line
    // overwrites the oldest one.
    self->nextLine_ = (self->nextLine_ + 1) % kScrollBackRows;
    return 1;
  }

  VTerm* vt_;
  VTermScreen* screen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  std::vector<VTermScreenCell> scrollBack_;
  int nextLine_ = 0;
  long damaged_ = 0;
};

template <typename Screen>
void FeedAll(Screen& screen, std::size_t bytes, std::size_t chunk) {
  const std::string& corpus = Corpus();
  // The last chunk is clipped to the bytes that remain. For example, 64 MiB in 4096-byte chunks is
  // exactly 16384 writes. The chunk must be above zero, or at never advances.
  for (std::size_t at = 0; at < bytes; at += chunk) {
    screen.Write(corpus.data() + at, std::min(chunk, bytes - at));
  }
}

template <typename Screen>
void BM_Screen(benchmark::State& state) {
  const auto chunk = static_cast<std::size_t>(state.range(0));
  // Builds the corpus before the timed loop, so generating 64 MB of text is not counted in the
  // first iteration.
  Corpus();
  for (auto _ : state) {
    // A fresh screen each iteration means every run starts with an empty screen and an empty
    // scroll-back.
    Screen screen;
    FeedAll(screen, kCorpusBytes, chunk);
    benchmark::ClobberMemory();
  }
  // Setting the bytes processed makes the library add the bytes_per_second counter that
  // RatioReporter collects.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kCorpusBytes));
}

// With the custom names, the runs are reported as BM_Core/256, BM_Core/4096 and so on, which are
// the keys main looks up.
BENCHMARK(BM_Screen<CoreScreen>)->Name("BM_Core")->Arg(256)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Screen<VtermScreen>)->Name("BM_LibVterm")->Arg(256)->Arg(4096)->Unit(benchmark::kMillisecond);

bool ScreensAgree() {
  CoreScreen core;
  VtermScreen reference;
  // 4 MiB is fed in 1024 chunks of 4096 bytes. Only the visible rows and the cursor are compared;
  // the scroll-back is not.
  constexpr std::size_t kCheckedBytes = 4u << 20;
  FeedAll(core, kCheckedBytes, 4096);
  FeedAll(reference, kCheckedBytes, 4096);
  for (int row = 1; row <= kRows; ++row) {
    if (core.Row(row) != reference.Row(row)) {
      std::fprintf(stderr, "Screens differ on row %d:\n  core:     %s\n  libvterm: %s\n", row,
                   core.Row(row).c_str(), reference.Row(row).c_str());
      return false;
    }
  }
  if (core.Cursor() != reference.Cursor()) {
    std::fprintf(stderr, "Cursors differ\n");
    return false;
  }
  return true;
}

// Remembers each run's speed so the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const auto speed = run.counters.find("bytes_per_second");
      // Runs without the counter are skipped, so only runs that reported a speed can take part in
      // the ratio.
      if (speed != run.counters.end()) speeds[run.benchmark_name()] = speed->second;
    }
  }
  std::map<std::string, double> speeds;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!ScreensAgree()) {
    bench::Failed("the two screens differ, so their speeds do not compare");
    return bench::Finish();
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // If either speed is missing for a chunk size, for instance because a filter skipped that run,
  // no ratio is printed for it.
  for (const char* chunk : {"256", "4096"}) {
    const auto core = reporter.speeds.find(std::string("BM_Core/") + chunk);
    const auto vterm = reporter.speeds.find(std::string("BM_LibVterm/") + chunk);
    if (core == reporter.speeds.end() || vterm == reporter.speeds.end()) continue;
    const std::string chunks = std::string("chunks of ") + chunk + " bytes";
    // Dividing bytes per second by 1048576 gives MiB/s. For example, 209715200 B/s becomes 200
    // MiB/s.
    bench::Informed(chunks + ", core", core->second / 1048576, "MiB/s");
    bench::Informed(chunks + ", libvterm", vterm->second / 1048576, "MiB/s");
    bench::Informed(chunks + ", core / libvterm", core->second / vterm->second);
  }
  return bench::Finish();
}
