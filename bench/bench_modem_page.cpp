// The modem page's cost over its unit model.
// - BM_FillAndReadBack: the page filled from a read unit (every control, the radio and the
//   statistics) and every control read back into the edited block, against copying the edited
//   block alone. The time of one fill and read-back, goal: at most 16 ms, a frame, so that
//   switching units in a system or a read's end shows at once; the ratio for information.
// - BM_ReadGapsWithPageShown: the event loop's longest pause while the page, shown, reads its
//   unit from the fake modem sending each byte in its wire time at 9600 baud. Goal: at most 50 ms.
#include <benchmark/benchmark.h>

#include <QLineEdit>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "fake_modem.h"
#include "goals.h"
#include "model/link/serial_link.h"
#include "model/unit/unit_model.h"
#include "page_services.h"
#include "turn_watch.h"
#include "ui/dialogs/qt_unit_host.h"
#include "ui/pages/control_binder.h"
#include "ui/pages/modem_page.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFillGoalMs = 16;
constexpr double kGapGoalMs = 50;
constexpr int kComPort = 7;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A unit as a read leaves it, with stored numbers and a few settings away from the defaults.
void FillAsRead(model::TK762Runit& unit) {
  model::TUnitConfiguration& c = unit.Read.Configuration;
  c.UnitAddress = 5;
  c.OperatingMode = 1;
  c.ConnectType = 2;
  c.StoredNumbers.SetEntryText(1, "3,12");
  c.StoredNumbers.SetEntryText(2, "3,4,5,6,7,8,9");
  c.SRegisters[31] = 5;
  unit.ConfigurationRead = true;
  unit.Firmware3Features = true;
  unit.AssignReadToEdit();
  unit.SetChanged(false);
}

// Every control's value into the block, as the change handlers store them one at a time.
void ReadBack(const ui::page::ControlBinder& binder, model::TEditedBlock& block) {
  for (const ui::page::BoundControl& bound : binder.Controls()) {
    const ui::page::ControlBinding& row = *bound.row;
    if (row.kind == ui::page::ControlKind::Text)
      row.storeText(block, row.argument, ui::page::ControlBinder::Text(bound).toStdString());
    else
      row.store(block, row.argument, ui::page::ControlBinder::Value(bound));
  }
}

void BM_FillAndReadBack(benchmark::State& state) {
  model::NullUnitHost host;
  uitest::PageServices services(host);
  ui::TFrame_Modem page(services.services);
  page.SetSystemMode(false);
  page.SetAdvancedAccess(true);
  FillAsRead(page.Unit());
  const ui::page::ControlBinder binder(&page);
  model::TEditedBlock readBack;

  Clock::duration pageTime{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    page.UnitToControls();
    ReadBack(binder, readBack);
    pageTime += Clock::now() - start;
    benchmark::DoNotOptimize(readBack);
  }
  // The baseline: the edited block copied as often, on its own.
  const int copies = static_cast<int>(state.iterations());
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < copies; ++i) {
    readBack = page.Unit().Edited;
    benchmark::DoNotOptimize(readBack);
    benchmark::ClobberMemory();
  }
  const Clock::duration copyTime = Clock::now() - start;

  const double fillMs = Milliseconds(pageTime) / copies;
  const double ratio = Milliseconds(pageTime) / std::max(Milliseconds(copyTime), 1e-9);
  state.counters["fill_and_read_back_ms"] = fillMs;
  state.counters["ratio_to_block_copy"] = ratio;
  bench::Measured("page filled and read back", fillMs, bench::Goal::AtMost, kFillGoalMs, "ms");
  bench::Informed("page filled and read back / copy of the edited block", ratio);
}

BENCHMARK(BM_FillAndReadBack)->Iterations(200)->UseRealTime()->Unit(benchmark::kMillisecond);

using bench::TurnWatch;

void BM_ReadGapsWithPageShown(benchmark::State& state) {
  testsupport::FakeModem modem;
  ::setenv("K762_PORTS", modem.portsEntry(kComPort).c_str(), 1);
  modem.setPacing(true);
  ui::QtUnitHost host;
  uitest::PageServices services(host);
  services.services.UnitTimings = model::ProtocolTimings::Production();
  ui::TFrame_Modem page(services.services);
  page.SetSystemMode(false);
  page.Unit().OwnLink->CommPort = kComPort;
  page.SetConfigChannel(model::TConnectionChannel::ConfigPort);
  page.show();
  double longest = 0;
  for (auto _ : state) {
    TurnWatch watch;
    const bool read = page.ReadUnit(false);
    longest = std::max(longest, watch.longestMs());
    if (!read) {
      bench::Failed(state, "the read failed");
      return;
    }
  }
  state.counters["longest_gap_ms"] = longest;
  bench::Measured("longest gap between two turns of the event loop with the page shown", longest,
                  bench::Goal::AtMost, kGapGoalMs, "ms");
}

BENCHMARK(BM_ReadGapsWithPageShown)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
