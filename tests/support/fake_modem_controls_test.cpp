// The fake_modem executable's options and control commands, applied in this process to a fake
// modem and seen through raw exchanges.

#include "fake_modem_controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_modem_test_support.h"

namespace testsupport {
namespace {

// A fake modem, the program's end of its line, and what the controls act on.
struct ControlledLine : FakeModemLine {
  // The base FakeModemLine is built before this member, so the reference binds to a modem that
  // already exists; each ControlledLine is a separate modem with its own target.
  ControlTarget target{modem};
};

// Test bodies reach target, modem and exchange() directly through the ControlledLine base, with
// one fresh modem for each test.
class FakeModemControls : public ::testing::Test, protected ControlledLine {};

// The commands run in order through runControlLine before command is written to the line; reply is
// the whole raw answer, echo included, up to the result.
struct ControlCase {
  std::string_view name;
  std::vector<std::string_view> commands;
  std::string_view command;  // then sent on the line
  std::string_view reply;
};

// In set_writes_and_saves, ATZ comes before the query, yet the answer is still 009; this is the
// case that shows "set" saved the value and did not only write it.
TEST(FakeModemControlCommands, ChangeTheModemBetweenExchanges) {
  const ControlCase cases[] = {
      {"set_writes_and_saves", {"set S7=9 &M1"}, "ATZ S7?\r", "ATZ S7?\r\n009\r\nOK\r\n"},
      {"status_registers", {"status S31=5 S9=40 S36=255"}, "ATS31?S9?S36?\r",
       "ATS31?S9?S36?\r\n005\r\n040\r\n255\r\nOK\r\n"},
      {"identity", {"firmware 2.50", "serial EMPTY", "hardware-rev 4", "board Q110W V2.00"},
       "ATI4\r",
       "ATI4\r\nKARVO K762R-M V2.50\r\nDate: 2011-03-14\r\nSerial Number: EMPTY\r\n"
       "Hardware Rev: 4\r\nRadio Firmware: Q110W V2.00\r\nOK\r\n"},
      {"remote_unit_settings",
       {"remote 12", "remote-set 12 S7=3", "remote-status 12 S31=7", "remote-serial 12 777",
        "session 12"},
       "ATS7?S31?I4\r",
       "ATS7?S31?I4\r\n003\r\n007\r\nKARVO K762R-M V3.10\r\nDate: 2011-03-14\r\n"
       "Serial Number: 777\r\nHardware Rev: C\r\nRadio Firmware: Q310W V1.07\r\n<12>OK\r\n"},
      {"session_ends", {"remote 12", "session 12", "end-session"}, "ATS7?\r",
       "ATS7?\r\n005\r\nOK\r\n"},
      {"link_drops", {"remote 12", "session 12", "drop-link 0"}, "ATS7?\r",
       "ATS7?\r\n005\r\nOK\r\n"},
      {"link_needs_matching_settings", {"remote 12", "remote-set 12 #E2", "link-match"},
       "ATD12\r", "ATD12\r\nNO CARRIER\r\n"},
      {"scripted_answer", {"answer 0:S7:x\\r\\nOK\\r\\n"}, "ATS7?\r", "ATS7?\r\nS7:x\r\nOK\r\n"},
      {"chatter_then_off", {"chatter 0:AT&V", "chatter-off"}, "ATS7?\r",
       "ATS7?\r\n005\r\nOK\r\n"},
      {"chatter_after_another_command", {"chatter 50:AT&V"}, "ATS7?\r",
       "ATS7?\r\n005\r\nOK\r\n"},
      {"switch_on_and_off", {"hayes-framing", "hayes-framing off"}, "AT\r", "AT\r\nOK\r\n"},
      {"switch_on", {"hayes-framing on"}, "AT\r", "AT\r\r\nOK\r\n"},
      {"slow_path_later_on", {"deliver-late 200:1"}, "AT\r", "AT\r\nOK\r\n"},
      {"jitter", {"jitter 20:7"}, "AT\r", "AT\r\nOK\r\n"},
      // A unit with neither echo nor result: a set command shows nothing, a query its value
      // alone, and Q0 is in force for its own result.
      {"unit_without_echo_or_result", {"set E0 Q1"}, "ATS7=9\rATS7?\rATQ0\r", "009\r\nOK\r\n"},
      {"remote_unit_without_echo_or_result",
       {"remote 12", "remote-set 12 E0 Q1", "set E0", "session 12"}, "ATS7=9\rATS7?\rATQ0\r",
       "009\r\n<12>OK\r\n"},
  };
  // Each case builds its own line below, so settings, remote units or sessions from one case never
  // reach the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ControlledLine line;
    for (auto command : c.commands) {
      // ASSERT_EQ returns from the whole test, so one refused command skips every later case; the
      // streamed command names which line was refused.
      ASSERT_EQ(runControlLine(line.target, command), "ok") << command;
    }
    // exchange() reads only up to the first result, so the reply must end at the result the case
    // expects.
    EXPECT_EQ(line.exchange(c.command), c.reply);
  }
}

// The link's controls: pieces of at most the size asked, and answers late after their echo for as
// many lines as asked.
TEST_F(FakeModemControls, LinkControlsShapeWhatArrives) {
  // "2:1" gives pieces of at most one byte, as the loop below checks on every piece the fake sent.
  ASSERT_EQ(runControlLine(target, "pieces 2:1"), "ok");
  EXPECT_EQ(exchange("ATI\r"), "ATI\r\nKARVO K762R-M V3.10\r\nOK\r\n");
  for (const auto& piece : sentEntries()) EXPECT_EQ(piece.bytes.size(), 1u) << piece.bytes;
  // "pieces 0" switches piece sizes off again, so the late-answer check that follows reads whole
  // replies.
  ASSERT_EQ(runControlLine(target, "pieces 0"), "ok");

  // The answer to ATS7? is held back 60 s past its echo, so the exchange's first result is AT's
  // own OK; ATS7?'s 005 is never part of this reply.
  ASSERT_EQ(runControlLine(target, "late-after-echo 60000:1"), "ok");
  EXPECT_EQ(exchange("ATS7?\rAT\r"), "ATS7?\r\nAT\r\nOK\r\n");
}

// A unit's settings layout, here a remote unit's: AT&V lists its items in lines of the width.
TEST(FakeModemControlCommands, SettingsLayoutOfAUnit) {
  ControlledLine line;
  // The remote unit must exist before its layout can be set, and the session makes the unit answer
  // AT&V with the <12> prefix.
  for (auto command : {"remote 12", "remote-settings-layout 12 width:40", "session 12"}) {
    ASSERT_EQ(runControlLine(line.target, command), "ok") << command;
  }
  std::string answer = line.exchange("AT&V\r");
  // The first line is exactly 40 characters, so with width 40 it ends with no trailing blank.
  EXPECT_TRUE(answer.starts_with("AT&V\r\nE1 Q0 V1 X0 B2 C7 R5 &A0 &B0 &C1 &D0 &E0\r\n")) << answer;
  EXPECT_TRUE(answer.ends_with("\r\n<12>OK\r\n")) << answer;
  // Drops the 6-byte echo "AT&V\r\n" at the front and the 8-byte "<12>OK\r\n" at the end, leaving
  // only the listed lines.
  answer = answer.substr(6, answer.size() - 6 - 8);
  // Each line takes 40 characters plus CRLF, 42 bytes in all; for example the second line's CRLF
  // must sit at offsets 82 and 83.
  for (std::size_t at = 0; at < answer.size(); at += 42) {
    EXPECT_EQ(answer.substr(at + 40, 2), "\r\n") << "a line of 40 characters at " << at;
  }
  // S36 comes last in the list, so finding it shows the width did not cut items off.
  EXPECT_NE(answer.find("S36:0"), std::string::npos);
}

// The spellings a unit may use where the grammar leaves it open, each set by its control: what
// the answer holds, and what it no longer holds.
TEST(FakeModemControlCommands, DialectsOfAUnit) {
  // holds are parts that must appear in the answer; lacks are parts that the dialect replaces and
  // that must be gone.
  const struct {
    std::string_view name;
    std::vector<std::string_view> commands;
    std::string_view command;
    std::vector<std::string_view> holds, lacks;
  } cases[] = {
      {"registers_with_leading_zeros",
       {"zero-registers"},
       "AT&V\r",
       {"\r\nS00:001 S01:050 S02:043 ", " S36:000\r\nOK\r\n"},
       {"S0:1 "}},
      {"values_in_three_digits",
       {"padded-values"},
       "AT&V\r",
       {"\r\nE1 Q0 V1 X000 B002 C007 R005\r\n", " &U001\r\n", "\\C6 \\K000 \\N1 ", "\\T060"},
       {"S0:001"}},
      {"items_left_out", {"leave-out \\K #O S7"}, "AT&V\r", {"\\C6 \\N1 \\P0", " S8:0"},
       {"\\K", "#O", "S7:"}},
      {"items_of_its_own", {"extra-items &Q1 Zork"}, "AT&V\r", {"\r\n&Q1 Zork\r\nOK\r\n"}, {}},
      {"items_apart_by_a_cr", {"cr-between-items"}, "AT&V\r",
       {"AT&V\r\nE1\rQ0\rV1\rX0\rB2\rC7\rR5\r\n"}, {"E1 Q0"}},
      {"routing_header",
       {"routing-header Routing Table", "set &P3=5:3,12"},
       "AT&P?\r",
       {"AT&P?\r\nRouting Table\r\n&P3=5:3,12\r\nOK\r\n"},
       {}},
      {"empty_date_line", {"date"}, "ATI4\r", {"V3.10\r\n\r\nSerial Number: "}, {"Date"}},
      {"remote_unit", {"remote 12", "remote-zero-registers 12", "session 12"}, "AT&V\r",
       {" S36:000\r\n<12>OK\r\n"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ControlledLine line;
    for (auto command : c.commands) {
      ASSERT_EQ(runControlLine(line.target, command), "ok") << command;
    }
    const std::string answer = line.exchange(c.command);
    // Only substrings are checked, so each case pins just the spellings its control changes.
    for (auto part : c.holds) EXPECT_NE(answer.find(part), std::string::npos) << part << answer;
    for (auto part : c.lacks) EXPECT_EQ(answer.find(part), std::string::npos) << part << answer;
  }
}

// answer is the full text runControlLine returns, "error: " prefix included.
struct RefusalCase {
  std::string_view name;
  std::string_view command;
  std::string_view answer;
};

// A refused command answers why and changes nothing.
TEST_F(FakeModemControls, RefusedCommandsSayWhy) {
  // A remote unit 12 must exist so that the refusals for unit 13, for a second unit 12 and for
  // address 40 each name the right cause.
  ASSERT_EQ(runControlLine(target, "remote 12"), "ok");
  const RefusalCase cases[] = {
      {"blank_line", "  ", "error: no command"},
      {"unknown", "bogus 1", "error: unknown command bogus"},
      {"option_only", "com 3", "error: com is an option at start only"},
      {"not_a_number", "silence x", "error: silence: not a number: 'x'"},
      {"no_value", "reply-delay", "error: reply-delay: not a number: ''"},
      {"setting_is_no_status", "status S31=4 S7=1",
       "error: status: not status register values: 'S31=4 S7=1' (S9, S13 and S31 to S36 take 0 "
       "to 255)"},
      {"status_out_of_range", "status S31=256",
       "error: status: not status register values: 'S31=256' (S9, S13 and S31 to S36 take 0 to "
       "255)"},
      {"refused_item", "set S7=9 &M99", "error: set: the unit refuses the items 'S7=9 &M99'"},
      {"unknown_remote", "remote-set 13 S7=3", "error: remote-set: no remote unit 13"},
      {"remote_address_missing", "remote-set S7=3", "error: remote-set: not a number: 'S7=3'"},
      {"remote_twice", "remote 12", "error: remote: there is a remote unit 12 already"},
      {"session_to_nobody", "session 40", "error: session: no remote unit with address 40"},
      {"switch_value", "pacing maybe", "error: pacing: takes on or off, not 'maybe'"},
      {"action_value", "release now", "error: release takes no value"},
      {"count_without_time", "late 2", "error: late: needs N:MS, not '2'"},
      {"negative_line_count", "drop-link -1", "error: drop-link: takes a count of lines, not -1"},
      {"chatter_without_command", "chatter 500:", "error: chatter: needs MS:COMMAND, not '500:'"},
      {"chatter_without_period", "chatter AT&V", "error: chatter: needs MS:COMMAND, not 'AT&V'"},
      {"late_delivery_negative", "deliver-late -5", "error: deliver-late: needs MS[:N], not '-5'"},
      {"pieces_negative_size", "pieces 4:-1", "error: pieces: needs MS[:BYTES], not '4:-1'"},
      {"late_after_echo_negative_count", "late-after-echo 100:-1",
       "error: late-after-echo: needs MS[:N], not '100:-1'"},
      {"jitter_seed_not_a_number", "jitter 5:x", "error: jitter: not a number: 'x'"},
      {"settings_layout_unknown", "settings-layout rows:3",
       "error: settings-layout: takes by-kind, items:N or width:N, not 'rows:3'"},
      {"settings_layout_empty_lines", "settings-layout items:0",
       "error: settings-layout: needs a count of at least 1"},
  };
  // All cases share one target, so each refusal must leave nothing behind for the checks that
  // follow the loop.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(runControlLine(target, c.command), c.answer);
  }
  // After every refusal the local unit still has its defaults, there is exactly one remote unit,
  // and no session was started, not even by "session 40".
  FakeUnit local = modem.local();
  EXPECT_EQ(local.settings, UnitSettings::defaults());
  EXPECT_EQ(modem.network().remoteCount(), 1u);
  EXPECT_FALSE(modem.inSession());
}

TEST_F(FakeModemControls, OptionsSetUpTheModemInOrder) {
  // Order matters: --remote must come before --remote-set and --session for unit 12, since
  // remote-set refuses an unknown address; "S7=3 &M1" is a single argument, so it is a single
  // value.
  applyOptions(target, {"--com", "3", "--serial", "555", "--status", "S32=65", "--remote",
                        "12:secret", "--remote-set", "12", "S7=3 &M1", "--remote-firmware", "12",
                        "2.50", "--session", "12", "--unprefixed"});
  EXPECT_EQ(target.comNumber, 3);
  FakeUnit local = modem.local();
  EXPECT_EQ(local.identity.serialNumber, "555");
  EXPECT_EQ(local.settings.registers[32], 65);
  const RadioNetwork network = modem.network();
  const FakeUnit* remote = network.remote(12);
  ASSERT_NE(remote, nullptr);
  EXPECT_EQ(remote->remotePassword, "secret");
  // The remote's saved registers hold S7=3, so a remote-set both writes and saves, like set does
  // locally.
  EXPECT_EQ(remote->saved.registers[7], 3);
  EXPECT_EQ(remote->identity.firmware, "2.50");
  // 003 comes from the remote unit in session; --unprefixed drops the <12> before OK.
  EXPECT_EQ(exchange("ATS7?\r"), "ATS7?\r\n003\r\nOK\r\n");  // unprefixed, in the session
}

TEST_F(FakeModemControls, RefusedOptionsNameTheOption) {
  // Every case runs on the same fresh target with no remote unit, which is why "--remote-set 12
  // S7=3" fails on the address and not on the value.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"silence", "1"}, "unknown option silence"},
      {{"--unplug"}, "unknown option --unplug"},  // a command only
      {{"--silence"}, "--silence needs a value"},
      {{"--remote-set"}, "--remote-set needs a value"},
      {{"--remote-set", "12"}, "--remote-set needs a value"},
      {{"--remote-set", "x", "S7=3"}, "--remote-set: not a number: 'x'"},
      {{"--remote-set", "12", "S7=3"}, "--remote-set: no remote unit 12"},
      {{"--set", "&M99"}, "--set: the unit refuses the items '&M99'"},
      {{"--late", "2"}, "--late: needs N:MS, not '2'"},
  };
  for (const auto& [arguments, message] : cases) {
    SCOPED_TRACE(message);
    // A case passes only if applyOptions throws std::invalid_argument whose what() matches
    // exactly; returning normally records "taken".
    try {
      applyOptions(target, arguments);
      ADD_FAILURE() << "taken";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(e.what(), message);
    }
  }
}

// The help shows each kind of control: values, switches, unit settings, options and commands.
TEST(FakeModemControlUsage, ListsEachKindOfControl) {
  std::string usage = controlUsage();
  // The remote forms of unit settings appear in the help once, in the general form "--remote-NAME
  // ADDRESS".
  for (std::string_view listed : {"--transcript FILE", "--status ITEMS", "--remote-NAME ADDRESS",
                                  "--exit-on-eof", "unplug", "release", "end-session"}) {
    EXPECT_NE(usage.find(listed), std::string::npos) << listed;
  }
}

}  // namespace
}  // namespace testsupport
