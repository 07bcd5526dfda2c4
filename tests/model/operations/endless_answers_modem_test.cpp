// A unit that keeps talking instead of answering (a line now and then, a line every few
// milliseconds, or a flood) against the unit operations. On the cable each gives up within its
// command's bound, the first line's wait and twice the wire time of the longest answer the
// command can have; over the radio each try fails once the answer outgrows what it can hold, the
// retries window shows once the exchange has run long, and its abort ends the exchange at once.
// Afterwards the unit is usable.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "unit_on_fake_modem.h"

namespace modeltest {
namespace {

using std::chrono::milliseconds;
using ::testing::ElementsAre;
using Clock = std::chrono::steady_clock;

// The chatter of each case: a line this often, or a flood. A line now and then comes within the
// wait of a line, 3.5 s against the program's 4 s, a quarter of that against the test's waits.
constexpr milliseconds kFlood{0};
constexpr milliseconds kQuickLines{10};
constexpr milliseconds kSlowLines{3500};
// Lines of the calibration menu, which the calibration bounds by its lines.
constexpr int kCalibrationMenuLines = 16;
// The echo and the result around the information lines of an answer.
constexpr std::size_t kAroundAnswer = 40;
// The status query's answer read by silence: the values and the result.
constexpr std::size_t kSilenceAnswer = 1120;
// A bound and the time a loaded machine may take to come back from the waits within it, in
// proportion to the bound: a quarter of it more.
milliseconds WithMargin(milliseconds bound) { return bound + bound / 4; }

template <typename Call>
milliseconds Timed(Call call) {
  const auto start = Clock::now();
  call();
  return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

// The counts of failed tries the window showed; a count of 0 is the window shown while the
// first try still ran, which a loaded machine may bring about.
std::vector<int> FailedTriesShown(const RecordingHost& host) {
  std::vector<int> counts;
  std::ranges::copy_if(host.retryCounts, std::back_inserter(counts), [](int n) { return n > 0; });
  return counts;
}

// How long a command whose answer takes at most `bytes` may run on the cable: its first line's
// wait, then the wire time of the answer at 9600 baud 8N1 as many times over as the timings say.
milliseconds CableBound(std::size_t bytes, const model::ProtocolTimings& t = ShortTimings()) {
  const double wireMs = static_cast<double>(bytes + kAroundAnswer) * 10 * 1000 / 9600;
  return milliseconds(t.For(0).firstLine) +
         milliseconds(static_cast<long>(wireMs * t.answerWireTimes));
}
milliseconds CableBound(model::AnswerShape shape,
                        const model::ProtocolTimings& t = ShortTimings()) {
  return CableBound(model::LongestAnswer(shape), t);
}

class EndlessAnswers : public UnitOnFakeModem {};

// Read, write, calibration start and the status read each fail within their bound when the unit
// floods the line or sends a line every few milliseconds, on the cable where a command is tried
// once; afterwards the unit answers them again.
TEST_F(EndlessAnswers, EachOperationEndsWithinItsBound) {
  using model::AnswerShape;
  const model::ChannelTimings t = ShortTimings().For(0);
  const milliseconds calibrationBound = t.firstLine + t.furtherLine * kCalibrationMenuLines;
  const struct {
    std::string_view name;
    std::string_view chattering;
    milliseconds period;
    std::function<bool(model::TK762Runit&)> operation;
    milliseconds bound;  // of the command the chatter answers
  } cases[] = {
      {"read_settings_lines", "AT&V", kQuickLines, &model::TK762Runit::ReadConnected,
       CableBound(AnswerShape::Settings)},
      {"read_settings_flood", "AT&V", kFlood, &model::TK762Runit::ReadConnected,
       CableBound(AnswerShape::Settings)},
      {"read_routing_flood", "AT&P?", kFlood, &model::TK762Runit::ReadConnected,
       CableBound(AnswerShape::Routing)},
      {"write_lines", "AT &", kQuickLines, &model::TK762Runit::WriteConnected,
       CableBound(AnswerShape::Result)},
      {"write_flood", "AT &", kFlood, &model::TK762Runit::WriteConnected,
       CableBound(AnswerShape::Result)},
      {"calibration_start_lines", "AT#C0", kQuickLines,
       [](model::TK762Runit& unit) { return unit.CalibrateRadio(0); }, calibrationBound},
      {"calibration_start_flood", "AT#C0", kFlood,
       [](model::TK762Runit& unit) { return unit.CalibrateRadio(0); }, calibrationBound},
      {"status_read_lines", "ATS31?", kQuickLines, &model::TK762Runit::ReadStatusConnected,
       CableBound(kSilenceAnswer)},
      {"status_read_flood", "ATS31?", kFlood, &model::TK762Runit::ReadStatusConnected,
       CableBound(kSilenceAnswer)},
  };
  useLocal(ShortTimings());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    // Calibration needs the protected mode, which the reset after a write ends.
    modem.editLocal([](testsupport::FakeUnit& unit) { unit.protectedMode = true; });
    local.SetChanged(true);
    modem.transcript().clear();
    modem.chatterAfter(std::string(c.chattering), c.period);
    EXPECT_FALSE(c.operation(local));
    const Clock::time_point end = Clock::now();
    const auto commands = modem.transcript().commands();
    const auto chattering = std::ranges::find_if(
        commands, [&c](const auto& line) { return line.text.starts_with(c.chattering); });
    ASSERT_NE(chattering, commands.end());
    EXPECT_EQ(std::ranges::count_if(
                  commands, [&c](const auto& line) { return line.text.starts_with(c.chattering); }),
              1);
    EXPECT_LT(end - chattering->time, WithMargin(c.bound));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_FALSE(local.Link->IsOpen());

    modem.chatterOff();
    local.SetChanged(true);
    EXPECT_TRUE(c.operation(local)) << "the unit answers again";
  }
}

// With the program's own waits, a unit that talks on, a line every 3.5 s, after the settings or
// the routing table holds Read Unit on the cable for less than 20 s.
TEST_F(EndlessAnswers, ReadUnitOnTheCableGivesUpWithinTwentySeconds) {
  useLocal();
  for (const std::string_view chattering : {"AT&V", "AT&P?"}) {
    SCOPED_TRACE(std::string(chattering));
    modem.chatterAfter(std::string(chattering), kSlowLines);
    bool ok = true;
    const milliseconds took = Timed([&] { ok = local.ReadConnectedFull(); });
    EXPECT_FALSE(ok);
    EXPECT_LT(took, std::chrono::seconds(20));
    modem.chatterOff();
  }
  EXPECT_TRUE(local.ReadConnectedFull()) << "the unit answers again";
}

// Every answer on the cable comes late, within the wait (975 ms against 1000 ms of silence, 3.9 s
// at the program's waits), and "AT&P?" is answered with lines that never end: once a command has
// run 1250 ms (5 s at the program's waits) the retries window shows, and its abort ends the read
// at once. Afterwards the unit is read.
TEST_F(EndlessAnswers, ALongReadOnTheCableShowsTheRetriesWindowAndItsAbortEndsIt) {
  useLocal(ShortTimings());
  modem.setReplyDelay(milliseconds(975));
  modem.chatterAfter("AT&P?", milliseconds(875));
  Clock::time_point abortedAt{};
  host.onShowRetries = [&](int) {
    abortedAt = Clock::now();
    host.aborted = true;
  };
  EXPECT_FALSE(local.ReadConnectedFull());
  const Clock::time_point ended = Clock::now();
  EXPECT_EQ(host.retriesShows, 1);
  EXPECT_LT(ended - abortedAt, milliseconds(1000)) << "the abort ends the read";
  host.onShowRetries = nullptr;
  modem.chatterOff();
  modem.setReplyDelay(milliseconds(0));
  EXPECT_TRUE(local.ReadConnectedFull());
}

// What a query keeps of a reply that never ends stays within what its answer can hold, however
// much came.
TEST_F(EndlessAnswers, AQueryKeepsNoMoreThanItsAnswerHolds) {
  openLocal(ShortTimings());
  modem.chatterAfter("AT&V", kFlood);
  std::string reply;
  EXPECT_FALSE(local.QueryLines("AT&V\r", reply, model::AnswerShape::Settings));
  EXPECT_LE(reply.size(), model::LongestAnswer(model::AnswerShape::Settings) + kAroundAnswer);
  EXPECT_EQ(modem.transcript().count("AT&V\r"), 1);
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
  EXPECT_TRUE(received().ends_with("AT#C0\r\x1b")) << received();
}

// Over the radio a flood is a failed try once it outgrows the answer: the command is tried six
// times with the retries window, and its abort button ends the tries.
TEST_F(EndlessAnswers, OverTheRadioEachTryFailsAndTheAbortEndsThem) {
  openRemote(ShortTimings());
  modem.chatterAfter("AT&V", kFlood);
  EXPECT_FALSE(remote.ReadConfiguration());
  EXPECT_EQ(modem.transcript().commandLines(), std::vector<std::string>(6, "AT&V\r"));
  EXPECT_THAT(FailedTriesShown(host), ElementsAre(1, 2, 3, 4, 5));
  EXPECT_THAT(host.events, ElementsAre("show retries", "close retries"));

  modem.transcript().clear();
  host.retryCounts.clear();
  host.abortAtCount(2);
  modem.chatterAfter("ATS31?", kFlood);
  EXPECT_FALSE(remote.ReadStatusRegisters());
  EXPECT_EQ(modem.transcript().commandLines().size(), 2u);
  EXPECT_EQ(host.retryCounts.back(), 2);

  modem.chatterOff();
  EXPECT_TRUE(remote.ReadConfiguration());
}

// Over the radio a unit that talks on, a line now and then, keeps each line within its wait: the
// retries window shows once the exchange has run for its time, and its abort ends the read at
// once, whether the talk answers the settings or the routing table.
TEST_F(EndlessAnswers, OverTheRadioTheWindowShowsAndItsAbortEndsTheRead) {
  openRemote(ShortTimings());
  const milliseconds showAfter = ShortTimings().retriesWindowAfter;
  for (const std::string_view chattering : {"AT&V", "AT&P?"}) {
    SCOPED_TRACE(std::string(chattering));
    modem.transcript().clear();
    host.events.clear();
    host.retryCounts.clear();
    modem.chatterAfter(std::string(chattering), kSlowLines / 4);
    Clock::time_point aborted;
    host.onShowRetries = [&](int count) {
      if (count != 0) return;
      aborted = Clock::now();
      host.aborted = true;
      host.retriesShown = false;
    };
    EXPECT_FALSE(remote.ReadConfiguration());
    const Clock::time_point ended = Clock::now();
    host.onShowRetries = nullptr;
    EXPECT_THAT(host.retryCounts, ElementsAre(0));
    const auto commands = modem.transcript().commands();
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back().text, std::string(chattering) + "\r") << "tried once";
    EXPECT_GE(aborted - commands.back().time, showAfter - milliseconds(100));
    EXPECT_LT(aborted - commands.back().time, WithMargin(showAfter));
    EXPECT_LT(ended - aborted, milliseconds(1000));
    modem.chatterOff();
  }
  EXPECT_TRUE(remote.ReadConfiguration()) << "the next command starts afresh";
}

// A line that runs past its cap is talk without end too: over the radio the next try is made,
// and its answer is taken.
TEST_F(EndlessAnswers, OverTheRadioALineThatRunsPastItsCapIsAFailedTry) {
  openRemote(ShortTimings());
  modem.answerWith("E1 " + std::string(250, 'B') + "\r\n<12>OK\r\n");
  EXPECT_TRUE(remote.ReadConfiguration());
  EXPECT_EQ(modem.transcript().count("AT&V\r"), 2);
  EXPECT_THAT(host.retryCounts, ElementsAre(1));
}

}  // namespace
}  // namespace modeltest
