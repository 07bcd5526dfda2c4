// Protected mode, passwords, serial number and hardware revision against the fake modem: the
// password dialogs, the typed password whether the unit shows it or not, the calibration probe,
// the values sent only at the unit's prompt, and logs that show no key byte and no password.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "model/link/line_monitor.h"
#include "temp_dir.h"
#include "unit_on_fake_modem.h"

namespace modeltest {
namespace {

using testsupport::FakeUnit;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using Lines = std::vector<std::string>;

class Passwords : public UnitOnFakeModem {
 protected:
  Passwords() { useLocal(); }
};

// A refused password is an answer, not a failure: the access is not granted, PasswordRefused
// says why, and the unit is not marked out of step. A unit that falls silent fails the operation
// with PasswordRefused clear.
TEST_F(Passwords, AdvancedAccess) {
  const struct {
    std::string_view name;
    bool cancelled;
    std::string_view typed;
    FakeUnit::TypedEcho echo;
    bool silent;  // the unit says nothing after "AT#R"
    bool ok, access, refused;
    Lines lines;
  } cases[] = {
      {"unit_does_not_show_the_password", false, "advanced", FakeUnit::TypedEcho::None, false,
       true, true, false, {"\r", "ATI4\r", "\r", "ATI\r", "AT#R\r", "advanced\r", "AT#C0\r"}},
      {"unit_shows_the_password", false, "advanced", FakeUnit::TypedEcho::Plain, false, true, true,
       false, {"\r", "ATI4\r", "\r", "ATI\r", "AT#R\r", "advanced\r", "AT#C0\r"}},
      {"unit_masks_the_password", false, "advanced", FakeUnit::TypedEcho::Masked, false, true,
       true, false, {"\r", "ATI4\r", "\r", "ATI\r", "AT#R\r", "advanced\r", "AT#C0\r"}},
      {"wrong_password", false, "advance", FakeUnit::TypedEcho::None, false, true, false, true,
       {"\r", "ATI4\r", "\r", "ATI\r", "AT#R\r", "advance\r"}},
      {"wrong_password_shown", false, "advance", FakeUnit::TypedEcho::Masked, false, true, false,
       true, {"\r", "ATI4\r", "\r", "ATI\r", "AT#R\r", "advance\r"}},
      {"silent_unit", false, "advanced", FakeUnit::TypedEcho::None, true, false, false, false,
       {"\r", "ATI4\r", "\r", "ATI\r", "AT#R\r"}},
      {"cancelled", true, "typed", FakeUnit::TypedEcho::None, false, true, false, false,
       {"\r", "ATI4\r"}},
  };
  useLocal(ShortTimings());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    modem.transcript().clear();
    modem.editLocal([&](FakeUnit& unit) {
      unit.typedEcho = c.echo;
      unit.protectedMode = false;
    });
    if (c.silent) modem.answerWith("", 4);
    local.CalibrationAccess = false;
    local.PasswordRefused = !c.refused;
    local.SetChanged(false);
    local.AdvancedPassword = "before";
    host.passwordRequests.clear();
    host.passwordAnswers = {model::PasswordAnswer{c.cancelled, std::string(c.typed)}};
    EXPECT_EQ(local.AdvancedAccess(), c.ok);
    EXPECT_EQ(local.CalibrationAccess, c.access);
    EXPECT_EQ(local.PasswordRefused, c.refused);
    EXPECT_EQ(local.StatusStale, !c.ok);
    EXPECT_EQ(local.AdvancedAccessCancelled, c.cancelled);
    EXPECT_EQ(local.AdvancedPassword, c.typed);
    EXPECT_EQ(commands(), c.lines);
    ASSERT_EQ(host.passwordRequests.size(), 1u);
    EXPECT_EQ(host.passwordRequests[0].caption, "Advanced Access");
    EXPECT_EQ(host.passwordRequests[0].initialText, "before");
    EXPECT_FALSE(host.passwordRequests[0].newPassword);
    EXPECT_EQ(host.cursorDepth, 0);
  }
}

// The password is asked only of the unit the configuration belongs to.
TEST_F(Passwords, AdvancedAccessOnAnotherUnit) {
  local.StoredIdentity.SerialNumber = 99;
  local.CalibrationAccess = true;
  EXPECT_FALSE(local.AdvancedAccess());
  EXPECT_FALSE(local.CalibrationAccess);
  EXPECT_THAT(host.passwordRequests, IsEmpty());
}

TEST_F(Passwords, RemoteAccessPasswordTypedTwice) {
  host.passwordAnswers = {{false, "abcdef"}};
  EXPECT_TRUE(local.RemoteAccess());
  EXPECT_EQ(commands(), (Lines{"\r", "ATI4\r", "AT#P\r", "abcdef\r", "abcdef\r"}));
  EXPECT_EQ(modem.local().remotePassword, "abcdef");
  ASSERT_EQ(host.passwordRequests.size(), 1u);
  EXPECT_EQ(host.passwordRequests[0].caption, "Remote Access");
  EXPECT_TRUE(host.passwordRequests[0].newPassword);

  // Cancelled: nothing is sent and nothing fails.
  modem.transcript().clear();
  EXPECT_TRUE(local.RemoteAccess());
  EXPECT_EQ(modem.transcript().received(), "");
}

// A unit that takes the first entry as a command line never asks for the confirmation.
TEST_F(Passwords, RemoteAccessPasswordNotConfirmed) {
  useLocal(ShortTimings());
  modem.answerWith("Enter Password:", 2);
  host.passwordAnswers = {{false, "abcdef"}};
  local.SetChanged(false);
  EXPECT_FALSE(local.RemoteAccess());
  EXPECT_TRUE(local.StatusStale);
  EXPECT_EQ(modem.local().remotePassword, "");
}

TEST_F(Passwords, ConnectRemoteAccessReadsTheRadio) {
  local.StoredIdentity.Date = "stale";
  local.Read.Radio.TxFrequency = 0;
  EXPECT_TRUE(local.ConnectRemoteAccess());
  EXPECT_EQ(commands(), (Lines{"\r", "ATI4\r", "AT&V\r"}));
  EXPECT_EQ(local.StoredIdentity, local.LinkIdentity);
  EXPECT_DOUBLE_EQ(local.Read.Radio.TxFrequency, 460.0);
  EXPECT_FALSE(local.Link->IsOpen());

  modem.transcript().clear();
  local.StoredIdentity.SerialNumber = 99;
  EXPECT_FALSE(local.ConnectRemoteAccess());
  EXPECT_EQ(commands(), (Lines{"\r", "ATI4\r"}));
}

TEST_F(Passwords, SerialNumberAndRevision) {
  // The probe's ESC starts the transcript's next line.
  const Lines opening{"\r", "ATI\r", "AT#R\r", "advanced\r", "AT#C0\r", "\x1b\r", "ATI\r"};
  const struct {
    std::string_view name;
    bool revision;
    model::FieldEntryAnswer answer;
    FakeUnit::TypedEcho echo;
    bool ok;
    Lines lines;  // after the opening of protected mode
    std::string_view serial, hardwareRev;
    std::int64_t heldSerial;  // by the unit model afterwards, for its unit and the one on the link
  } cases[] = {
      {"serial_number_padded", false, {true, "12345", "advanced"}, FakeUnit::TypedEcho::None,
       true, {"AT#N\r", "00000012345\r"}, "00000012345", "C", 12345},
      {"serial_number_shown_as_typed", false, {true, "1000000001", "advanced"},
       FakeUnit::TypedEcho::Plain, true, {"AT#N\r", "01000000001\r"}, "01000000001", "C",
       1000000001},
      // A revision leaves the serial number the unit model holds as the case before set it.
      {"hardware_revision_as_typed", true, {true, "D2", "advanced"}, FakeUnit::TypedEcho::None,
       true, {"AT#V\r", "D2\r"}, "01234567890", "D2", 1000000001},
  };
  // The prompt comes with the echo, so the reply read waits out the echo time-out.
  useLocal(ShortTimings());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    modem.transcript().clear();
    modem.editLocal([&](FakeUnit& unit) {
      unit.identity = testsupport::UnitIdentity{};
      unit.protectedMode = false;
      unit.typedEcho = c.echo;
    });
    host.fieldRequests.clear();
    host.fieldAnswers = {c.answer};
    EXPECT_EQ(c.revision ? local.SetHardwareRevision() : local.SetSerialNumber(), c.ok);
    EXPECT_FALSE(local.EntryCancelled);
    EXPECT_EQ(local.AdvancedPassword, c.answer.password);
    Lines expected = opening;
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(commands(), expected);
    EXPECT_EQ(modem.local().identity.serialNumber, c.serial);
    EXPECT_EQ(modem.local().identity.hardwareRev, c.hardwareRev);
    EXPECT_EQ(local.StoredIdentity.SerialNumber, c.heldSerial);
    EXPECT_EQ(local.LinkIdentity.SerialNumber, c.heldSerial);
    if (!c.revision) {
      EXPECT_EQ(local.StoredIdentity.SerialText, c.serial);
    }
    ASSERT_EQ(host.fieldRequests.size(), 1u);
    const model::FieldEntryRequest& request = host.fieldRequests[0];
    EXPECT_EQ(request.caption,
              c.revision ? "Set Modem Hardware Revision" : "Set Modem Serial Number");
    EXPECT_EQ(request.label, c.revision ? "Hardware Rev" : "Serial Number");
    EXPECT_EQ(request.serialNumber, !c.revision);
  }
}

// Without protected mode (a wrong password) the value is never sent, and the refusal is told
// apart from a failed link; a cancelled entry sends nothing at all.
TEST_F(Passwords, SerialNumberNotSent) {
  const model::TUnitIdentification stored = local.StoredIdentity;
  host.fieldAnswers = {{true, "12345", "wrong"}};
  local.SetChanged(false);
  EXPECT_FALSE(local.SetSerialNumber());
  EXPECT_EQ(commands(), (Lines{"\r", "ATI\r", "AT#R\r", "wrong\r"}));
  EXPECT_FALSE(local.CalibrationAccess);
  EXPECT_TRUE(local.PasswordRefused);
  EXPECT_FALSE(local.StatusStale);

  modem.transcript().clear();
  EXPECT_FALSE(local.SetSerialNumber());
  EXPECT_TRUE(local.EntryCancelled);
  EXPECT_FALSE(local.PasswordRefused);
  EXPECT_EQ(modem.transcript().received(), "");
  EXPECT_EQ(modem.local().identity.serialNumber, "01234567890");
  EXPECT_EQ(local.StoredIdentity, stored) << "the unit model's serial number stays";
}

// The bytes a serial log shows as received, joined as they came, and then those it shows as
// written, a line each; without the records' date, time and words. A record is "date  time -
// message" and CR LF; the bytes of a message may hold line ends of their own.
std::string LoggedTraffic(const std::string& log) {
  static const std::regex kRecordStart("\r\n[^ \r\n]+  [^ \r\n]+ - ");
  constexpr char kMark = '\x01';
  constexpr std::string_view kReceived = "Data received from read thread : ";
  constexpr std::string_view kWritten = "Writing to communications port - ";
  const std::string marked =
      std::regex_replace("\r\n" + log, kRecordStart, std::string(1, kMark));
  std::string received;
  std::string written;
  std::size_t at = marked.find(kMark);
  while (at != std::string::npos) {
    const std::size_t next = marked.find(kMark, at + 1);
    std::string_view record(marked.data() + at + 1,
                            (next == std::string::npos ? marked.size() : next) - at - 1);
    if (record.ends_with("\r\n")) record.remove_suffix(2);
    if (record.starts_with(kReceived)) received += record.substr(kReceived.size());
    if (record.starts_with(kWritten)) written += std::string(record.substr(kWritten.size())) + "\n";
    at = next;
  }
  return received + "\n" + written;
}

// Neither the page's log (the link's monitor) nor the serial log shows a byte of a key or a
// password, whichever side sends it: what is written of them shows as "*" for each byte, and so
// does the unit's echo of them (the key prompt echoes each digit; this unit shows typed passwords
// as typed). Key bytes, the remote-access password, the advanced password and a dial's password.
TEST_F(Passwords, TheLogsHoldNoKeyByteAndNoPassword) {
  constexpr const char* kRemoteAccess = "Quetzal7";
  constexpr const char* kAdvanced = "advanced";
  constexpr const char* kDial = "Zebra99";
  const model::TAESKey key{173, 179, 181, 191, 193, 197, 199, 211,
                           223, 227, 229, 233, 239, 241, 251, 253};
  modem.edit([&](testsupport::RadioNetwork& network) {
    network.local().typedEcho = FakeUnit::TypedEcho::Plain;
    network.remote(kRemoteAddress)->remotePassword = kDial;
  });
  testsupport::TempDir folder;
  local.OwnLink->CommsLogFileName = (folder.path() / "serial.log").string();
  model::LineMonitor monitor;
  local.OwnLink->AttachMonitor(&monitor, 1000, false, 1000);
  // Each opening of the link starts its log file anew.
  std::string logs;
  auto run = [&](const char* step, bool ok) {
    EXPECT_TRUE(ok) << step;
    logs += folder.read("serial.log");
  };
  local.Edited.Configuration.AESKey = key;
  run("key", local.WriteAESKeyVerified());
  host.passwordAnswers = {{false, kRemoteAccess}, {false, kAdvanced}, {false, kDial}};
  run("remote access", local.RemoteAccess());
  run("advanced access", local.AdvancedAccess());
  ASSERT_TRUE(local.DialPath.SetText(kDialPath));
  run("dial", local.Connect());
  EXPECT_EQ(modem.local().settings.aesKey, key);
  EXPECT_EQ(modem.local().remotePassword, kRemoteAccess);
  EXPECT_TRUE(modem.inSession());

  std::string keyShown = "New AES Key:";
  for (int i = 0; i < 16; ++i) keyShown += "***:";
  EXPECT_THAT(monitor.lines(), Contains(keyShown));
  EXPECT_THAT(monitor.lines(), Contains("Enter Password:********"));
  EXPECT_THAT(monitor.lines(), Contains("Password : ********"));
  const std::string traffic = LoggedTraffic(logs);
  EXPECT_THAT(traffic, HasSubstr("\n*******\r\n"));  // the dial's password as written
  std::vector<std::string> secrets = {kRemoteAccess, kAdvanced, kDial};
  for (const std::uint8_t byte : key) secrets.push_back(std::to_string(byte));
  for (const std::string& secret : secrets) {
    EXPECT_THAT(monitor.text(), Not(HasSubstr(secret)));
    EXPECT_THAT(traffic, Not(HasSubstr(secret)));
  }
}

// "ERROR" in place of the unit's ":" prompt fails the command; the value is not sent.
TEST_F(Passwords, PromptCommandWithoutItsPrompt) {
  openLocal(ShortTimings());
  EXPECT_FALSE(local.PromptCommand("AT#N", "00000012345"));
  EXPECT_EQ(commands(), (Lines{"AT#N\r"}));
  EXPECT_EQ(modem.local().identity.serialNumber, "01234567890");
}

}  // namespace
}  // namespace modeltest
