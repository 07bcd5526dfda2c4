// The fake modem's framing, command replies and store, through raw exchanges on its pty.

#include <gtest/gtest.h>

#include <chrono>

#include "command_table.h"
#include "fake_modem_test_support.h"

namespace testsupport {
namespace {

// The full AT&V text of a default unit, before its final OK.
const std::string kDefaultSettings =
    "E1 Q0 V1 X0 B2 C7 R5\r\n"
    "&A0 &B0 &C1 &D0 &E0 &H1 &K0 &L1 &M0 &N1 &R2 &U1\r\n"
    "\\C6 \\K0 \\N1 \\P0 \\T60 #A0 #D100 #E0 #O0 #T60\r\n"
    "FT=460.0000 (450.0000-470.0000) FR=460.0000 (450.0000-470.0000)\r\n"
    "&Z0= &Z1= &Z2= &Z3=\r\n"
    "S0:1 S1:50 S2:43 S3:13 S4:10 S5:8 S6:0 S7:5 S8:0 S9:0 S10:3 S11:5 S12:0\r\n"
    "S13:1 S14:62 S15:0 S16:0 S17:0 S18:0 S19:0 S20:0 S21:0 S22:0 S23:0 S24:0 S25:0\r\n"
    "S26:10 S27:0 S28:0 S29:0 S30:5 S31:0 S32:0 S33:0 S34:0 S35:0 S36:0\r\n";

class FakeModemExchange : public ::testing::Test, protected FakeModemLine {};

// A command and the whole text expected for it: echo, answer lines and result.
struct ReplyCase {
  std::string_view name;
  std::string_view command;
  std::string expected;  // echo and answer
};

TEST_F(FakeModemExchange, RepliesOfTheDefaultUnit) {
  // A bare CR answers OK. Status registers always have three digits. A dial with no remotes gets
  // NO CARRIER. A prompt command followed by more items is refused.
  const ReplyCase cases[] = {
      {"model_check", "ATI\r", "ATI\r\nKARVO K762R-M V3.10\r\nOK\r\n"},
      {"identification", "ATI4\r",
       "ATI4\r\nKARVO K762R-M V3.10\r\nDate: 2011-03-14\r\nSerial Number: 01234567890\r\n"
       "Hardware Rev: C\r\nRadio Firmware: Q310W V1.07\r\nOK\r\n"},
      {"connection_query", "\r", "\r\nOK\r\n"},
      {"empty_write_line", "AT\r", "AT\r\nOK\r\n"},
      {"settings", "AT&V\r", "AT&V\r\n" + kDefaultSettings + "OK\r\n"},
      {"empty_routing_table", "AT&P?\r", "AT&P?\r\nOK\r\n"},
      {"status_registers_three_digits", "ATS31?S9?S32?S34?S35?S33?S36?\r",
       "ATS31?S9?S32?S34?S35?S33?S36?\r\n000\r\n000\r\n000\r\n000\r\n000\r\n000\r\n000\r\nOK\r\n"},
      {"hang_up_when_idle", "ATH\r", "ATH\r\nOK\r\n"},
      {"reset", "ATZ\r", "ATZ\r\nOK\r\n"},
      {"factory_defaults", "AT&F &W\r", "AT&F &W\r\nOK\r\n"},
      {"power_level_packed", "AT\\P2&W\r", "AT\\P2&W\r\nOK\r\n"},
      {"standby_primary", "AT#O5\r", "AT#O5\r\nOK\r\n"},
      {"unknown_item", "AT&Q0\r", "AT&Q0\r\nERROR\r\n"},
      {"unknown_identification", "ATI7\r", "ATI7\r\nERROR\r\n"},
      {"not_a_command", "HELLO\r", "HELLO\r\nERROR\r\n"},
      {"dial_to_nobody", "ATD3,12\r", "ATD3,12\r\nNO CARRIER\r\n"},
      {"calibration_outside_protected_mode", "AT#C0\r", "AT#C0\r\nERROR\r\n"},
      {"serial_number_outside_protected_mode", "AT#N\r", "AT#N\r\nERROR\r\n"},
      {"prompt_must_end_the_line", "AT#R S7=9\r", "AT#R S7=9\r\nERROR\r\n"},
      {"statistics", "AT\\S\r",
       "AT\\S\r\nCommunication Statistics\r\nSent 0\r\nReceived 0\r\nRetries 0\r\nOK\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(exchange(c.command), c.expected);
  }
}

TEST_F(FakeModemExchange, IdentityKnobs) {
  // Each identity field changed here shows up as given in the ATI4 text.
  modem.editLocal([](FakeUnit& unit) {
    unit.identity.firmware = "2.05";
    unit.identity.serialNumber = "EMPTY";
    unit.identity.hardwareRev = "2";
    unit.identity.radioBoard = "Q20V V1.00";
  });
  EXPECT_EQ(exchange("ATI4\r"),
            "ATI4\r\nKARVO K762R-M V2.05\r\nDate: 2011-03-14\r\nSerial Number: EMPTY\r\n"
            "Hardware Rev: 2\r\nRadio Firmware: Q20V V1.00\r\nOK\r\n");
}

// Below V3.0 the unit has no #D, #T or S36: AT&V leaves them out and asking for S36 is an error.
TEST_F(FakeModemExchange, OldFirmwareLeavesOutVersion3Items) {
  // 2.50 is below 3.0, so the version-3 items vanish from AT&V, and its last S line ends at S35.
  modem.editLocal([](FakeUnit& unit) { unit.identity.firmware = "2.50"; });
  std::string settings = exchange("AT&V\r");
  EXPECT_EQ(settings.find("#D"), std::string::npos);
  EXPECT_EQ(settings.find("#T"), std::string::npos);
  EXPECT_EQ(settings.find("S36"), std::string::npos);
  EXPECT_NE(settings.find("S35:0\r\nOK\r\n"), std::string::npos);
  // One unknown register makes the whole query an error, even with S31 valid: no partial answer.
  EXPECT_EQ(exchange("ATS31?S36?\r"), "ATS31?S36?\r\nERROR\r\n");
}

TEST_F(FakeModemExchange, StatusQueryAnswersInTheOrderAsked) {
  modem.editLocal([](FakeUnit& unit) {
    // Each value is padded to three digits in the answer: 7 gives "007", 64 gives "064".
    const std::pair<int, int> values[] = {{31, 7}, {9, 9}, {32, 64}, {34, 120}, {35, 121}, {33, 2}};
    for (auto [r, v] : values) unit.settings.registers[r] = v;
  });
  EXPECT_EQ(exchange("ATS31?S9?S32?S34?S35?S33?\r"),
            "ATS31?S9?S32?S34?S35?S33?\r\n007\r\n009\r\n064\r\n120\r\n121\r\n002\r\nOK\r\n");
}

// A full write of non-default settings, packed as the program packs it, read back with AT&V.
TEST_F(FakeModemExchange, WrittenSettingsReadBack) {
  // Each line must end in OK. The &W then stores the values, and the ATZ reloads them, so AT&V
  // shows what was stored.
  const std::string_view lines[] = {
      "AT &M1 &N0 &R3 &H2 \\T30 \\K4 &L2 &C2 &D3 &E1 #D90 #T20 &U9 B1 #A1 #E2 #O2\r",
      "AT&Z0=3,12 &Z1= &Z2=5 &Z3=1,2,3 C9 &B1 &K2 R6 &A3 E1 Q0 V1 X2 S0=2 S1=40 S2=42 S3=13\r",
      "ATS4=10 S5=8 S6=1 S7=9 S8=2 S10=4 S11=6 S13=1 S14=60 S15=1 S16=2 S17=3 S18=4\r",
      "ATS19=5 S20=6 S21=7 S22=1 S23=2 S24=3 S25=4 S26=11 S27=12 S28=13 S29=14 S30=6 &P=\r",
      "AT\\C6 FT=460.0063 FR=455.0125 \\P2 &P0=5:3,12 &P1=10-19:3,4,140\r",
      "AT&W\r",
      "ATZ\r",
  };
  for (std::string_view line : lines) {
    SCOPED_TRACE(line);
    std::string reply = exchange(line);
    EXPECT_TRUE(reply.ends_with("\r\nOK\r\n")) << reply;
  }
  // FT was written as 460.0063 but reads back as 460.0062. S9, S12 and S31-S36 were never written
  // and stay 0.
  EXPECT_EQ(exchange("AT&V\r"),
            "AT&V\r\n"
            "E1 Q0 V1 X2 B1 C9 R6\r\n"
            "&A3 &B1 &C2 &D3 &E1 &H2 &K2 &L2 &M1 &N0 &R3 &U9\r\n"
            "\\C6 \\K4 \\N1 \\P2 \\T30 #A1 #D90 #E2 #O2 #T20\r\n"
            "FT=460.0062 (450.0000-470.0000) FR=455.0125 (450.0000-470.0000)\r\n"
            "&Z0=3,12 &Z1= &Z2=5 &Z3=1,2,3\r\n"
            "S0:2 S1:40 S2:42 S3:13 S4:10 S5:8 S6:1 S7:9 S8:2 S9:0 S10:4 S11:6 S12:0\r\n"
            "S13:1 S14:60 S15:1 S16:2 S17:3 S18:4 S19:5 S20:6 S21:7 S22:1 S23:2 S24:3 S25:4\r\n"
            "S26:11 S27:12 S28:13 S29:14 S30:6 S31:0 S32:0 S33:0 S34:0 S35:0 S36:0\r\n"
            "OK\r\n");
  EXPECT_EQ(exchange("AT&P?\r"), "AT&P?\r\n&P0=5:3,12\r\n&P1=10-19:3,4,140\r\nOK\r\n");
}

// Settings not stored with &W are lost at ATZ, as on the unit; a refused line changes nothing.
TEST_F(FakeModemExchange, ResetRestoresWhatWasStored) {
  // S7=9 is stored with &W. The next line changes S7 and &M without storing them.
  EXPECT_EQ(exchange("ATS7=9&W\r"), "ATS7=9&W\r\nOK\r\n");
  EXPECT_EQ(exchange("ATS7=11 &M1\r"), "ATS7=11 &M1\r\nOK\r\n");
  // &U200 is refused, and the whole line with it: S7 stays 11, not 12.
  EXPECT_EQ(exchange("ATS7=12 &U200\r"), "ATS7=12 &U200\r\nERROR\r\n");
  EXPECT_EQ(modem.local().settings.registers[7], 11);
  // ATZ reloads the stored values: S7 goes back to 9, and &M, never stored, goes back to 0.
  EXPECT_EQ(exchange("ATZ\r"), "ATZ\r\nOK\r\n");
  FakeUnit unit = modem.local();
  EXPECT_EQ(unit.settings.registers[7], 9);
  EXPECT_EQ(unit.settings.get("&M"), 0);
}

// The modem reads a line byte by byte, so a command written in pieces gets the same answer.
TEST_F(FakeModemExchange, CommandSplitAtEveryByteGetsTheSameAnswer) {
  const std::string command = "ATS31?S9?\\P2&W\r";
  std::string whole = exchange(command);
  // The second copy goes out one byte per write, and its answer must match the whole-line answer.
  for (char byte : command) port.write(std::string_view(&byte, 1));
  EXPECT_EQ(readToResult(), whole);
  EXPECT_EQ(whole, "ATS31?S9?\\P2&W\r\n000\r\n000\r\nOK\r\n");
}

class FakeModemSession : public FakeModemExchange {
 protected:
  void SetUp() override {
    // The remote gets its own firmware and two changed items, so its answers can be told apart
    // from the local unit.
    modem.edit([](RadioNetwork& network) {
      FakeUnit& remote = network.addRemote(12);
      remote.identity.firmware = "3.20";
      ASSERT_TRUE(applyItems(remote, "S7=3 &M1"));
    });
    // The session starts directly, without a dial.
    modem.startSession(12);
  }
};

// In a session the remote unit answers: its own identity and store, results prefixed "<12>".
TEST_F(FakeModemSession, RemoteUnitAnswersWithPrefixedResults) {
  EXPECT_EQ(exchange("\r"), "\r\n<12>OK\r\n");
  EXPECT_EQ(exchange("ATI\r"), "ATI\r\nKARVO K762R-M V3.20\r\n<12>OK\r\n");
  std::string settings = exchange("AT&V\r");
  // The remote's &U shows 12 and its &M shows 1, not the local defaults.
  EXPECT_NE(settings.find("&M1 &N1 &R2 &U12\r\n"), std::string::npos) << settings;
  EXPECT_NE(settings.find(" S7:3 "), std::string::npos) << settings;
  EXPECT_TRUE(settings.ends_with("\r\n<12>OK\r\n"));
  EXPECT_EQ(exchange("ATS7=4 &Q1\r"), "ATS7=4 &Q1\r\n<12>ERROR\r\n");
  EXPECT_EQ(exchange("ATS7=4\r"), "ATS7=4\r\n<12>OK\r\n");
  RadioNetwork network = modem.network();
  // The change landed on the remote: the local unit's S7 keeps its default 5.
  EXPECT_EQ(network.remote(12)->settings.registers[7], 4);
  EXPECT_EQ(network.local().settings.registers[7], 5);
}

TEST_F(FakeModemSession, HangUpEndsTheSession) {
  // After the hang-up, results lose the prefix and the local identity, V3.10, answers again.
  EXPECT_EQ(exchange("ATH\r"), "ATH\r\nOK\r\n");
  EXPECT_FALSE(modem.inSession());
  EXPECT_EQ(exchange("\r"), "\r\nOK\r\n");
  EXPECT_EQ(exchange("ATI\r"), "ATI\r\nKARVO K762R-M V3.10\r\nOK\r\n");
}

TEST(FakeModemNetwork, SessionNeedsAKnownRemoteUnit) {
  RadioNetwork network;
  network.addRemote(12);
  // Address 13 was never added, so the session start throws.
  EXPECT_THROW(network.startSession(13), std::invalid_argument);
  network.startSession(12);
  EXPECT_EQ(network.sessionAddress(), 12);
  // The remote's default serial number differs from the local default 01234567890.
  EXPECT_EQ(network.answering().identity.serialNumber, "10000000012");
}

TEST(FakeModemTranscript, RecordsCommandLinesAndTries) {
  FakeModemLine line;
  // AT&V comes twice, so count() below must see 2.
  for (std::string_view command : {"\r", "ATI\r", "AT&V\r", "AT&V\r"}) line.exchange(command);
  line.port.write("AT&P");  // not a line until its CR
  const Transcript& transcript = line.modem.transcript();
  ASSERT_TRUE(transcript.waitForCommands(4));
  EXPECT_EQ(transcript.commandLines(),
            (std::vector<std::string>{"\r", "ATI\r", "AT&V\r", "AT&V\r"}));
  EXPECT_EQ(transcript.count("AT&V\r"), 2);
  // "AT&P" has no CR yet, so it is not a command line.
  EXPECT_EQ(transcript.count("AT&P?\r"), 0);
  // Only four lines exist, so a 1 ms wait for five times out and returns false.
  EXPECT_FALSE(transcript.waitForCommands(5, std::chrono::milliseconds(1)));
  // This completes "AT&P?\r" as the fifth line.
  line.port.write("?\r");
  EXPECT_TRUE(transcript.waitForCommands(5));
  // Reads its answer, so the port holds nothing when the test ends.
  line.readToResult();

  // Command times never go backwards.
  auto commands = transcript.commands();
  for (std::size_t i = 1; i < commands.size(); ++i) {
    EXPECT_LE(commands[i - 1].time, commands[i].time);
  }
  EXPECT_TRUE(transcript.sent().starts_with("\r\nOK\r\nATI\r\nKARVO"));
  // received() joins all bytes, the split command included.
  EXPECT_EQ(transcript.received(), "\rATI\rAT&V\rAT&V\rAT&P?\r");
  line.modem.transcript().clear();
  EXPECT_TRUE(line.modem.transcript().commandLines().empty());
}

}  // namespace
}  // namespace testsupport
