// A unit that keeps talking instead of answering (a line every few milliseconds, or a flood)
// against the unit operations: each ends within its command's overall time-out with the usual
// failure, keeps no more than its cap, is tried again over the radio, and leaves the unit usable.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

#include "unit_on_fake_modem.h"

namespace modeltest {
namespace {

using std::chrono::milliseconds;
using ::testing::ElementsAre;
using Clock = std::chrono::steady_clock;

// The chatter of each case: a line this often, or a flood.
constexpr milliseconds kFlood{0};
constexpr milliseconds kQuickLines{10};
// Lines of the answers the operations wait for, as the model bounds them.
constexpr int kSettingsLines = 16;
constexpr int kRoutingLines = 101;
constexpr int kSilenceReadLines = 8;
constexpr int kCalibrationMenuLines = 16;
// The checks of the wrappers before an operation: the hang-up check and the model check.
constexpr int kCheckLines = 4;

class EndlessAnswers : public UnitOnFakeModem {
 protected:
  // The overall time-out of an answer of `lines` lines on the cable with the test's timings.
  static milliseconds Bound(int lines) {
    const model::ChannelTimings t = ShortTimings().For(0);
    return milliseconds(t.firstLine) + milliseconds(t.furtherLine) * lines;
  }

  template <typename Call>
  static milliseconds Timed(Call call) {
    const auto start = Clock::now();
    call();
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
  }
};

// Read, write, calibration start and the status read each fail within their bound, on the cable
// where a command is tried once; afterwards the unit answers them again.
TEST_F(EndlessAnswers, EachOperationEndsWithinItsBound) {
  const struct {
    std::string_view name;
    std::string_view chattering;
    milliseconds period;
    std::function<bool(model::TK762Runit&)> operation;
    int lines;  // of the answer the operation is waiting for when the chatter starts
  } cases[] = {
      {"read_settings_lines", "AT&V", kQuickLines, &model::TK762Runit::ReadConnected,
       kSettingsLines},
      {"read_settings_flood", "AT&V", kFlood, &model::TK762Runit::ReadConnected, kSettingsLines},
      {"read_routing_flood", "AT&P?", kFlood, &model::TK762Runit::ReadConnected, kRoutingLines},
      {"write_lines", "AT &", kQuickLines, &model::TK762Runit::WriteConnected, kCheckLines},
      {"write_flood", "AT &", kFlood, &model::TK762Runit::WriteConnected, kCheckLines},
      {"calibration_start_lines", "AT#C0", kQuickLines,
       [](model::TK762Runit& unit) { return unit.CalibrateRadio(0); }, kCalibrationMenuLines},
      {"calibration_start_flood", "AT#C0", kFlood,
       [](model::TK762Runit& unit) { return unit.CalibrateRadio(0); }, kCalibrationMenuLines},
      {"status_read_lines", "ATS31?", kQuickLines, &model::TK762Runit::ReadStatusConnected,
       kSilenceReadLines},
      {"status_read_flood", "ATS31?", kFlood, &model::TK762Runit::ReadStatusConnected,
       kSilenceReadLines},
  };
  useLocal(ShortTimings());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    // Calibration needs the protected mode, which the reset after a write ends.
    modem.editLocal([](testsupport::FakeUnit& unit) { unit.protectedMode = true; });
    local.SetChanged(true);
    modem.transcript().clear();
    modem.chatterAfter(std::string(c.chattering), c.period);
    bool ok = true;
    const milliseconds took = Timed([&] { ok = c.operation(local); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(std::ranges::count_if(
                  modem.transcript().commandLines(),
                  [&c](const std::string& line) { return line.starts_with(c.chattering); }),
              1);
    EXPECT_LT(took, Bound(kCheckLines) + Bound(c.lines));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_FALSE(local.Link->IsOpen());

    modem.chatterOff();
    local.SetChanged(true);
    EXPECT_TRUE(c.operation(local)) << "the unit answers again";
  }
}

// What a query keeps of a reply that never ends stays within its lines, however much came.
TEST_F(EndlessAnswers, AQueryKeepsNoMoreThanItsLines) {
  openLocal(ShortTimings());
  modem.chatterAfter("AT&V", kFlood);
  std::string reply;
  EXPECT_FALSE(local.QueryLines("AT&V\r", reply, kSettingsLines));
  EXPECT_LE(reply.size(), kSettingsLines * std::string("RSSI -80 dBm\r\n").size());
  EXPECT_EQ(modem.transcript().count("AT&V\r"), 1);

  // A line every 10 ms: the lines' count ends it long before the time-out would.
  modem.chatterAfter("AT&P?", kQuickLines);
  const milliseconds took =
      Timed([&] { EXPECT_FALSE(local.QueryLines("AT&P?\r", reply, kSettingsLines)); });
  EXPECT_LT(took, Bound(kSettingsLines));
  EXPECT_EQ(reply.find("OK"), std::string::npos);
}

// A calibration menu that never ends grants no calibration, and the unit is still sent ESC to
// leave the menu, so that the CR of the next command saves no value.
TEST_F(EndlessAnswers, AProbeThatNeverEndsStillLeavesTheMenu) {
  openLocal(ShortTimings());
  modem.chatterAfter("AT#C0", kFlood, "Calibrating PL0:");
  local.CalibrationAccess = true;
  EXPECT_FALSE(local.ProbeCalibration());
  EXPECT_FALSE(local.CalibrationAccess);
  EXPECT_TRUE(modem.transcript().received().ends_with("AT#C0\r\x1b"))
      << modem.transcript().received();
}

// Over the radio a reply that never ends is a failed try: the command is tried six times with
// the retries dialog, and its abort button ends the tries.
TEST_F(EndlessAnswers, OverTheRadioEachTryFailsAndTheAbortEndsThem) {
  openRemote(ShortTimings());
  modem.chatterAfter("AT&V", kFlood);
  EXPECT_FALSE(remote.ReadConfiguration());
  EXPECT_EQ(modem.transcript().commandLines(), std::vector<std::string>(6, "AT&V\r"));
  EXPECT_THAT(host.retryCounts, ElementsAre(0, 1, 2, 3, 4, 5));
  EXPECT_THAT(host.events, ElementsAre("show retries", "close retries"));

  modem.transcript().clear();
  host.retryCounts.clear();
  host.abortAtCount(2);
  modem.chatterAfter("ATS31?", kFlood);
  EXPECT_FALSE(remote.ReadStatusRegisters());
  EXPECT_EQ(modem.transcript().commandLines().size(), 2u);
  EXPECT_THAT(host.retryCounts, ElementsAre(0, 1, 2));

  modem.chatterOff();
  EXPECT_TRUE(remote.ReadConfiguration());
}

// A line that runs past its cap is talk without end too: over the radio the next try is made,
// and its answer is taken.
TEST_F(EndlessAnswers, OverTheRadioALineThatRunsPastItsCapIsAFailedTry) {
  openRemote(ShortTimings());
  modem.answerWith("E1 " + std::string(250, 'B') + "\r\n<12>OK\r\n");
  EXPECT_TRUE(remote.ReadConfiguration());
  EXPECT_EQ(modem.transcript().count("AT&V\r"), 2);
  EXPECT_THAT(host.retryCounts, ElementsAre(0, 1, 0));
}

}  // namespace
}  // namespace modeltest
