// The fake modem's exchanges that take over the line: prompts, streams and dialling.

#include <gtest/gtest.h>

#include <chrono>

#include "fake_modem_test_support.h"

namespace testsupport {
namespace {

using std::chrono::milliseconds;

// Adds prompt reads to the fake and its port: a prompt has no CRLF, so readToResult() would not
// stop at it.
class FakeModemPrompts : public ::testing::Test, protected FakeModemLine {
 protected:
  // Writes a command and reads its echo and prompt (which has no line end).
  std::string prompt(std::string_view command, std::string_view promptText) {
    port.write(command);
    return port.readUntil(promptText);
  }
};

// A firmware version and a typed password, and whether protected mode should open with them.
struct ProtectedModeCase {
  std::string_view name;
  std::string_view firmware;
  std::string_view password;
  bool opens;
};

TEST_F(FakeModemPrompts, ProtectedModePasswords) {
  // The third password opens the mode on firmware 2.50 but not on 3.10, where only "advanced"
  // does.
  const ProtectedModeCase cases[] = {
      {"advanced_password", "3.10", "advanced", true},
      {"wrong_password", "3.10", "advance", false},
      {"radio_password_on_old_firmware", "2.50", "QuorvaNet", true},
      {"radio_password_on_new_firmware", "3.10", "QuorvaNet", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    modem.editLocal([&](FakeUnit& unit) {
      unit.identity.firmware = c.firmware;
      unit.protectedMode = false;
    });
    EXPECT_EQ(prompt("AT#R\r", "Password : "), "AT#R\r\nPassword : ");
    port.write(std::string(c.password) + "\r");
    // The typed password is not echoed, so the answer starts right after it with CRLF.
    EXPECT_EQ(readToResult(), c.opens ? "\r\nOK\r\n" : "\r\nERROR\r\n");
    EXPECT_EQ(modem.local().protectedMode, c.opens);
  }
}

// The typed values are not echoed; the unit's identity takes them.
TEST_F(FakeModemPrompts, SerialNumberAndRevisionInProtectedMode) {
  prompt("AT#R\r", "Password : ");
  port.write("advanced\r");
  readToResult();
  // Both prompts end in ':' and carry no CRLF, so that colon is where the read stops.
  EXPECT_EQ(prompt("AT#N\r", ":"), "AT#N\r\nSerial Number:");
  port.write("00000012345\r");
  EXPECT_EQ(readToResult(), "\r\nOK\r\n");
  EXPECT_EQ(prompt("AT#V\r", ":"), "AT#V\r\nHardware Rev:");
  port.write("D\r");
  EXPECT_EQ(readToResult(), "\r\nOK\r\n");
  EXPECT_EQ(prompt("AT#N\r", ":"), "AT#N\r\nSerial Number:");
  port.write("12a45\r");
  EXPECT_EQ(readToResult(), "\r\nERROR\r\n");
  std::string identity = exchange("ATI4\r");
  EXPECT_NE(identity.find("Serial Number: 00000012345\r\nHardware Rev: D\r\n"), std::string::npos);

  prompt("AT#R\r", "Password : ");
  port.write("\r");  // the empty password closes the mode
  EXPECT_EQ(readToResult(), "\r\nOK\r\n");
  // With the mode closed, AT#N is refused again, as outside protected mode.
  EXPECT_EQ(exchange("AT#N\r"), "AT#N\r\nERROR\r\n");
}

TEST_F(FakeModemPrompts, RemotePasswordTypedTwice) {
  EXPECT_EQ(prompt("AT#P\r", "Password:"), "AT#P\r\nEnter Password:");
  port.write("abcdef\r");
  EXPECT_EQ(port.readUntil("Password:"), "\r\nConfirm Password:");
  port.write("abcdef\r");
  EXPECT_EQ(readToResult(), "\r\nPassword Changed\r\nOK\r\n");
  EXPECT_EQ(modem.local().remotePassword, "abcdef");

  prompt("AT#P\r", "Password:");
  port.write("secret\r");
  port.readUntil("Password:");
  port.write("secreT\r");
  // The confirmation differs from the first entry only in case. That is enough to refuse it, and
  // the stored password keeps its earlier value.
  EXPECT_EQ(readToResult(), "\r\nERROR\r\n");
  EXPECT_EQ(modem.local().remotePassword, "abcdef");
}

// A unit may show what is typed at its prompts, as typed or masked; the answer follows as ever.
TEST_F(FakeModemPrompts, TypedEchoAtPrompts) {
  const struct {
    std::string_view name;
    FakeUnit::TypedEcho echo;
    std::string_view shown;
  } cases[] = {
      {"plain", FakeUnit::TypedEcho::Plain, "advanced"},
      {"masked", FakeUnit::TypedEcho::Masked, "********"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    modem.editLocal([&](FakeUnit& unit) { unit.typedEcho = c.echo; });
    prompt("AT#R\r", "Password : ");
    port.write("advanced\r");
    // Masking shows one '*' per typed character: the eight letters of "advanced" become eight
    // stars, ahead of the usual CRLF and result.
    EXPECT_EQ(readToResult(), std::string(c.shown) + "\r\nOK\r\n");
    prompt("AT#P\r", "Password:");
    port.write("advanced\r");
    EXPECT_EQ(port.readUntil("Password:"), std::string(c.shown) + "\r\nConfirm Password:");
    port.write("advanced\r");
    EXPECT_EQ(readToResult(), std::string(c.shown) + "\r\nPassword Changed\r\nOK\r\n");
  }
}

// The result after "AES Key Saved" comes on a line of its own or at the end of that line.
TEST_F(FakeModemPrompts, KeyOfSixteenGroups) {
  const struct {
    std::string_view name;
    FakeUnit::KeySavedResult layout;
    std::string_view end;
  } layouts[] = {
      {"next_line", FakeUnit::KeySavedResult::NextLine, "\r\nAES Key Saved\r\nOK\r\n"},
      {"same_line", FakeUnit::KeySavedResult::SameLine, "\r\nAES Key Saved OK\r\n"},
  };
  std::array<std::uint8_t, 16> key{};
  for (const auto& c : layouts) {
    SCOPED_TRACE(std::string(c.name));
    modem.editLocal([&](FakeUnit& unit) { unit.keySavedResult = c.layout; });
    EXPECT_EQ(prompt("AT#S\r", ":"), "AT#S\r\nNew AES Key:");
    for (int i = 0; i < 16; ++i) {
      // Keys run 0, 17, ..., 255 for next_line. For same_line each key is one higher, and 15*17+1
      // = 256 wraps to 0 in uint8_t. The two layouts therefore store different keys, and each
      // check proves its write took effect.
      key[i] = static_cast<std::uint8_t>(i * 17 + (c.layout == FakeUnit::KeySavedResult::SameLine));
      // Zero-pads to three digits: 17 becomes "1017", then "017".
      std::string group = std::to_string(1000 + key[i]).substr(1);
      port.write(group);
      // Each group of three digits is echoed with a colon, and no CR is typed between groups.
      EXPECT_EQ(port.readUntil(":"), group + ":");
    }
    EXPECT_EQ(port.readUntil("OK\r\n"), c.end);
    EXPECT_EQ(modem.local().settings.aesKey, key);
  }

  prompt("AT#S\r", ":");
  // "005" is taken and echoed with its colon, but 256 is out of range. The whole key is refused
  // and the old key stays.
  port.write("005256");
  EXPECT_EQ(readToResult(), "005:256\r\nERROR\r\n");
  EXPECT_EQ(modem.local().settings.aesKey, key);
}

// The value moves one key at a time within 0..255; CR keeps it, ESC restores the old one.
TEST_F(FakeModemPrompts, CalibrationStepInProtectedMode) {
  prompt("AT#R\r", "Password : ");
  port.write("advanced\r");
  readToResult();
  // The menu ends with the current value, 128, so reading up to it takes the whole menu.
  EXPECT_EQ(prompt("AT#C4\r", "restore  128\r\n"),
            "AT#C4\r\nCalibrating PF:\r\n,:   -1\r\n.:   +1\r\n<:   -16\r\n>:   +16\r\n"
            "<CR>:   save\r\n<ESC>:   exit and restore  128\r\n");
  // Traced from 128: '.' +1 gives 129, '>' +16 gives 145, ',' -1 gives 144, '<' -16 gives 128. '?'
  // is no key, so it shows nothing, and the last '>' gives 144.
  const std::pair<char, std::string> keys[] = {{'.', "129"}, {'>', "145"}, {',', "144"},
                                               {'<', "128"}, {'?', ""},    {'>', "144"}};
  for (const auto& [key, value] : keys) {
    SCOPED_TRACE(key);
    port.write(std::string(1, key));
    if (!value.empty()) {
      EXPECT_EQ(port.readUntil("\r\n"), value + "\r\n");
    }
  }
  port.write("\r");
  EXPECT_EQ(readToResult(), "\r\nOK\r\n");
  // CR saved the 144 shown last.
  EXPECT_EQ(modem.local().calibration[4], 144);

  EXPECT_NE(prompt("AT#C4\r", "restore  144\r\n").find("Calibrating PF:"), std::string::npos);
  // Eight presses of +16 from 144: 160 through 240, then 256 is clamped to 255 and the eighth
  // press stays at 255.
  port.write(">>>>>>>>");
  EXPECT_EQ(port.readUntil("255\r\n255\r\n"),
            "160\r\n176\r\n192\r\n208\r\n224\r\n240\r\n255\r\n255\r\n");
  // ESC drops the moves, and the stored value is back at the 144 saved before.
  port.write("\x1b");
  EXPECT_EQ(readToResult(), "\r\nOK\r\n");
  EXPECT_EQ(modem.local().calibration[4], 144);
}

TEST_F(FakeModemPrompts, SignalStrengthDefaultAsksTwice) {
  EXPECT_EQ(prompt("AT#C8\r", "(y/n)"),
            "AT#C8\r\n*** WARNING ***\r\nThis Procedure Will change Radio Signal Strength "
            "Calibration\r\nProceed? (y/n)");
  // The y/n answers are single keys without CR, and a default needs two yes answers. A 'n' at the
  // first question ends with ERROR.
  port.write("y");
  EXPECT_EQ(port.readUntil("(y/n)"), "\r\nSet Default Calibration? (y/n)");
  port.write("y");
  EXPECT_EQ(readToResult(), "\r\nOK\r\n");
  prompt("AT#C8\r", "(y/n)");
  port.write("n");
  EXPECT_EQ(readToResult(), "\r\nERROR\r\n");
}

// A stream command, the text it sends once, and the line it repeats each period.
struct StreamCase {
  std::string_view name;
  std::string_view command;
  std::string header;
  std::string line;
};

// A stream sends its header, then a line each period until a CR; then OK.
TEST_F(FakeModemPrompts, StreamsRunUntilACarriageReturn) {
  const StreamCase cases[] = {
      {"rssi", "AT&T5\r", "RSSI Test\r\nPress Enter to stop\r\nSignal Strength\r\n", "-87 dBm\r\n"},
      {"bit_error_rate", "AT#B3,12\r", "BER Test\r\n", "Bits 1000 Errors 0\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    port.write(c.command);
    std::string echo(c.command);
    // The echo of the CR that ends the command is CRLF, hence the "\n" added to the command text.
    EXPECT_EQ(port.readUntil(c.header), echo + "\n" + c.header);
    // Two periodic lines are read to show the line repeats, not just the header.
    EXPECT_EQ(port.readUntil(c.line), c.line);
    EXPECT_EQ(port.readUntil(c.line), c.line);
    port.write("\r");
    std::string end = readToResult();
    // A periodic line may already be going out when the CR arrives, so it may come before the OK.
    EXPECT_TRUE(end == "OK\r\n" || end == c.line + "OK\r\n") << end;
    // A plain AT afterwards shows the fake is back in command mode.
    EXPECT_EQ(exchange("AT\r"), "AT\r\nOK\r\n");
  }
  // AT#B without its numbers is refused.
  EXPECT_EQ(exchange("AT#B\r"), "AT#B\r\nERROR\r\n");
}

class FakeModemDial : public FakeModemPrompts {
 protected:
  void SetUp() override {
    // Remotes 3, 5, 12 and 20, and only 20 asks for a password. Address 4 and address 13 stay
    // unknown for the failing dials.
    modem.edit([](RadioNetwork& network) {
      network.addRemote(3);
      network.addRemote(5);
      network.addRemote(12);
      network.addRemote(20).remotePassword = "abcdef";
    });
  }
};

TEST_F(FakeModemDial, DialStartsASession) {
  // The result carries the last address of the route, 12, since that unit now answers.
  EXPECT_EQ(exchange("ATD3,5,12\r"), "ATD3,5,12\r\nCONNECT\r\n<12>OK\r\n");
  EXPECT_EQ(exchange("ATH\r"), "ATH\r\nOK\r\n");
  EXPECT_EQ(exchange("ATD3,12\r"), "ATD3,12\r\nCONNECT\r\n<12>OK\r\n");
  EXPECT_TRUE(modem.inSession());
  EXPECT_EQ(exchange("ATD3,12\r"), "ATD3,12\r\n<12>ERROR\r\n");  // no dial from a session
  EXPECT_EQ(exchange("ATH\r"), "ATH\r\nOK\r\n");
  // Bit 7 of the destination selects the remote's RS485 port; the unit is still 12.
  EXPECT_EQ(exchange("ATD3,140\r"), "ATD3,140\r\nCONNECT\r\n<12>OK\r\n");
  EXPECT_EQ(exchange("ATH\r"), "ATH\r\nOK\r\n");
  // Address 13 was never added, so there is no carrier and no session.
  EXPECT_EQ(exchange("ATD3,13\r"), "ATD3,13\r\nNO CARRIER\r\n");
  EXPECT_FALSE(modem.inSession());
  // Every repeater on the way must answer too.
  EXPECT_EQ(exchange("ATD3,4,12\r"), "ATD3,4,12\r\nNO CARRIER\r\n");
  EXPECT_FALSE(modem.inSession());
}

// With a remote access password the answer comes in two pieces: the line end at once, CONNECT
// and the greeting a while later.
TEST_F(FakeModemDial, DialWithRemoteAccessPassword) {
  EXPECT_EQ(prompt("ATD20\r", ":"), "ATD20\r\nPassword:");
  port.write("abcdef\r");
  // The CRLF comes at once, and CONNECT and the greeting come later, as separate reads.
  EXPECT_EQ(port.readUntil("\r\n"), "\r\n");
  EXPECT_EQ(readToResult(), "CONNECT\r\n<20>OK\r\n");
  Transcript::Clock::time_point typed{}, connected{};
  // The loop keeps the last match of each kind: the received CR of the typed password, which comes
  // after the CR of ATD20, and the last CONNECT.
  for (const auto& entry : modem.transcript().entries()) {
    bool received = entry.direction == Transcript::Direction::Received;
    if (received && entry.bytes.find('\r') != std::string::npos) typed = entry.time;
    if (!received && entry.bytes.find("CONNECT") != std::string::npos) connected = entry.time;
  }
  // The gap between the password's CR and CONNECT must be at least 300 ms.
  EXPECT_GE(connected - typed, milliseconds(300));
  EXPECT_TRUE(modem.inSession());
  exchange("ATH\r");

  prompt("ATD20\r", ":");
  // One wrong letter gives NO CARRIER and no session.
  port.write("abcdeg\r");
  EXPECT_EQ(readToResult(), "\r\nNO CARRIER\r\n");
  EXPECT_FALSE(modem.inSession());

  modem.edit([](RadioNetwork& network) {
    network.remote(20)->remoteAccessPrompt = "Please enter Password:";
  });
  // The prompt text is per remote, and the read stops at the colon whatever the text before it.
  EXPECT_EQ(prompt("ATD20\r", ":"), "ATD20\r\nPlease enter Password:");
  port.write("abcdef\r");
  EXPECT_EQ(readToResult(), "\r\nCONNECT\r\n<20>OK\r\n");
}

}  // namespace
}  // namespace testsupport
