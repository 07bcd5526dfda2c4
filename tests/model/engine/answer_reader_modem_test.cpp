// What keeps each answer the command's own, against the fake modem, and what it costs: what a unit
// still sends after a try cut short, a line not awaited or a stream is drained before the next
// command, and a silence is waited once; what waits unread is purged before each try; a result
// before the echo of a unit that echoes is no answer; a set command's answer is its result alone;
// the echo a unit was set to is the echo awaited; a reply read by silence waits for its values
// from the end of its echo.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "command_table.h"
#include "fake_unit_match.h"
#include "temp_dir.h"
#include "unit_on_fake_modem.h"
#include "wait_until.h"

namespace modeltest {
namespace {

using std::chrono::milliseconds;
using ::testing::IsEmpty;

class Answers : public UnitOnFakeModem {};

// Over a slow radio path the first try's answer comes after the try gave up (at 1500 ms, past the
// 1000 ms of silence that end a try), and the path is quick again for the next. The silence was
// waited once: the second try goes out at once, not after a drain. The answer the read takes is
// the unit's answer to the same command, whichever of the two tries it came for, and the command
// after it reads its own.
TEST_F(Answers, ATryThatMetSilenceIsSentAgainAtOnce) {
  openRemote(ShortTimings());
  ASSERT_TRUE(remote.IdentifyConnected());
  host.onShowRetries = [this](int count) {
    if (count == 1) modem.deliverLate(milliseconds(0));
  };
  modem.deliverLate(milliseconds(1500));
  modem.transcript().clear();
  ASSERT_TRUE(remote.ReadConfiguration());
  const std::vector<testsupport::Transcript::Line> lines = modem.transcript().commands();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "AT&V\r");
  EXPECT_EQ(lines[1].text, "AT&V\r");
  EXPECT_LT(lines[1].time - lines[0].time, milliseconds(1400));
  EXPECT_EQ(modem.transcript().count("AT&V\r"), 2);
  EXPECT_THAT(Differences(remote.Read, *modem.network().remote(kRemoteAddress)), IsEmpty());
}

// The answer to a line not awaited, to the lines sent to a unit with Quiet Response on, and the
// end of a stream come a moment after the command that made them (here every byte 100 ms late,
// or the answer 300 ms late): the next command waits for the line to fall quiet, and is answered
// at its first try.
TEST_F(Answers, WhatAnUnawaitedLineOrAStreamLeavesIsDrainedBeforeTheNextCommand) {
  const struct {
    std::string_view name;
    bool radio;
    std::function<void()> leave;
    std::string_view next;  // the command that follows, answered at its first try
  } cases[] = {
      {"last_group_of_a_write_over_the_radio", true,
       [this] {
         modem.setReplyDelay(milliseconds(300));
         EXPECT_TRUE(remote.SendRemoteSettings("ATS7=6 &W\r", 0, false));
         EXPECT_TRUE(modem.waitUntilHandled());
         modem.setReplyDelay(milliseconds(0));
       },
       "ATI4\r"},
      {"lines_to_a_unit_with_quiet_response_on", false,
       [this] {
         modem.deliverLate(milliseconds(100));
         EXPECT_TRUE(local.SendUnanswered("ATQ1\r"));
         EXPECT_TRUE(local.SendUnanswered("ATS7=6\r"));
         EXPECT_TRUE(local.SendUnanswered("ATQ0\r"));
       },
       "ATI4\r"},
      {"end_of_a_stream", false,
       [this] {
         modem.deliverLate(milliseconds(100));
         host.finishStreamAt("-87 dBm");
         EXPECT_TRUE(local.RSSI());
       },
       "ATI4\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    model::TK762Runit& unit = c.radio ? remote : local;
    modem.endSession();
    if (c.radio) {
      ASSERT_NO_FATAL_FAILURE(openRemote(ShortTimings()));
    } else {
      ASSERT_NO_FATAL_FAILURE(openLocal(ShortTimings()));
    }
    ASSERT_TRUE(unit.IdentifyConnected());
    c.leave();
    modem.transcript().clear();
    EXPECT_TRUE(unit.IdentifyConnected());
    EXPECT_EQ(modem.transcript().count(std::string(c.next)), 1);
    modem.deliverLate(milliseconds(0));
    drain(unit);
    unit.Link->Close();
  }
  EXPECT_EQ(modem.network().remote(kRemoteAddress)->saved.registers[7], 6);
  EXPECT_EQ(modem.local().settings.registers[7], 6);
}

// An answer that came whole and more after its result (a unit that said "OK" twice) leaves the
// rest unread: it is purged before the next command's try, never read as its answer.
TEST_F(Answers, WhatWaitsUnreadIsPurgedBeforeATry) {
  openLocal(ShortTimings());
  ASSERT_TRUE(local.IdentifyConnected());
  modem.answerWith("OK\r\nOK\r\n");
  ASSERT_TRUE(local.SendAndExpectOK("ATS7=8\r"));
  ASSERT_NO_FATAL_FAILURE(waitForUnreadAnswer("OK\r\n"));
  EXPECT_TRUE(local.SendAndExpectOK("ATS7=9\r"));
  EXPECT_EQ(modem.local().settings.registers[7], 9);
  EXPECT_EQ(modem.transcript().count("ATS7=9\r"), 1);
}

// The answer to the command before comes late, after the next command went out (the drain gave
// up after 200 ms of quiet, the answer comes at 1500 ms). A command the unit refuses ("AT&Q0") is
// never taken for answered by it: not by a lone "OK" before its echo, not by another command's
// lines that end in "OK", as a set command's answer is its result alone.
TEST_F(Answers, ALateAnswerIsNotTheAnswerOfTheCommandAfter) {
  modem.editLocal([](testsupport::FakeUnit& unit) { unit.settings.routing[3] = {5, -1, {3, 12}}; });
  const struct {
    std::string_view name;
    std::function<bool(model::TK762Runit&)> before;
  } cases[] = {
      {"a_result_before_the_echo", [](auto& unit) { return unit.SendAndExpectOK("ATS7=9\r"); }},
      {"lines_and_a_result_where_the_result_alone_is_due",
       [](auto& unit) {
         std::string reply;
         return unit.QueryLines("AT&P?\r", reply, model::AnswerShape::Routing);
       }},
  };
  openLocal(ShortTimings());
  ASSERT_TRUE(local.IdentifyConnected());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    modem.setReplyDelay(milliseconds(1500));
    EXPECT_FALSE(c.before(local));
    modem.setReplyDelay(milliseconds(0));
    EXPECT_FALSE(local.SendAndExpectOK("AT&Q0\r"));
    drain(local);
  }
}

// The items that set the unit's echo set the echo the engine awaits: after "E1" the echo of a
// line that is not sent until it came back (the last group of a write over the radio) must come
// back unaltered; after "E0" no echo is awaited and the line goes out.
TEST_F(Answers, TheEchoAUnitIsSetToIsTheEchoAwaited) {
  const struct {
    std::string_view name, unitEcho, setEcho;
    bool garbled, sent;
  } cases[] = {
      {"echo_turned_on", "E0", "ATE1\r", true, false},
      {"echo_turned_off", "E1", "ATE0\r", false, true},
  };
  openLocal(ShortTimings());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    modem.editLocal([&c](testsupport::FakeUnit& unit) {
      ASSERT_TRUE(testsupport::applyItems(unit, c.unitEcho));
      unit.settings.registers[7] = 5;
    });
    ASSERT_TRUE(local.IdentifyConnected());
    ASSERT_TRUE(local.SendAndExpectOK(std::string(c.setEcho)));
    if (c.garbled) modem.garbleNextEchoes(1);
    EXPECT_EQ(local.SendCommandEchoed("ATS7=7", "\r"), c.sent);
    if (c.sent) {
      EXPECT_TRUE(
          testsupport::WaitUntil([this] { return modem.local().settings.registers[7] == 7; }));
    } else {
      EXPECT_TRUE(modem.transcript().received().ends_with("ATS7=7")) << "no CR after it";
      EXPECT_TRUE(local.Link->Write("\r"));  // ends the line the unit holds
    }
    drain(local);
  }
}

// The echo a unit stores comes back with a reset, and its factory echo with "AT&F": a unit heard
// with its echo off before is awaited to echo again, and a line whose echo comes back altered is
// not sent on. Over the radio the echo is the local unit's, which a remote unit's "E0" leaves on.
TEST_F(Answers, TheEchoAwaitedAfterAResetOrARemoteUnitsEchoOff) {
  const struct {
    std::string_view name;
    bool radio;
    std::string_view line;  // sent once the unit has answered with its echo off, or over the radio
  } cases[] = {
      {"reset", false, "ATZ\r"},
      {"factory_settings", false, "AT&F\r"},
      {"remote_units_echo_off", true, "ATE0\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    model::TK762Runit& unit = c.radio ? remote : local;
    modem.edit([](testsupport::RadioNetwork& network) {
      network.endSession();
      network.local() = testsupport::FakeUnit();
      network.local().settings.set("E", 0);  // off in force, on as stored
    });
    if (c.radio) {
      modem.editLocal([](testsupport::FakeUnit& fake) { fake.settings.set("E", 1); });
      ASSERT_NO_FATAL_FAILURE(openRemote(ShortTimings()));
    } else {
      ASSERT_NO_FATAL_FAILURE(openLocal(ShortTimings()));
    }
    ASSERT_TRUE(unit.IdentifyConnected());
    ASSERT_TRUE(unit.SendAndCheckReply(std::string(c.line), 0));
    modem.garbleNextEchoes(1);
    EXPECT_FALSE(unit.SendCommandEchoed("ATS7=7", "\r")) << "the echo is awaited and compared";
    EXPECT_TRUE(unit.Link->Write("\r"));  // ends the line the unit holds
    drain(unit);
    unit.Link->Close();
  }
}

// A slow unit is not a quiet one. On the cable its answer comes a moment after the try gave up
// (1025 ms after the echo, past the 1000 ms of silence): the line is listened to once more and the
// answer read. Over the radio a path loses the first answer: the command is tried again as it is.
// Neither asks the unit for results. A unit that sends nothing at all to the first command (its
// echo and answer 1250 ms late) is asked for results, but echoes "ATQ0": none of them is said in
// the log to be quiet.
TEST_F(Answers, ASlowUnitIsNotTakenForAQuietOne) {
  testsupport::TempDir logs;
  const struct {
    std::string_view name;
    bool radio;
    std::function<void()> slow;
    int resultsAskedFor;
  } cases[] = {
      {"answer_late_on_the_cable", false, [this] { modem.setReplyDelay(milliseconds(1025)); }, 0},
      {"answer_lost_over_the_radio", true,
       [this] { modem.answerLateAfterEcho(std::chrono::seconds(60), 1); }, 0},
      {"echo_and_answer_late_on_the_cable", false,
       [this] { modem.answerLate(1, milliseconds(1250)); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    model::TK762Runit& unit = c.radio ? remote : local;
    modem.endSession();
    const std::filesystem::path log = logs.path() / (std::string(c.name) + ".log");
    unit.OwnLink->CommsLogFileName = log.string();
    unit.RadioLink->CommsLogFileName = log.string();
    if (c.radio) {
      ASSERT_NO_FATAL_FAILURE(openRemote(ShortTimings()));
    } else {
      ASSERT_NO_FATAL_FAILURE(openLocal(ShortTimings()));
    }
    modem.transcript().clear();
    c.slow();
    EXPECT_TRUE(unit.IdentifyConnected());
    EXPECT_EQ(modem.transcript().count("ATQ0\r"), c.resultsAskedFor);
    modem.setReplyDelay(milliseconds(0));
    unit.Link->Close();
    EXPECT_EQ(logs.read(log).find("Quiet Response"), std::string::npos);
  }
}

// The last group of a remote write is not awaited: the hang-up after it waits for the group's
// answer, and goes out as soon as it came; from a unit that answers nothing, after one round trip
// (the echo's wait, 1000 ms here).
TEST_F(Answers, AHangUpAfterARemoteWriteWaitsForTheWritesAnswerOnly) {
  const struct {
    std::string_view name;
    bool answered;
    milliseconds atLeast, below;  // from the group's CR to the hang-up
  } cases[] = {
      {"answered_at_once", true, milliseconds(0), milliseconds(500)},
      {"never_answered", false, milliseconds(950), milliseconds(1700)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    ASSERT_NO_FATAL_FAILURE(openRemote(ShortTimings()));
    ASSERT_TRUE(remote.IdentifyConnected());
    if (!c.answered) modem.answerWith("");
    modem.transcript().clear();
    ASSERT_TRUE(remote.SendRemoteSettings("ATS7=6 &W\r", 0, false));
    remote.HangUp();
    const std::vector<testsupport::Transcript::Line> lines = modem.transcript().commands();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].text, "ATH\r");
    const auto gap = std::chrono::duration_cast<milliseconds>(lines[1].time - lines[0].time);
    EXPECT_GE(gap, c.atLeast);
    EXPECT_LT(gap, c.below);
    drain(remote);
    remote.Link->Close();
    modem.startSession(kRemoteAddress);
  }
}

// A unit with Quiet Response on clearing its routing table hears nothing until it is done (800 ms
// here): the line after the clearing one waits the clearing line's longer wait (1000 ms), so that
// "&W" is heard and the unit stores what was written.
TEST_F(Answers, AnUnawaitedLineThatClearsTheRoutingTableWaitsItsLongerWait) {
  modem.editLocal([](testsupport::FakeUnit& unit) { unit.settings.routing[3] = {5, -1, {3, 12}}; });
  openLocal(ShortTimings());
  ASSERT_TRUE(local.IdentifyConnected());
  modem.setRoutingClearDelay(milliseconds(800));
  for (const char* line : {"ATQ1\r", "ATS30=5 &P=\r", "AT&W\r", "ATQ0\r"})
    EXPECT_TRUE(local.SendUnanswered(line)) << line;
  ASSERT_TRUE(modem.waitUntilHandled());
  const testsupport::FakeUnit unit = modem.local();
  EXPECT_EQ(unit.saved.registers[30], 5);
  EXPECT_EQ(unit.saved.routing, unit.settings.routing) << "the cleared table is stored";
}

// Over a slow path the status query's echo comes late (600 ms) and its values as late after it
// (700 ms): the values have the echo's wait (1000 ms) from the end of the echo, and are read at
// the first try.
TEST_F(Answers, AStatusReplyHasTheEchosWaitFromTheEndOfItsEcho) {
  openRemote(ShortTimings());
  ASSERT_TRUE(remote.IdentifyConnected());
  modem.deliverLate(milliseconds(600));
  modem.setReplyDelay(milliseconds(700));
  modem.transcript().clear();
  EXPECT_TRUE(remote.ReadStatusRegisters());
  EXPECT_EQ(modem.transcript().commandLines().size(), 1u) << "read at its first try";
  EXPECT_FALSE(remote.StatusStale);
}

}  // namespace
}  // namespace modeltest
