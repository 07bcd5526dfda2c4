// The fake modem's knobs: each fault a test can ask of it, seen through raw exchanges and the
// transcript's times. Durations are short; only lower bounds of times are asserted.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>

#include "fake_modem_test_support.h"
#include "wait_until.h"

namespace testsupport {
namespace {

using std::chrono::milliseconds;

class FakeModemKnobs : public ::testing::Test, protected FakeModemLine {};

TEST_F(FakeModemKnobs, SilenceIgnoresTheNextCommands) {
  modem.silenceNext(2);
  port.write("ATI\r");
  port.write("ATS7=9\r");
  EXPECT_EQ(exchange("AT\r"), "AT\r\nOK\r\n");  // nothing came before this echo
  EXPECT_EQ(modem.transcript().commandLines(),
            (std::vector<std::string>{"ATI\r", "ATS7=9\r", "AT\r"}));
  EXPECT_EQ(modem.local().settings.registers[7], 5);  // not executed
}

// The garbled echo keeps its length; the command itself is executed as sent.
TEST_F(FakeModemKnobs, GarbledEchoOfTheNextCommand) {
  modem.garbleNextEchoes(1);
  EXPECT_EQ(exchange("ATS7=9\r"), "@UR6<8\r\nOK\r\n");
  EXPECT_EQ(modem.local().settings.registers[7], 9);
  EXPECT_EQ(exchange("AT\r"), "AT\r\nOK\r\n");

  modem.garbleNextEchoes(1, 1);
  EXPECT_EQ(exchange("AT\r"), "AT\r\nOK\r\n");
  EXPECT_EQ(exchange("ATS7=8\r"), "@UR6<9\r\nOK\r\n");
  EXPECT_EQ(exchange("AT\r"), "AT\r\nOK\r\n");
}

// A late answer comes after the requester gave up and went on: the next command is answered
// first, then the held-back echo and answer arrive.
TEST_F(FakeModemKnobs, LateAnswerArrivesAfterTheNextCommand) {
  // Both commands go out in one write, so even a slow test thread cannot fall behind the
  // late answer; the delay is long enough that a busy machine does not release it early.
  modem.answerLate(1, milliseconds(1000));
  EXPECT_EQ(exchange("ATI\rAT\r"), "AT\r\nOK\r\n");
  EXPECT_EQ(readToResult(), "ATI\r\nKARVO K762R-M V3.10\r\nOK\r\n");
  auto asked = modem.transcript().commands().front().time;
  EXPECT_GE(sentTimeOf("ATI\r\nKARVO") - asked, milliseconds(1000));
}

// A slow path from a chosen command on: the commands before it are delivered on time; from it on
// every byte reaches the program late and in order, while the unit runs each command on arrival.
TEST_F(FakeModemKnobs, SlowPathFromAChosenCommandOn) {
  modem.deliverLate(milliseconds(1000), 1);
  EXPECT_EQ(exchange("AT\r"), "AT\r\nOK\r\n");
  port.write("ATS7=9\rATS7?\r");
  EXPECT_TRUE(WaitUntil([this] { return modem.local().settings.registers[7] == 9; }));
  EXPECT_EQ(modem.transcript().sent(), "AT\r\nOK\r\n") << "taken before its echo arrives";
  EXPECT_EQ(readToResult(), "ATS7=9\r\nOK\r\n");
  EXPECT_EQ(readToResult(), "ATS7?\r\n009\r\nOK\r\n");
  const auto commands = modem.transcript().commands();
  EXPECT_GE(sentTimeOf("ATS7=9") - commands[1].time, milliseconds(1000));
  EXPECT_GE(sentTimeOf("009\r\nOK") - commands[2].time, milliseconds(1000));
  EXPECT_LT(modem.transcript().sent().find("AT\r\nOK"), modem.transcript().sent().find("ATS7=9"));
}

TEST_F(FakeModemKnobs, DelayBeforeEachReplyAndGapBetweenLines) {
  modem.setReplyDelay(milliseconds(150));
  modem.setLineGap(milliseconds(80));
  EXPECT_EQ(exchange("ATI\r"), "ATI\r\nKARVO K762R-M V3.10\r\nOK\r\n");
  auto asked = modem.transcript().commands().front().time;
  auto echoed = sentTimeOf("ATI\r\n");
  auto firstLine = sentTimeOf("V3.10\r\n");
  auto result = sentTimeOf("OK\r\n");
  EXPECT_GE(firstLine - echoed, milliseconds(150));
  EXPECT_GE(result - firstLine, milliseconds(80));
  EXPECT_LT(echoed - asked, firstLine - asked);
}

// A scripted answer replaces the unit's own for one command, which is echoed but not run.
TEST_F(FakeModemKnobs, ScriptedAnswerStandsInForOneCommand) {
  modem.answerWith("S7:x\r\nno result", 1);
  EXPECT_EQ(exchange("AT\r"), "AT\r\nOK\r\n");
  port.write("ATS7=9\r");
  EXPECT_EQ(port.readUntil("result"), "ATS7=9\r\nS7:x\r\nno result");
  EXPECT_EQ(modem.local().settings.registers[7], 5);
  EXPECT_EQ(exchange("ATS7?\r"), "ATS7?\r\n005\r\nOK\r\n");
}

// A chattering command is echoed, never run or answered: its line comes each period until the
// next byte, which the unit takes as the start of its next command.
TEST_F(FakeModemKnobs, ChatterTalksOnUntilTheNextByte) {
  modem.chatterAfter("ATS7", milliseconds(30));
  port.write("ATS7=9\r");
  std::string talk = port.readUntil("\r\n");
  for (int i = 0; i < 3; ++i) talk += port.readUntil("\r\n");
  EXPECT_EQ(talk, "ATS7=9\r\nRSSI -80 dBm\r\nRSSI -80 dBm\r\nRSSI -80 dBm\r\n");
  EXPECT_GE(sentTimeOf(talk) - sentTimeOf("ATS7=9\r\n"), milliseconds(90));
  EXPECT_EQ(modem.local().settings.registers[7], 5);

  const std::string answer = "AT\r\nOK\r\n";
  const std::string line = std::string(kChatterLine) + "\r\n";
  port.write("AT\r");
  const std::string rest = port.readUntil(answer);
  ASSERT_TRUE(rest.ends_with(answer)) << rest;
  // Whole lines of talk that came before it heard, then the answer.
  const std::string talkBefore = rest.substr(0, rest.size() - answer.size());
  EXPECT_EQ(talkBefore.size() % line.size(), 0u) << talkBefore;
  for (std::size_t at = 0; at + line.size() <= talkBefore.size(); at += line.size()) {
    EXPECT_EQ(talkBefore.substr(at, line.size()), line);
  }
  modem.chatterOff();
  EXPECT_EQ(exchange("ATS7=9\r"), "ATS7=9\r\nOK\r\n");
}

// A zero period floods the line, and chatterOff() silences a chatter under way at once.
TEST_F(FakeModemKnobs, FloodUntilSilenced) {
  modem.chatterAfter("AT&V", milliseconds(0));
  port.write("AT&V\r");
  std::string flood = port.readCount(4000);
  ASSERT_EQ(flood.size(), 4000u);
  EXPECT_TRUE(flood.starts_with("AT&V\r\nRSSI -80 dBm\r\nRSSI -80 dBm\r\n"));
  EXPECT_EQ(flood.find("OK"), std::string::npos);
  modem.chatterOff();
  port.write("AT\r");
  EXPECT_TRUE(port.readUntil("AT\r\nOK\r\n").ends_with("AT\r\nOK\r\n"));
  EXPECT_TRUE(exchange("AT&V\r").starts_with("AT&V\r\nE")) << "answered again";
}

// What the fake sent waits at the program's end of the line until the program reads it.
TEST_F(FakeModemKnobs, UnreadBytesAtTheProgramsEnd) {
  EXPECT_EQ(modem.unread(), 0u);
  port.write("AT\r");
  ASSERT_TRUE(WaitUntil([&] { return modem.unread() >= 8; }));
  EXPECT_EQ(modem.unread(), 8u);
  EXPECT_EQ(readToResult(), "AT\r\nOK\r\n");
  EXPECT_EQ(modem.unread(), 0u);
}

TEST_F(FakeModemKnobs, ClearingTheRoutingTableTakesItsDelay) {
  modem.setRoutingClearDelay(milliseconds(200));
  EXPECT_EQ(exchange("ATS30=5 &P=\r"), "ATS30=5 &P=\r\nOK\r\n");
  auto asked = modem.transcript().commands().front().time;
  EXPECT_GE(sentTimeOf("&P=\r\nOK\r\n") - asked, milliseconds(200));
}

TEST_F(FakeModemKnobs, EchoQuietAndVerboseStatesAreHonoured) {
  EXPECT_EQ(exchange("ATE0\r"), "ATE0\r\nOK\r\n");
  EXPECT_EQ(exchange("ATI\r"), "KARVO K762R-M V3.10\r\nOK\r\n");
  EXPECT_EQ(exchange("ATV0\r"), "0\r\n");
  EXPECT_EQ(exchange("AT&Q0\r"), "4\r\n");
  port.write("ATQ1\r");
  port.write("ATI\r");
  // Quiet: the information line comes, no result; the last line's result shows again.
  EXPECT_EQ(exchange("ATQ0V1E1\r"), "KARVO K762R-M V3.10\r\nOK\r\n");
  EXPECT_EQ(exchange("AT\r"), "AT\r\nOK\r\n");
}

// However a unit lays out its settings, AT&V lists the same items: a line for each kind, a few
// items a line, or lines of a width filled with blanks.
TEST_F(FakeModemKnobs, SettingsLayoutsListTheSameItems) {
  auto answerLines = [this] {
    std::string answer = exchange("AT&V\r");
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = answer.find("\r\n", at)) != std::string::npos;
         at = end + 2) {
      lines.push_back(answer.substr(at, end - at));
    }
    EXPECT_EQ(lines.front(), "AT&V");
    EXPECT_EQ(lines.back(), "OK");
    return std::vector<std::string>(lines.begin() + 1, lines.end() - 1);
  };
  auto itemsOf = [](const std::vector<std::string>& lines) {
    std::string items;
    for (const std::string& line : lines) {
      for (std::size_t at = 0; at < line.size();) {
        std::size_t end = std::min(line.find(' ', at), line.size());
        if (end > at) items += line.substr(at, end - at) + " ";
        at = end + 1;
      }
    }
    return items;
  };
  using Kind = SettingsLayout::Kind;
  const std::vector<std::string> byKind = answerLines();
  ASSERT_EQ(byKind.size(), 8u);
  const struct {
    std::string_view name;
    SettingsLayout layout;
    std::size_t lines;
  } cases[] = {
      {"one_item_a_line", {Kind::ItemsPerLine, 1}, 72},
      {"four_items_a_line", {Kind::ItemsPerLine, 4}, 18},
      {"ten_items_a_line", {Kind::ItemsPerLine, 10}, 8},
      {"lines_of_199_characters", {Kind::LineWidth, 199}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    modem.editLocal([&c](FakeUnit& unit) { unit.settingsLayout = c.layout; });
    const std::vector<std::string> lines = answerLines();
    EXPECT_EQ(itemsOf(lines), itemsOf(byKind));
    EXPECT_EQ(lines.size(), c.lines);
    if (c.layout.kind == Kind::LineWidth) {
      for (const std::string& line : lines) EXPECT_EQ(line.size(), 199u);
    }
  }
  EXPECT_EQ(byKind[3], "FT=460.0000 (450.0000-470.0000) FR=460.0000 (450.0000-470.0000)");
}

TEST_F(FakeModemKnobs, HayesFramingPutsALineEndBeforeEachLine) {
  modem.setFraming(FakeModem::Framing::HayesV1);
  EXPECT_EQ(exchange("ATI\r"), "ATI\r\r\nKARVO K762R-M V3.10\r\n\r\nOK\r\n");
}

class FakeModemSessionKnobs : public FakeModemKnobs {
 protected:
  void SetUp() override {
    modem.edit([](RadioNetwork& network) { network.addRemote(12); });
    modem.startSession(12);
  }
};

TEST_F(FakeModemSessionKnobs, UnprefixedAnswers) {
  modem.setUnprefixedAnswers(true);
  EXPECT_EQ(exchange("ATS7?\r"), "ATS7?\r\n005\r\nOK\r\n");
  modem.setUnprefixedAnswers(false);
  EXPECT_EQ(exchange("ATS7?\r"), "ATS7?\r\n005\r\n<12>OK\r\n");
}

// Changing a setting the link depends on (&U, B, #E, S24, S25, the radio's frequencies and step)
// drops the session when asked: the echo comes from the local unit, the answer never comes.
TEST_F(FakeModemSessionKnobs, LinkChangeDropsTheSessionWhenAsked) {
  EXPECT_EQ(exchange("ATS7=9\r"), "ATS7=9\r\n<12>OK\r\n");
  EXPECT_EQ(exchange("ATB1\r"), "ATB1\r\n<12>OK\r\n");
  EXPECT_TRUE(modem.inSession());
  modem.setDropSessionOnLinkChange(true);
  EXPECT_EQ(exchange("ATS7=8\r"), "ATS7=8\r\n<12>OK\r\n");
  port.write("ATS24=0 S25=7 &W\r");
  EXPECT_EQ(exchange("\r"), "ATS24=0 S25=7 &W\r\n\r\nOK\r\n");
  EXPECT_FALSE(modem.inSession());
  EXPECT_EQ(modem.network().remote(12)->saved.registers[25], 7);

  modem.startSession(12);
  port.write("AT FT=460.0125 &W\r");
  EXPECT_EQ(exchange("\r"), "AT FT=460.0125 &W\r\n\r\nOK\r\n");
  EXPECT_FALSE(modem.inSession());
  EXPECT_EQ(modem.network().remote(12)->saved.txHz, 460'012'500);
}

// The link drops after as many lines of the session as asked: from then on the local unit answers
// for itself, without the prefix; a new session starts whole.
TEST_F(FakeModemSessionKnobs, TheLinkDropsAfterTheLinesAskedFor) {
  modem.dropLinkAfter(1);
  EXPECT_EQ(exchange("ATS7?\r"), "ATS7?\r\n005\r\n<12>OK\r\n");
  EXPECT_TRUE(modem.inSession());
  EXPECT_EQ(exchange("ATI4\r"),
            "ATI4\r\nKARVO K762R-M V3.10\r\nDate: 2011-03-14\r\nSerial Number: 01234567890\r\n"
            "Hardware Rev: C\r\nRadio Firmware: Q310W V1.07\r\nOK\r\n");
  EXPECT_FALSE(modem.inSession());
  EXPECT_EQ(exchange("ATD12\r"), "ATD12\r\nCONNECT\r\n<12>OK\r\n");
  EXPECT_EQ(exchange("ATS7?\r"), "ATS7?\r\n005\r\n<12>OK\r\n");

  modem.dropLinkAfter(0);
  EXPECT_EQ(exchange("ATS7?\r"), "ATS7?\r\n005\r\nOK\r\n");
}

// With matching link settings required, a remote unit that takes another encryption, radio rate
// or system address than the local unit's is out of reach: its answer is never heard, and a dial
// to it finds no carrier.
TEST_F(FakeModemSessionKnobs, LinkSettingsThatNoLongerMatchLoseTheLink) {
  modem.setLinkNeedsMatchingSettings(true);
  EXPECT_EQ(exchange("ATS7=9\r"), "ATS7=9\r\n<12>OK\r\n");
  for (const std::string change : {"AT#E2 &W", "ATB1", "ATS25=7"}) {
    SCOPED_TRACE(change);
    modem.edit([](RadioNetwork& n) {
      FakeUnit& remote = *n.remote(12);
      remote.settings = n.local().settings;
      remote.settings.set("&U", 12);
    });
    modem.startSession(12);
    port.write(change + "\r");
    EXPECT_EQ(exchange("\r"), change + "\r\n\r\nOK\r\n");
    EXPECT_FALSE(modem.inSession());
    EXPECT_EQ(exchange("ATD12\r"), "ATD12\r\nNO CARRIER\r\n");
  }
  EXPECT_EQ(modem.network().remote(12)->settings.registers[25], 7);
}

// Each byte takes its wire time at the speed the program set: 1200 baud 8N1 is 8.33 ms a byte.
TEST_F(FakeModemKnobs, PacingAtTheLineSpeed) {
  port.setSpeed(1200);
  modem.setPacing(true);
  std::string reply = exchange("ATI\r");
  ASSERT_EQ(reply, "ATI\r\nKARVO K762R-M V3.10\r\nOK\r\n");
  // Pacing keeps to the wire's schedule from the moment the command arrived: a late start is
  // made up by sending the bytes that are due at once, so the span counts from the arrival.
  auto arrived = modem.transcript().entries().front().time;
  auto span = sentEntries().back().time - arrived;
  EXPECT_GE(span, std::chrono::microseconds(8333) * (reply.size() - 2));
}

TEST_F(FakeModemKnobs, VanishesMidReply) {
  modem.vanishDuringNextReply(5);
  port.write("ATI4\r");
  std::string bytes;
  EXPECT_TRUE(port.readUntilGone(bytes));
  EXPECT_EQ(bytes, "ATI4\r\nKARVO");
  EXPECT_TRUE(modem.vanished());
}

bool lockable(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  bool locked = flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return locked;
}

TEST_F(FakeModemKnobs, HoldsThePortFromThisProcessOrAChild) {
  for (auto holder : {FakeModem::Holder::ThisProcess, FakeModem::Holder::ChildProcess}) {
    SCOPED_TRACE(holder == FakeModem::Holder::ThisProcess ? "this_process" : "child_process");
    ASSERT_TRUE(lockable(modem.slavePath()));
    modem.holdPort(holder);
    EXPECT_FALSE(lockable(modem.slavePath()));
    modem.releasePort();
    EXPECT_TRUE(lockable(modem.slavePath()));
  }
  EXPECT_EQ(exchange("AT\r"), "AT\r\nOK\r\n");  // the fake serves on, whoever holds the lock
}

}  // namespace
}  // namespace testsupport
