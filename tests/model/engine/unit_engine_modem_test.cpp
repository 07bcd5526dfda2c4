// The AT command engine against the fake modem: tries and the retries dialog, the abort button,
// input purged before each try, longer waits, and replies that cannot be trusted.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "fake_unit_match.h"
#include "read_block_bounds.h"
#include "unit_on_fake_modem.h"
#include "wait_until.h"

namespace modeltest {
namespace {

using std::chrono::milliseconds;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Clock = std::chrono::steady_clock;

// The whole read block, compared field by field where it has no comparison of its own.
void ExpectSameReadBlock(const model::TReadBlock& a, const model::TReadBlock& b) {
  EXPECT_TRUE(model::SameSettings(a.Configuration, b.Configuration));
  EXPECT_EQ(a.Configuration.SRegisters, b.Configuration.SRegisters);  // status registers too
  EXPECT_EQ(a.ResultCodes, b.ResultCodes);
  EXPECT_EQ(a.Radio, b.Radio);
  EXPECT_EQ(a.RS485, b.RS485);
  EXPECT_EQ(a.RS232, b.RS232);
}

class Tries : public UnitOnFakeModem {};

TEST_F(Tries, SixTriesOverTheRadioWithTheRetriesDialog) {
  openRemote(SilenceTimings());
  const model::TReadBlock before = remote.Read;
  modem.silenceNext(6);
  EXPECT_FALSE(remote.ReadConfiguration());
  EXPECT_EQ(modem.transcript().commandLines(), std::vector<std::string>(6, "AT&V\r"));
  EXPECT_THAT(host.retryCounts, ElementsAre(1, 2, 3, 4, 5));
  EXPECT_EQ(host.retriesShows, 1);
  EXPECT_THAT(host.events, ElementsAre("show retries", "close retries"));
  EXPECT_EQ(remote.RetryCount, 6);
  ExpectSameReadBlock(remote.Read, before);
}

// A try over the radio that met silence is sent again at once: the silence that ended it (the
// port's read time-out and the path's extra delay) is not waited again. Over one hop at a quarter
// of the program's waits, and over seven hops (1500 ms a hop after the first) at a twentieth.
TEST_F(Tries, SilentTriesOverTheRadioFollowOneAnotherAtOnce) {
  const struct {
    std::string_view name;
    model::ProtocolTimings timings;
    milliseconds extraDelay;
  } paths[] = {
      {"one_hop", ShortTimings(), milliseconds(0)},
      {"seven_hops", SilenceTimings(), milliseconds(9000 / 20)},
  };
  for (const auto& path : paths) {
    SCOPED_TRACE(std::string(path.name));
    remote.ExtraRadioDelay = path.extraDelay;
    ASSERT_NO_FATAL_FAILURE(openRemote(path.timings));
    const milliseconds silence = path.timings.For(1).portReadConstant + path.extraDelay;
    modem.transcript().clear();
    modem.silenceNext(6);
    EXPECT_FALSE(remote.ReadConfiguration());
    const std::vector<testsupport::Transcript::Line> tries = modem.transcript().commands();
    ASSERT_EQ(tries.size(), 6u);
    for (std::size_t i = 1; i < tries.size(); ++i) {
      const auto gap = std::chrono::duration_cast<milliseconds>(tries[i].time - tries[i - 1].time);
      EXPECT_GE(gap, silence * 9 / 10) << "try " << i + 1;
      EXPECT_LT(gap, silence * 3 / 2) << "try " << i + 1;
    }
    remote.Link->Close();
  }
}

// Over seven hops (a path's extra delay of 2250 ms at a quarter of the waits) an answer that comes
// 1500 ms late, past the plain time before the retries window shows (1250 ms), is no long command:
// the window's delay grows with the path's.
TEST_F(Tries, TheRetriesWindowWaitsAsMuchLongerAsThePath) {
  remote.ExtraRadioDelay = milliseconds(2250);
  openRemote(ShortTimings());
  modem.deliverLate(milliseconds(1500));
  EXPECT_TRUE(remote.IdentifyConnected());
  EXPECT_EQ(host.retriesShows, 0);
  EXPECT_THAT(host.retryCounts, IsEmpty());
}

// The user aborts while the window shows during the drain after a try the unit kept talking
// through: the command is not sent again, and nothing after it goes out (a write stops at its
// line).
TEST_F(Tries, AbortDuringTheDrainSendsNothingMore) {
  const struct {
    std::string_view name;
    std::function<bool()> run;
  } cases[] = {
      {"set_command", [this] { return remote.SendAndExpectOK("ATS7=9\r"); }},
      {"write", [this] { return remote.WriteConnected(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    ASSERT_NO_FATAL_FAILURE(openRemote(ShortTimings()));
    remote.StoredIdentity.SerialNumber = kRemoteSerial;
    ASSERT_TRUE(remote.IdentifyConnected());
    Clock::time_point shownAt{};
    host.onShowRetries = [&shownAt](int) { shownAt = Clock::now(); };
    host.onPump = [this, &shownAt] {
      if (host.retriesShown && Clock::now() - shownAt > milliseconds(300)) host.aborted = true;
    };
    modem.chatterAfter("AT", milliseconds(100));
    modem.transcript().clear();
    EXPECT_FALSE(c.run());
    EXPECT_EQ(modem.transcript().commandLines().size(), 1u);
    EXPECT_THAT(host.retryCounts, ElementsAre(1));
    host.onPump = nullptr;
    host.onShowRetries = nullptr;
    host.retryCounts.clear();
    modem.chatterOff();
    drain(remote);
    remote.Link->Close();
  }
}

// On the cable a command is tried once. A unit that sends nothing at all to the first command of
// a link may be one with neither echo nor results: it is asked once for results ("ATQ0"), and a
// unit silent to that too fails the command; the link's next command is tried once alone.
TEST_F(Tries, OneTryOnTheCable) {
  openLocal(SilenceTimings());
  modem.silenceNext(2);
  EXPECT_FALSE(local.ReadConfiguration());
  modem.silenceNext(1);
  EXPECT_FALSE(local.ReadStatusRegisters());
  EXPECT_TRUE(local.StatusStale);
  EXPECT_EQ(modem.transcript().commandLines(),
            (std::vector<std::string>{"AT&V\r", "ATQ0\r", "ATS31?S9?S32?S34?S35?S33?\r"}));
  EXPECT_THAT(host.retryCounts, Each(0)) << "no try counted as retried";
}

// The status query reads its answer by silence and is tried as often as any other command.
TEST_F(Tries, StatusQueryIsTriedSixTimesOverTheRadio) {
  openRemote(SilenceTimings());
  modem.silenceNext(6);
  EXPECT_FALSE(remote.ReadStatusRegisters());
  EXPECT_EQ(modem.transcript().count("ATS31?S9?S32?S34?S35?S33?\r"), 6);
  EXPECT_THAT(host.retryCounts, ElementsAre(1, 2, 3, 4, 5));
  EXPECT_FALSE(host.retriesShown);
}

TEST_F(Tries, AnswerAtTheThirdTry) {
  openRemote(ShortTimings());
  modem.silenceNext(2);
  ASSERT_TRUE(remote.ReadConfiguration());
  EXPECT_EQ(modem.transcript().commandLines(),
            (std::vector<std::string>{"AT&V\r", "AT&V\r", "AT&V\r", "AT&P?\r"}));
  EXPECT_THAT(host.retryCounts, ElementsAre(1, 2));
  EXPECT_THAT(host.events, ElementsAre("show retries", "close retries"));
  EXPECT_THAT(Differences(remote.Read, *modem.network().remote(kRemoteAddress)), IsEmpty());
}

TEST_F(Tries, AbortDuringARetry) {
  openRemote(SilenceTimings());
  host.abortAtCount(2);
  modem.silenceNext(6);
  EXPECT_FALSE(remote.IdentifyConnected());
  EXPECT_EQ(modem.transcript().count("ATI4\r"), 2);
  EXPECT_THAT(host.retryCounts, ElementsAre(1, 2));
  EXPECT_FALSE(host.retriesShown);
  // The next command starts with the abort flag cleared.
  modem.silenceNext(0);
  EXPECT_TRUE(remote.IdentifyConnected());
}

// A late answer to the first try waits in the input when the second try goes out: it is purged,
// never read as the second try's answer, and every later command reads its own answer.
TEST_F(Tries, LateAnswerOfATryIsPurgedBeforeTheNext) {
  openRemote(ShortTimings());
  const std::string lateAnswer = "ATI4\r\nKARVO";
  bool lateAnswerWaiting = false;
  host.onShowRetries = [&](int count) {
    if (count != 1) return;
    lateAnswerWaiting = testsupport::WaitUntil([&] {
      return modem.transcript().sent().find(lateAnswer) != std::string::npos &&
             modem.unread() >= lateAnswer.size();
    });
  };
  modem.answerLate(1, milliseconds(3000));
  ASSERT_TRUE(remote.IdentifyConnected());
  ASSERT_TRUE(lateAnswerWaiting);
  ASSERT_TRUE(remote.ReadConfiguration());
  ASSERT_TRUE(remote.ReadStatusRegisters());
  EXPECT_EQ(modem.transcript().count("ATI4\r"), 2);
  EXPECT_THAT(Differences(remote.Read, *modem.network().remote(kRemoteAddress)), IsEmpty());
  EXPECT_EQ(remote.UnknownTokenText, "");
  EXPECT_EQ(modem.unread(), 0u);
}

// An earlier command's answer that came after it gave up waits in the input when the next
// command goes out. It is taken for the answer it owed and dropped before that command's first
// try: its "OK" is never taken for the answer of a command the unit refuses, nor its echo for the
// echo of a query.
TEST_F(Tries, LateAnswerOfAnEarlierCommandIsPurgedBeforeTheFirstTry) {
  const struct {
    std::string_view name;
    std::function<bool(model::TK762Runit&)> next;
    bool ok;
    std::vector<std::string> lines;  // what the next command sends, each line tried once
  } cases[] = {
      {"refused_command_is_not_taken_for_ok",
       [](auto& unit) { return unit.SendAndExpectOK("AT&Q0\r"); }, false, {"AT&Q0\r"}},
      {"query_reads_its_own_reply", [](auto& unit) { return unit.ReadConfiguration(); }, true,
       {"AT&V\r", "AT&P?\r"}},
  };
  openLocal(ShortTimings());
  ASSERT_TRUE(local.IdentifyConnected());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    modem.answerLate(1, milliseconds(2500));
    EXPECT_FALSE(local.SendAndExpectOK("ATS7=9\r"));
    ASSERT_NO_FATAL_FAILURE(waitForUnreadAnswer("ATS7=9\r\nOK\r\n"));
    modem.transcript().clear();
    EXPECT_EQ(c.next(local), c.ok);
    EXPECT_EQ(modem.transcript().commandLines(), c.lines);
    EXPECT_EQ(modem.unread(), 0u);  // its own answer was read, none left for the command after
  }
  EXPECT_THAT(Differences(local.Read, modem.local()), IsEmpty());
}

// A line that clears the routing table waits longer for its answer, on every channel: the port's
// read time-out and the line deadlines both grow, for the whole exchange, and only for such a
// line. The unit takes past a line's wait on the channel, within the longer wait: on the cable
// past 1000 and 1125 ms, within 2000 and 2125 ms; on RS232 and RS485 past 500 and 625 ms, within
// 1500 and 1625 ms. The other line comes first and fails, its "OK" still on its way: the clearing
// line is answered by its own "OK", after the unit took its time.
TEST_F(Tries, RoutingTableClearWaitsLonger) {
  const struct {
    model::TConnectionChannel channel;
    milliseconds unitTakes;
  } channels[] = {
      {model::TConnectionChannel::ConfigPort, milliseconds(1500)},
      {model::TConnectionChannel::RS232, milliseconds(1000)},
      {model::TConnectionChannel::RS485, milliseconds(1000)},
  };
  const struct {
    std::string_view name, command;
    bool clears;
  } lines[] = {
      {"other_lines_do_not", "ATS30=5\r", false},
      {"clear_gets_the_longer_wait", "ATS30=5 &P=\r", true},
  };
  for (const auto& ch : channels) {
    openLocal(ShortTimings(), ch.channel);
    ASSERT_TRUE(local.IdentifyConnected());
    for (const auto& line : lines) {
      SCOPED_TRACE(std::string(model::ConnectionChannelText(ch.channel)) + "/" +
                   std::string(line.name));
      modem.setRoutingClearDelay(line.clears ? ch.unitTakes : milliseconds(0));
      modem.setReplyDelay(line.clears ? milliseconds(0) : ch.unitTakes);
      const Clock::time_point sent = Clock::now();
      EXPECT_EQ(local.SendAndExpectOK(std::string(line.command)), line.clears);
      if (line.clears) {
        EXPECT_GE(Clock::now() - sent, ch.unitTakes) << "answered by its own OK";
      }
    }
    modem.setReplyDelay(milliseconds(0));
    ASSERT_TRUE(modem.waitUntilHandled());
    local.Link->Close();
  }
}

// Whatever the channel, the time-outs a clearing line's longer wait put on the port are taken off
// again: afterwards the channel's stored time-outs are in force.
TEST_F(Tries, RoutingTableClearPutsTheStoredTimeOutsBack) {
  const struct {
    model::TConnectionChannel channel;
    std::uint32_t stored;
  } cases[] = {
      {model::TConnectionChannel::ConfigPort, 4000},
      {model::TConnectionChannel::RS232, 2000},
      {model::TConnectionChannel::RS485, 2000},
  };
  modem.setRoutingClearDelay(milliseconds(100));
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(model::ConnectionChannelText(c.channel)));
    openLocal(model::ProtocolTimings::Production(), c.channel);
    ASSERT_TRUE(local.SendAndExpectOK("AT&P=\r"));
    model::TCommTimeouts after;
    local.Link->GetTimeouts(after);
    EXPECT_EQ(after, (model::TCommTimeouts{20, 0, c.stored, 0, 0}));
    local.Link->Close();
  }
}

// Over several hops every answer may come ExtraRadioDelay later: the line deadlines grow with
// the port's read time-out. (The link has shown the unit's results first, so that a silence
// after the echo is no reason to listen for a quiet unit's answer.)
TEST_F(Tries, ExtraRadioDelayLengthensTheLineDeadlines) {
  remote.RetryLimitOverRadio = 0;  // one try: every try's answer would come as late
  // The answer that comes too late is the last: it would still be on its way to the next one.
  for (const int extra : {1000, 0}) {
    SCOPED_TRACE(extra);
    remote.ExtraRadioDelay = milliseconds(extra);
    openRemote(ShortTimings());
    ASSERT_TRUE(remote.IdentifyConnected());
    modem.setReplyDelay(milliseconds(1500));
    EXPECT_EQ(remote.IdentifyConnected(), extra > 0);
    modem.setReplyDelay(milliseconds(0));
    remote.Link->Close();
  }
}

// A reply over several hops whose every line comes later than the plain waits allow, but within
// the waits that ExtraRadioDelay lengthens, is read whole at its first try: over the radio only
// the waits of its lines bound it. It runs long enough for the retries window to show, which the
// read outlasts.
TEST_F(Tries, ExtraRadioDelayLengthensTheWholeReply) {
  // Waits of a twentieth: each line later than the plain port read time-out and line deadline
  // (200 and 225 ms), within the lengthened ones (700 and 725 ms), and the whole reply later than
  // the plain overall time-out.
  const model::ProtocolTimings timings = model::ProtocolTimings::Production().Scaled(20);
  modem.setLineGap(milliseconds(600));
  for (const int extra : {500, 0}) {
    SCOPED_TRACE(extra);
    remote.ExtraRadioDelay = milliseconds(extra);
    openRemote(timings);
    modem.transcript().clear();
    host.retryCounts.clear();
    EXPECT_EQ(remote.ReadConfiguration(), extra > 0);
    if (extra > 0) {
      // Each at its first try: a try cut short would be made again.
      EXPECT_EQ(modem.transcript().commandLines(), (std::vector<std::string>{"AT&V\r", "AT&P?\r"}));
      EXPECT_THAT(host.retryCounts, ::testing::Contains(0));
      EXPECT_THAT(host.retryCounts, ::testing::Each(0));
    }
    remote.Link->Close();
  }
}

// Replies a unit must not be trusted with: each fails the operation, with the message the user sees
// where it has one, and the unit's read block stays as it was.
TEST_F(Tries, RepliesThatCannotBeTrusted) {
  enum class Operation { Identify, Read, RadioAndStatus, Status };
  const std::string longLine = "E1 " + std::string(250, 'B');
  const struct {
    std::string_view name;
    Operation operation;
    std::function<void(testsupport::FakeModem&)> fault;
  } cases[] = {
      {"identification_cut_short", Operation::Identify,
       [](auto& m) {
         m.answerWith("KARVO K762R-M V3.10\r\nDate: x\r\nSerial Number: 1\r\nOK\r\n");
       }},
      {"identification_of_another_model", Operation::Identify,
       [](auto& m) {
         m.answerWith("ACME 9000 V3.10\r\nDate: x\r\nA: 1\r\nB: 2\r\nC: 3\r\nOK\r\n");
       }},
      {"identification_without_ok", Operation::Identify,
       [](auto& m) { m.answerWith("KARVO K762R-M V3.10\r\nDate: x\r\nA: 1\r\nB: 2\r\nC: 3\r\n"); }},
      {"reply_cut_short", Operation::Read, [](auto& m) { m.answerWith("E0 Q0 V1 X3 B3\r\n"); }},
      {"routing_reply_ends_in_error", Operation::Read,
       [](auto& m) { m.answerWith("&P0=5:3,12\r\nERROR\r\n", 1); }},
      {"routing_reply_cut_short", Operation::Read,
       [](auto& m) { m.answerWith("&P0=5:3,12\r\n", 1); }},
      {"radio_reply_cut_short", Operation::RadioAndStatus,
       [](auto& m) { m.answerWith("FT=1.5 (1.0-2.0) FR=1.5 B0 S31:1\r\n"); }},
      {"radio_reply_in_error", Operation::RadioAndStatus,
       [](auto& m) { m.answerWith("FT=1.5 (1.0-2.0) FR=1.5 B0 S31:1\r\nERROR\r\n"); }},
      {"garbage_without_line_ends", Operation::Read,
       [](auto& m) { m.answerWith(std::string(300, '\x07')); }},
      {"overlong_line", Operation::Read,
       [&longLine](auto& m) { m.answerWith(longLine + "\r\nOK\r\n"); }},
      {"silence", Operation::Read, [](auto& m) { m.silenceNext(1); }},
      {"garbled_echo_of_the_status_query", Operation::Status,
       [](auto& m) { m.garbleNextEchoes(1); }},
      {"status_value_not_a_number", Operation::Status,
       [](auto& m) { m.answerWith("007\r\nabc\r\n064\r\n120\r\n121\r\n002\r\n050\r\nOK\r\n"); }},
      {"status_reply_too_short", Operation::Status,
       [](auto& m) { m.answerWith("007\r\n009\r\n064\r\nOK\r\n"); }},
      {"status_reply_without_ok", Operation::Status,
       [](auto& m) { m.answerWith("007\r\n009\r\n064\r\n120\r\n121\r\n002\r\n050\r\n"); }},
      {"status_reply_in_error", Operation::Status, [](auto& m) { m.answerWith("ERROR\r\n"); }},
      // A value "0" or "4" is no result: the result is the line after the values.
      {"status_values_without_a_result", Operation::Status,
       [](auto& m) { m.answerWith("7\r\n0\r\n64\r\n"); }},
      {"status_values_ending_in_0_without_a_result", Operation::Status,
       [](auto& m) { m.answerWith("7\r\n9\r\n64\r\n120\r\n121\r\n2\r\n0\r\n"); }},
      {"status_values_then_error", Operation::Status,
       [](auto& m) { m.answerWith("007\r\n009\r\n064\r\n120\r\n121\r\n002\r\n050\r\nERROR\r\n"); }},
      // Last: its answer comes after the operation gave up.
      {"late_answer", Operation::Read, [](auto& m) { m.answerLate(1, milliseconds(2500)); }},
  };
  openLocal(ShortTimings());
  ASSERT_TRUE(local.IdentifyConnected());
  ASSERT_TRUE(local.ReadConfiguration());
  local.Read.Configuration.SRegisters[31] = 77;  // a status register the query would overwrite
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    const model::TReadBlock before = local.Read;
    const model::TUnitIdentification identity = local.LinkIdentity;
    local.Link->PurgeInput();
    c.fault(modem);
    bool ok = true;
    switch (c.operation) {
      case Operation::Identify:
        ok = local.IdentifyConnected();
        break;
      case Operation::Read:
        ok = local.ReadConfiguration();
        break;
      case Operation::RadioAndStatus:
        ok = local.ReadRadioAndStatus();
        EXPECT_EQ(local.Edited.Configuration.RadioBaud, before.Configuration.RadioBaud);
        break;
      case Operation::Status:
        ok = local.ReadStatusRegisters();
        EXPECT_TRUE(local.StatusStale);
        break;
    }
    EXPECT_FALSE(ok);
    ExpectSameReadBlock(local.Read, before);
    EXPECT_EQ(local.LinkIdentity, identity);
    drain(local);
  }
  EXPECT_TRUE(host.messages.empty());
}

// The send operations a write and the unit operations are made of, byte for byte.
TEST_F(Tries, SendOperationsOnTheWire) {
  bool ok = false;
  const struct {
    std::string_view name;
    std::function<bool()> send;
    std::string received, sent;
  } cases[] = {
      {"line_then_ok", [&] { return local.SendAndExpectOK("ATS7=9\r"); }, "ATS7=9\r",
       "ATS7=9\r\nOK\r\n"},
      {"routing_table_cleared", [&] { return local.SendAndExpectOK("AT &P= &P0=5:3,12\r"); },
       "AT &P= &P0=5:3,12\r", "AT &P= &P0=5:3,12\r\nOK\r\n"},
      {"item_by_item", [&] { return local.SendCommandList(" \\C6  FT=460.0063 &W"); },
       "AT\\C6\rATFT=460.0063\rAT&W\r", "AT\\C6\r\nOK\r\nATFT=460.0063\r\nOK\r\nAT&W\r\nOK\r\n"},
      {"reply_by_silence", [&] { return local.SendAndCheckReply("ATZ\r", 0); }, "ATZ\r",
       "ATZ\r\nOK\r\n"},
      {"digital_io_taken", [&] { return local.SendDIOCommand(5, ok) && ok; }, "AT#O5\r",
       "AT#O5\r\nOK\r\n"},
      {"digital_io_refused", [&] { return local.SendDIOCommand(9, ok) && !ok; }, "AT#O9\r",
       "AT#O9\r\nERROR\r\n"},
      {"last_group_awaited", [&] { return local.SendRemoteSettings("ATS7=8 &W\r", 0, true); },
       "ATS7=8 &W\r", "ATS7=8 &W\r\nOK\r\n"},
      // The text goes out and its echo is checked before the CR; no answer is awaited.
      {"last_group_not_awaited",
       [&] { return local.SendRemoteSettings(" ATS7=6 &W \r", 0, false); }, "ATS7=6 &W\r",
       "ATS7=6 &W"},
  };
  openLocal();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    modem.transcript().clear();
    EXPECT_TRUE(c.send());
    EXPECT_TRUE(modem.transcript().waitForCommands(1));  // a CR not awaited may still be on its way
    EXPECT_EQ(modem.transcript().received(), c.received);
    EXPECT_TRUE(modem.transcript().sent().starts_with(c.sent)) << modem.transcript().sent();
    drain(local);
  }
  EXPECT_EQ(modem.local().settings.registers[7], 6);
  EXPECT_EQ(modem.local().saved.registers[7], 6);

  // An echo that is not the text: the CR never goes out and the command fails.
  modem.transcript().clear();
  modem.garbleNextEchoes(1);
  EXPECT_FALSE(local.SendCommandEchoed("ATS7=7", "\r"));
  EXPECT_EQ(modem.transcript().received(), "ATS7=7");
}

// A first line that is not the echo of the query is the reply's first line, as a unit with echo
// off sends it, and a garbled echo is a line the grammar does not know; another command's echo
// belongs to another command's answer, and the query that read it fails. Whatever the reply held
// before is gone.
TEST_F(Tries, QueryLinesWhoseFirstLineIsNotTheEcho) {
  openLocal(ShortTimings());
  modem.editLocal([](testsupport::FakeUnit& unit) { unit.settings.routing[3] = {5, -1, {3, 12}}; });
  auto echoOff = [this] { modem.editLocal([](auto& u) { u.settings.set("E", 0); }); };
  const struct {
    std::string_view name;
    std::function<void()> fault;
    bool ok;
    std::string reply;
  } cases[] = {
      {"echo", [] {}, true, "&P3=5:3,12\r\nOK\r"},
      {"garbled_echo", [this] { modem.garbleNextEchoes(1); }, true, "@U'Q>\r\n&P3=5:3,12\r\nOK\r"},
      {"unit_without_echo", echoOff, true, "&P3=5:3,12\r\nOK\r"},
      {"another_commands_echo",
       [&] {
         echoOff();
         modem.answerWith("AT&V\r\n&P3=5:3,12\r\nOK\r\n");
       },
       false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    modem.editLocal([](auto& u) { u.settings.set("E", 1); });
    c.fault();
    std::string reply = "stale";
    EXPECT_EQ(local.QueryLines("AT&P?\r", reply, model::AnswerShape::Routing), c.ok);
    EXPECT_EQ(reply, c.reply);
    drain(local);
  }
}

// Over the radio an answer without the destination's prefix is not the destination's answer.
TEST_F(Tries, PlainAnswerOverTheRadio) {
  openRemote(SilenceTimings());
  const model::TReadBlock before = remote.Read;
  modem.setUnprefixedAnswers(true);
  EXPECT_FALSE(remote.ReadConfiguration());
  EXPECT_TRUE(remote.PlainAnswerSeen);
  ExpectSameReadBlock(remote.Read, before);
  EXPECT_EQ(modem.transcript().count("AT&V\r"), 1);  // echoed, so tried once
}

TEST_F(Tries, PortVanishesMidReply) {
  openLocal(ShortTimings());
  ASSERT_TRUE(local.IdentifyConnected());
  const model::TReadBlock before = local.Read;
  modem.vanishDuringNextReply(40);
  EXPECT_FALSE(local.ReadConfiguration());
  ExpectSameReadBlock(local.Read, before);
  EXPECT_FALSE(local.ReadStatusRegisters());
}

// A configuration with token soup after it that ends on "OK" is a reply: what is known is read,
// the rest listed, nothing leaves its bounds.
TEST_F(Tries, TokenSoupEndingOnOk) {
  openLocal();
  ASSERT_TRUE(local.IdentifyConnected());
  std::string configuration;
  for (const std::string& line : modem.local().configurationLines()) configuration += line + "\r\n";
  modem.answerWith(configuration +
                   "&U999 R0 #O9x Zork &&& \\T-5 S77:1 S3:2x FT=nan (1-2) B\r\n#E7 &Q1\r\nOK\r\n");
  ASSERT_TRUE(local.ReadConfiguration());
  EXPECT_EQ(local.UnknownTokenText, " Zork &&& \\T-5 (1-2) &Q1");
  EXPECT_EQ(local.ClampedTokenText, " &U999 R0 #O9x #E7");
  EXPECT_EQ(FieldOutOfBounds(local.Read), "");
  EXPECT_EQ(local.Read.Configuration.UnitAddress, 127);
  EXPECT_EQ(local.Read.Configuration.Encryption, 2);
}

}  // namespace
}  // namespace modeltest
