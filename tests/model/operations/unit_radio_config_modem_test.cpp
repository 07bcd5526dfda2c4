// Sending a unit its radio settings against the fake modem, byte for byte: one line from firmware
// 3.0 on, the protected-mode sequence before it, over the radio one line not awaited; the 50 Hz
// of an odd channel; and the failures, which leave no unit in protected mode.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/link/serial_link.h"
#include "unit_on_fake_modem.h"

namespace modeltest {
namespace {

using testsupport::FakeUnit;
using testsupport::RadioNetwork;
using ::testing::ElementsAre;
using Lines = std::vector<std::string>;

class RadioConfiguration : public UnitOnFakeModem {
 protected:
  // The unit on the cable or over the radio, with this firmware, as the unit operations find it.
  model::TK762Runit& use(bool overRadio, std::string_view firmware) {
    auto setFirmware = [firmware](FakeUnit& unit) { unit.identity.firmware = firmware; };
    if (overRadio) {
      modem.edit([&](RadioNetwork& network) { setFirmware(*network.remote(kRemoteAddress)); });
      useRemote(ShortTimings());
      return remote;
    }
    modem.editLocal(setFirmware);
    useLocal(ShortTimings());
    return local;
  }

  FakeUnit fake(bool overRadio) const {
    return overRadio ? *modem.network().remote(kRemoteAddress) : modem.local();
  }
};

struct TranscriptCase {
  std::string_view name;
  bool overRadio;
  std::string_view firmware;
  int step, power;
  double tx, rx;
  std::string_view sent;    // everything the unit received
  std::int64_t txHz, rxHz;  // what the unit then holds
};

// 460.00625 MHz is channel 73601 of the 6.25 kHz grid (odd), 460.0125 MHz channel 73602 (even).
const TranscriptCase kTranscripts[] = {
    {"one_line_odd_channel_50_hz_high", false, "3.10", 0, 2, 460.00625, 460.0125,
     "\rATI4\rAT \\C6 FT=460.0063 FR=460.0125 \\P2 &W\r", 460'006'250, 460'012'500},
    {"one_line_5_khz_unchanged", false, "3.10", 1, 1, 460.005, 455.01,
     "\rATI4\rAT \\C5 FT=460.005 FR=455.01 \\P1 &W\r", 460'005'000, 455'010'000},
    {"protected_mode_item_by_item", false, "2.50", 0, 2, 460.00625, 460.0125,
     "\rATI4\rAT#R\rQuorvaNet\rAT\\C6\rATFT=460.0063\rATFR=460.0125\rAT\\P2\rAT&W\rAT#R\r\rATZ\r",
     460'006'250, 460'012'500},
    {"over_the_radio", true, "3.10", 0, 3, 460.00625, 460.0125,
     "ATI4\rAT \\C6 FT=460.0063 FR=460.0125 \\P3 &W\r", 460'006'250, 460'012'500},
    {"over_the_radio_old_firmware_without_step_and_power", true, "2.50", 0, 3, 460.00625,
     460.0125, "ATI4\rAT FT=460.0063 FR=460.0125 &W\r", 460'006'250, 460'012'500},
};

class RadioTranscripts : public RadioConfiguration,
                         public ::testing::WithParamInterface<TranscriptCase> {};

TEST_P(RadioTranscripts, SentAndHeld) {
  const TranscriptCase& c = GetParam();
  model::TK762Runit& unit = use(c.overRadio, c.firmware);
  unit.Read.Radio.Bandwidth = 0;
  unit.Read.Radio.TxMin = 455.0;
  ASSERT_TRUE(unit.ConfigureRadio(c.step, c.power, c.tx, c.rx));
  // Over the radio the answer is not awaited; the unit has taken the line once it answered.
  if (c.overRadio) waitForUnreadAnswer("\r\n<12>OK\r\n");
  EXPECT_EQ(modem.transcript().received(), c.sent);
  EXPECT_FALSE(unit.Link->IsOpen());
  EXPECT_EQ(host.cursorDepth, 0);
  // The radio record takes what was sent, as the next read gives it; the band width and the
  // ranges stay.
  EXPECT_EQ(unit.Read.Radio.ChannelStep, c.step);
  EXPECT_EQ(unit.Read.Radio.PowerIndex, c.power);
  EXPECT_DOUBLE_EQ(unit.Read.Radio.TxFrequency, c.tx);
  EXPECT_DOUBLE_EQ(unit.Read.Radio.RxFrequency, c.rx);
  EXPECT_EQ(unit.Read.Radio.Bandwidth, 0);
  EXPECT_DOUBLE_EQ(unit.Read.Radio.TxMin, 455.0);

  const FakeUnit after = fake(c.overRadio);
  EXPECT_EQ(after.saved.txHz, c.txHz);
  EXPECT_EQ(after.saved.rxHz, c.rxHz);
  EXPECT_FALSE(after.protectedMode);
  if (c.overRadio) return;
  // The 50 Hz comes off again at the next read.
  ASSERT_TRUE(unit.ReadConnected());
  EXPECT_DOUBLE_EQ(unit.Read.Radio.TxFrequency, c.tx);
  EXPECT_DOUBLE_EQ(unit.Read.Radio.RxFrequency, c.rx);
  EXPECT_EQ(unit.Read.Radio.ChannelStep, c.step);
  EXPECT_EQ(unit.Read.Radio.PowerIndex, c.power);
}

INSTANTIATE_TEST_SUITE_P(Cases, RadioTranscripts, ::testing::ValuesIn(kTranscripts),
                         [](const auto& test) { return std::string(test.param.name); });

// Over the radio the link goes with the new settings: the command has gone out all the same, and
// the unit reached over the radio can still be hung up and put back on its own link.
TEST_F(RadioConfiguration, OverTheRadioTheLinkGoes) {
  model::TK762Runit& unit = use(true, "3.10");
  modem.setDropSessionOnLinkChange(true);
  ASSERT_TRUE(unit.ConfigureRadio(0, 1, 455.0125, 465.0125));
  waitForUnreadAnswer("\r\n");  // the echo of the line's CR, and nothing after it
  ASSERT_TRUE(unit.Disconnect());
  EXPECT_EQ(unit.Link, unit.OwnLink.get());
  // No answer came from the remote unit; the local one answered the hang-up.
  EXPECT_TRUE(modem.transcript().sent().ends_with(" &W\r\nATH\r\nOK\r\n"));
  EXPECT_EQ(fake(true).saved.txHz, 455'012'500);
}

struct RefusalCase {
  std::string_view name;
  std::string_view firmware;
  Lines lines;  // the command lines the unit received
};

const RefusalCase kRefusals[] = {
    {"one_line", "3.10", {"\r", "ATI4\r", "AT \\C6 FT=480 FR=460.0125 \\P2 &W\r"}},
    {"protected_mode_closed_after_a_refused_item",
     "2.50",
     {"\r", "ATI4\r", "AT#R\r", "QuorvaNet\r", "AT\\C6\r", "ATFT=480\r", "AT#R\r", "\r"}},
};

class RadioRefusals : public RadioConfiguration,
                      public ::testing::WithParamInterface<RefusalCase> {};

// A frequency out of the unit's range is refused: the command fails, nothing is stored and the
// model is out of step; a refused item of the protected-mode sequence still closes the mode, and
// no reset follows.
TEST_P(RadioRefusals, FrequencyOutOfRange) {
  const RefusalCase& c = GetParam();
  model::TK762Runit& unit = use(false, c.firmware);
  unit.SetChanged(false);
  EXPECT_FALSE(unit.ConfigureRadio(0, 2, 480.0, 460.0125));
  EXPECT_TRUE(unit.Changed);
  EXPECT_TRUE(unit.StatusStale);
  EXPECT_EQ(unit.Read.Radio, model::TRadioSettings{});
  EXPECT_EQ(modem.transcript().commandLines(), c.lines);
  const FakeUnit after = fake(false);
  EXPECT_EQ(after.saved, testsupport::UnitSettings::defaults());
  EXPECT_FALSE(after.protectedMode);
  EXPECT_FALSE(unit.Link->IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Cases, RadioRefusals, ::testing::ValuesIn(kRefusals),
                         [](const auto& test) { return std::string(test.param.name); });

// Another unit on the link gets nothing, and the model is marked out of step.
TEST_F(RadioConfiguration, AnotherUnitGetsNothing) {
  model::TK762Runit& unit = use(false, "3.10");
  unit.StoredIdentity.SerialNumber = 99;
  unit.SetChanged(false);
  EXPECT_FALSE(unit.ConfigureRadio(0, 2, 460.0125, 460.0125));
  EXPECT_THAT(modem.transcript().commandLines(), ElementsAre("\r", "ATI4\r"));
  EXPECT_TRUE(unit.DifferentUnit);
  EXPECT_TRUE(unit.Changed);
  EXPECT_EQ(host.cursorDepth, 0);
}

// Over the radio a line whose echo came back wrong never got its CR: the unit took nothing, and
// the command fails.
TEST_F(RadioConfiguration, OverTheRadioALineNeverSentFails) {
  model::TK762Runit& unit = use(true, "3.10");
  modem.garbleNextEchoes(1, 1);  // the line after "ATI4"
  EXPECT_FALSE(unit.ConfigureRadio(0, 2, 455.0125, 460.0125));
  EXPECT_EQ(modem.transcript().received(), "ATI4\rAT \\C6 FT=455.0125 FR=460.0125 \\P2 &W");
  EXPECT_EQ(fake(true).settings.txHz, 460'000'000);
}

}  // namespace
}  // namespace modeltest
