// The streams into the monitor against the fake modem: statistics, bit error rate and signal
// strength run until the user finishes them, which sends the CR that ends the unit's output; a
// stream that fails to start is ended too, and a vanished port ends the monitor's loop.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "unit_on_fake_modem.h"

namespace modeltest {
namespace {

using Lines = std::vector<std::string>;

struct StreamCase {
  std::string_view name;
  bool (model::TK762Runit::*run)();
  std::string_view command, caption, header, finishAt;
};

const StreamCase kStreams[] = {
    {"signal_strength", &model::TK762Runit::RSSIConnected, "AT&T5\r", "RSSI",
     "RSSI Test\r\nPress Enter to stop\r\nSignal Strength\r\n", "-87 dBm"},
    {"bit_error_rate", &model::TK762Runit::BERTestConnected, "AT#B3,12\r", "BER Test",
     "BER Test\r\n", "Errors 0"},
    {"statistics", &model::TK762Runit::StatisticsConnected, "AT\\S\r",
     "Communication Statistics", "Communication Statistics\r\n", "Retries 0"},
    {"statistics_for_an_address", &model::TK762Runit::StatisticsForConnected, "AT\\S5\r",
     "Communication Statistics", "Communication Statistics 5\r\n", "Retries 0"},
};

class Streams : public UnitOnFakeModem, public ::testing::WithParamInterface<StreamCase> {
 protected:
  Streams() {
    useLocal();
    local.DialPath.SetText(kDialPath);
    host.filterAnswer = 5;
  }
};

TEST_P(Streams, RunUntilFinished) {
  const StreamCase& c = GetParam();
  host.finishStreamAt(std::string(c.finishAt));
  EXPECT_TRUE((local.*c.run)());
  ASSERT_TRUE(modem.transcript().waitForCommands(4));
  EXPECT_EQ(modem.transcript().commandLines(),
            (Lines{"\r", "ATI\r", std::string(c.command), "\r"}));
  EXPECT_EQ(host.streamCaptions, Lines{std::string(c.caption)});
  EXPECT_EQ(host.streamText.rfind(std::string(c.header), 0), 0u) << host.streamText;
  EXPECT_EQ(host.streamShows, 1);
  EXPECT_EQ(host.cursorShows, 0);
  EXPECT_FALSE(local.Link->IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Monitor, Streams, ::testing::ValuesIn(kStreams),
                         [](const auto& test) { return std::string(test.param.name); });

class StreamFaults : public UnitOnFakeModem {
 protected:
  StreamFaults() { useLocal(ShortTimings()); }
};

TEST_F(StreamFaults, AddressFilterCancelledSendsNothing) {
  EXPECT_TRUE(local.StatisticsForVerified());
  EXPECT_EQ(host.filterShows, 1);
  EXPECT_EQ(modem.transcript().received(), "");
}

// A stream whose header never came may still have started: the CR ends it anyway.
TEST_F(StreamFaults, HeaderCutShortEndsTheStream) {
  modem.answerWith("RSSI Test\r\n", 2);
  local.SetChanged(false);
  EXPECT_FALSE(local.RSSIConnected());
  ASSERT_TRUE(modem.transcript().waitForCommands(4));
  EXPECT_EQ(modem.transcript().commandLines(), (Lines{"\r", "ATI\r", "AT&T5\r", "\r"}));
  EXPECT_EQ(host.streamShows, 0);
  EXPECT_TRUE(local.Changed);
  EXPECT_TRUE(local.StatusStale);
}

// A unit that falls silent after its header leaves the monitor alive until the user finishes.
TEST_F(StreamFaults, SilenceMidStreamUntilFinished) {
  modem.answerWith("RSSI Test\r\nPress Enter to stop\r\nSignal Strength\r\n", 2);
  int pumpsWhileShown = 0;
  host.onPump = [&] {
    if (host.streamShows == 1 && ++pumpsWhileShown == 30) host.streamRunning = false;
  };
  EXPECT_TRUE(local.RSSIConnected());
  ASSERT_TRUE(modem.transcript().waitForCommands(4));
  EXPECT_EQ(modem.transcript().commandLines().back(), "\r");
}

// A port that vanishes mid-stream ends the monitor's loop; the CR cannot go out.
TEST_F(StreamFaults, PortVanishesMidStream) {
  const std::string header = "RSSI Test\r\nPress Enter to stop\r\nSignal Strength\r\n";
  local.SetChanged(false);
  EXPECT_FALSE(local.RunOnConnectedUnit(false, [&] {
    modem.vanishDuringNextReply(header.size());
    return local.RSSI();
  }));
  EXPECT_EQ(host.streamShows, 1);
  EXPECT_TRUE(host.streamRunning);  // the user never finished it
  EXPECT_TRUE(modem.vanished());
  EXPECT_TRUE(local.Changed);
}

}  // namespace
}  // namespace modeltest
