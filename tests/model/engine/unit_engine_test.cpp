// The AT command engine without a modem: the link of each channel, the reply prefix and the
// answers "OK" and "ERROR".
#include <gtest/gtest.h>

#include <string>

#include "model/link/serial_link.h"
#include "model/unit/unit_model.h"
#include "pty_pair.h"
#include "recording_host.h"
#include "scoped_env.h"

namespace model {
namespace {

using modeltest::RecordingHost;
using std::chrono::milliseconds;

class Engine : public ::testing::Test {
 protected:
  Engine() {
    // Port 7 is the number that ports_ pairs with the pseudo-terminal's slave path in K762_PORTS,
    // so Link->Open() in the first test can succeed without a modem.
    local_.OwnLink->CommPort = 7;
    local_.DialPath.SetText("3,140");  // the RS485 bit of the destination is not its address
    // remote_ has no cable of its own: its radio channel goes through local_, and the radio test
    // below shows that OpenPort over the radio fails once ViaUnit is null.
    remote_.ViaUnit = &local_;
    remote_.ConnectionChannel = TConnectionChannel::OverRadio;
  }

  // pty_ must stay declared before ports_, because members are built in declaration order and
  // ports_ reads pty_.slavePath() in its initializer; host_ likewise comes before the two units
  // that take it by reference.
  testsupport::PtyPair pty_;
  testsupport::ScopedEnv ports_{"K762_PORTS", "7=" + pty_.slavePath()};
  RecordingHost host_;
  TK762Runit local_{host_};
  TK762Runit remote_{host_};
};

TEST_F(Engine, OpenPortSetsTheLinkOfEachChannel) {
  const struct {
    TConnectionChannel channel;
    int extraRadioDelay;
    bool radioLink;
    TCommTimeouts timeouts;
    int retryLimit, echo, gap;
  } cases[] = {
      {TConnectionChannel::ConfigPort, 0, false, {20, 0, 4000, 0, 0}, 0, 4000, 200},
      {TConnectionChannel::OverRadio, 0, true, {20, 0, 4000, 10, 100}, 5, 4000, 200},
      {TConnectionChannel::OverRadio, 1500, true, {20, 0, 5500, 10, 100}, 5, 5500, 200},
      {TConnectionChannel::RS232, 1500, false, {20, 0, 2000, 0, 0}, 0, 4000, 100},
      {TConnectionChannel::RS485, 0, false, {20, 0, 2000, 0, 0}, 0, 4000, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(ConnectionChannelText(c.channel)) + " " +
                 std::to_string(c.extraRadioDelay));
    TK762Runit& unit = c.radioLink ? remote_ : local_;
    // Both values are set to something OpenPort must overwrite, so each case shows that opening
    // resets the retry limit and clears PlainAnswerSeen rather than keeping the last case's state.
    unit.RetryLimit = 99;
    unit.PlainAnswerSeen = true;
    // In the radio rows, an extra delay of 1500 raises both the third timeout and the echo timeout
    // from 4000 to 5500. In the RS232 row the same 1500 leaves 2000 and 4000 as they were.
    unit.ExtraRadioDelay = milliseconds(c.extraRadioDelay);
    ASSERT_TRUE(unit.OpenPort(c.channel));
    EXPECT_EQ(unit.Link, c.radioLink ? unit.RadioLink.get() : unit.OwnLink.get());
    EXPECT_EQ(unit.Link->CommPort, 7);
    EXPECT_FALSE(unit.PlainAnswerSeen);
    EXPECT_EQ(unit.RetryLimit, c.retryLimit);
    EXPECT_EQ(unit.EchoTimeout, milliseconds(c.echo));
    EXPECT_EQ(unit.ReplyGapTimeout, milliseconds(c.gap));
    // The port is opened before GetTimeouts is called, and it is closed again at the end of each
    // case so that the next case can open it.
    ASSERT_TRUE(unit.Link->Open());
    TCommTimeouts timeouts;
    unit.Link->GetTimeouts(timeouts);
    EXPECT_EQ(timeouts, c.timeouts);
    EXPECT_EQ(unit.Link->BaudRate, TBaudRate::___9600);
    EXPECT_EQ(unit.Link->DataBits, TDataBits::_8);
    unit.Link->Close();
  }
}

TEST_F(Engine, OverTheRadioOnlyThroughAViaUnitOnItsCable) {
  local_.ConnectionChannel = TConnectionChannel::RS232;
  // With the via unit on RS232 the radio open fails, and it fails again with no via unit at all.
  // Neither failure posts a message: only CheckDestination adds the single error checked below.
  EXPECT_FALSE(remote_.OpenPort(TConnectionChannel::OverRadio));
  remote_.ViaUnit = nullptr;
  EXPECT_FALSE(remote_.OpenPort(TConnectionChannel::OverRadio));
  EXPECT_FALSE(remote_.CheckDestination());
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_EQ(host_.messages[0].text,
            "Unable to connect to remote destination\r\nLocal connection is unknown");
  EXPECT_EQ(host_.messages[0].kind, MessageKind::Error);
  EXPECT_EQ(host_.messages[0].buttons, MessageButtons::Ok);
}

TEST_F(Engine, ReplyPrefixOverTheRadio) {
  ASSERT_TRUE(remote_.CheckDestination());
  EXPECT_EQ(remote_.ReplyPrefix, "<12>");
  // A stale prefix on local_ shows that CheckDestination clears the prefix for a unit reached by
  // cable.
  local_.ReplyPrefix = "<5>";
  ASSERT_TRUE(local_.CheckDestination());
  EXPECT_EQ(local_.ReplyPrefix, "");
}

TEST_F(Engine, AnswersWithAndWithoutThePrefix) {
  const struct {
    std::string_view prefix, line;
    bool ok, error, plainSeen;
  } cases[] = {
      {"<12>", "<12>OK", true, false, false},
      {"<12>", "xx<12>OK yy", true, false, false},
      {"<12>", "OK", false, false, true},
      {"<12>", "<5>OK", false, false, true},
      {"<12>", "<12>ERROR", false, true, false},
      {"<12>", "ERROR", false, false, true},
      {"<12>", "E1 Q0", false, false, false},
      {"", "OK", true, false, false},
      {"", "<5>OK", true, false, false},
      {"", "ERROR", false, true, false},
      // Numbered results, as a unit with verbose results off gives them: on a line of their own.
      {"<12>", "<12>0", true, false, false},
      {"<12>", "<12>4", false, true, false},
      {"<12>", "0", false, false, true},
      {"<12>", "4", false, false, true},
      {"", "0", true, false, false},
      {"", " 4\r", false, true, false},
      {"", "007\r\n064\r\n0\r\n", true, false, false},
      {"", "040", false, false, false},
      {"", "S0:10 S4:4", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.prefix) + " " + std::string(c.line));
    local_.ReplyPrefix = c.prefix;
    // The flag is reset before each case so that a case expecting false is not polluted by an
    // earlier bare answer.
    local_.PlainAnswerSeen = false;
    // With a prefix, an answer counts only after that prefix. A bare or foreign-prefixed OK,
    // ERROR, 0 or 4 is refused but sets PlainAnswerSeen. Without a prefix, any OK counts, and a
    // numbered result counts only when it stands on a line of its own, so 040 matches neither.
    EXPECT_EQ(local_.WaitForOK(c.line), c.ok);
    EXPECT_EQ(local_.WaitForError(c.line), c.error);
    EXPECT_EQ(local_.PlainAnswerSeen, c.plainSeen);
  }
}

TEST(ProtocolTimings, ScalingShortensTheWaitsForSilenceOnly) {
  const ProtocolTimings production = ProtocolTimings::Production();
  const ProtocolTimings scaled = production.Scaled(8);
  // The scaled copy is checked for channel 1, the radio; only the first-line wait of channel 7 is
  // read from the production timings.
  const ChannelTimings& radio = scaled.For(1);
  EXPECT_EQ(radio.firstLine, milliseconds(562));
  EXPECT_EQ(radio.portReadConstant, milliseconds(500));
  EXPECT_EQ(radio.echoTimeout, milliseconds(500));
  EXPECT_EQ(radio.replyGap, milliseconds(200));
  EXPECT_EQ(radio.writeConstant, milliseconds(100));
  EXPECT_EQ(scaled.routingClearWait, milliseconds(500));
  EXPECT_EQ(scaled.echoGap, milliseconds(10));
  EXPECT_EQ(scaled.retriesWindowAfter, milliseconds(625));
  EXPECT_EQ(scaled.answerWireTimes, 2.0);
  EXPECT_EQ(production.For(7).firstLine, milliseconds(4500));  // another channel: the cable's
}

}  // namespace
}  // namespace model
