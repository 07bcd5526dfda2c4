// Radio connections against the fake modem's radio network: dialling along a path through
// repeaters with every answer the local unit gives (the connection, a remote-access password,
// a refusal, no carrier), paths refused before anything is sent, a session over the radio and
// hanging it up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "model/link/serial_link.h"
#include "model/routing/routing_paths.h"
#include "unit_on_fake_modem.h"

namespace modeltest {
namespace {

using testsupport::RadioNetwork;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Lines = std::vector<std::string>;

constexpr int kSecondRepeater = 5;
constexpr int kGuardedRemote = 20;  // asks for a remote-access password
constexpr const char* kRemotePassword = "abcdef";

class Dialling : public UnitOnFakeModem {
 protected:
  Dialling() {
    useLocal(ShortTimings());
    modem.edit([](RadioNetwork& network) {
      network.addRemote(kSecondRepeater);
      network.addRemote(kGuardedRemote).remotePassword = kRemotePassword;
    });
  }

  // `remote` in the session the local unit dialled, the way the system tree sets it up.
  void useSession() {
    remote.ViaUnit = &local;
    remote.ConnectionChannel = model::TConnectionChannel::OverRadio;
    remote.Timings = ShortTimings();
    remote.StoredIdentity.SerialNumber = kRemoteSerial;
  }
};

// The whole way a remote unit is configured: dialled through two repeaters with its password,
// read and written over the radio, and hung up.
TEST_F(Dialling, SessionThroughTwoRepeaters) {
  modem.edit([](RadioNetwork& network) {
    testsupport::FakeUnit& unit = *network.remote(kRemoteAddress);
    unit.remotePassword = kRemotePassword;
    unit.settings.registers[7] = 3;
    unit.saved = unit.settings;
  });
  ASSERT_TRUE(local.DialPath.SetText("3,5,12"));
  // As the session sets it for three addresses; a dial that is answered does not wait it out.
  local.ExtraRadioDelay = std::chrono::milliseconds(3000);
  host.passwordAnswers = {{false, kRemotePassword}};

  ASSERT_TRUE(local.Connect());
  EXPECT_THAT(commands(), ElementsAre("\r", "ATI\r", "ATD3,5,12\r", "abcdef\r"));
  ASSERT_EQ(host.passwordRequests.size(), 1u);
  EXPECT_EQ(host.passwordRequests[0].caption, "Remote Access");
  EXPECT_FALSE(host.passwordRequests[0].newPassword);
  EXPECT_FALSE(local.PasswordCancelled);
  EXPECT_TRUE(modem.inSession());
  EXPECT_FALSE(local.Link->IsOpen());
  EXPECT_EQ(host.cursorDepth, 0);

  useSession();
  local.Edited.Configuration.SRegisters[model::kSystemAddressRegister] = 1;
  local.Edited.Configuration.SRegisters[model::kSystemAddressRegister + 1] = 2;
  local.Edited.Configuration.Encryption = 2;
  local.Edited.Configuration.RadioBaud = 1;
  remote.CopyRemoteLinkSettings();
  EXPECT_EQ(remote.LinkUnitAddress, kRemoteAddress);
  EXPECT_EQ(remote.LinkSettings.SystemAddressHigh, 1);
  EXPECT_EQ(remote.LinkSettings.SystemAddressLow, 2);
  EXPECT_EQ(remote.LinkSettings.Encryption, 2);
  EXPECT_EQ(remote.LinkSettings.RadioBaud, 1);

  modem.transcript().clear();
  ASSERT_TRUE(remote.ReadConnected());
  EXPECT_EQ(remote.ReplyPrefix, "<12>");
  EXPECT_EQ(remote.Read.Configuration.UnitAddress, kRemoteAddress);
  EXPECT_EQ(remote.Read.Configuration.SRegisters[7], 3);

  remote.AssignReadToEdit();
  remote.SetChanged(false);
  remote.Edited.Configuration.SRegisters[7] = 9;
  ASSERT_TRUE(remote.WriteChangesVerified());
  // The last group's answer is not awaited; the hang-up below does not mistake it for its own.
  waitForUnreadAnswer("\r\n<12>OK\r\n");
  EXPECT_EQ(modem.transcript().count("ATZ\r"), 0);
  const RadioNetwork network = modem.network();
  EXPECT_EQ(network.remote(kRemoteAddress)->saved.registers[7], 9);
  EXPECT_EQ(network.local().settings.registers[7], 5);

  modem.transcript().clear();
  ASSERT_TRUE(remote.Disconnect());
  EXPECT_THAT(commands(), ElementsAre("ATH\r"));
  EXPECT_FALSE(modem.inSession());
  EXPECT_EQ(remote.Link, remote.OwnLink.get());
  EXPECT_FALSE(remote.RadioLink->IsOpen());
  EXPECT_EQ(host.cursorDepth, 0);
}

struct DialCase {
  std::string_view name;
  std::string_view path;
  std::optional<model::PasswordAnswer> password;  // the dialog's answer when it is asked
  bool ok;
  bool cancelled;
  Lines lines;  // after the model check
  std::string_view prompt = "Password:";
  std::string_view answer = "";  // the local unit's whole answer to "ATD", when scripted
};

TEST_F(Dialling, Answers) {
  const DialCase cases[] = {
      {"connect", "3,12", {}, true, false, {"ATD3,12\r"}},
      {"connect_to_the_rs485_port", "3,140", {}, true, false, {"ATD3,140\r"}},
      {"connect_with_empty_line_before_greeting", "3,12", {}, true, false, {"ATD3,12\r"},
       "", "CONNECT\r\n\r\n<12>OK\r\n"},
      {"password", "3,20", model::PasswordAnswer{false, "abcdef"}, true, false,
       {"ATD3,20\r", "abcdef\r"}},
      {"password_prompt_worded_otherwise", "3,5,20", model::PasswordAnswer{false, "abcdef"}, true,
       false, {"ATD3,5,20\r", "abcdef\r"}, "Please enter Password:"},
      {"wrong_password", "3,20", model::PasswordAnswer{false, "abcdeg"}, false, false,
       {"ATD3,20\r", "abcdeg\r"}},
      {"password_cancelled", "3,20", model::PasswordAnswer{true, "abc"}, false, true,
       {"ATD3,20\r", "\r"}},
      {"password_empty", "3,20", model::PasswordAnswer{false, ""}, false, false,
       {"ATD3,20\r", "\r"}},
      {"no_carrier", "3,13", {}, false, false, {"ATD3,13\r"}},
      {"repeater_out_of_reach", "4,12", {}, false, false, {"ATD4,12\r"}},
      {"refused", "3,12", {}, false, false, {"ATD3,12\r"}, "", "REFUSED\r\nNO CARRIER\r\n"},
      {"greeting_of_another_unit", "3,12", {}, false, false, {"ATD3,12\r"}, "",
       "CONNECT\r\n<13>OK\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    modem.endSession();
    modem.edit([&](RadioNetwork& network) {
      network.remote(kGuardedRemote)->remoteAccessPrompt = std::string(c.prompt);
    });
    // The model check ("\r", "ATI") comes first.
    if (!c.answer.empty()) modem.answerWith(std::string(c.answer), 2);
    modem.transcript().clear();
    host.passwordRequests.clear();
    host.passwordAnswers.clear();
    if (c.password) host.passwordAnswers.push_back(*c.password);
    // Only a password the remote unit turns down is refused; a call refused or lost is not.
    const bool refused = c.name == "wrong_password";
    local.PasswordCancelled = !c.cancelled;
    local.PasswordRefused = !refused;
    ASSERT_TRUE(local.DialPath.SetText(c.path));

    EXPECT_EQ(local.Connect(), c.ok);
    EXPECT_EQ(local.PasswordCancelled, c.cancelled);
    EXPECT_EQ(local.PasswordRefused, refused);
    Lines expected{"\r", "ATI\r"};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(commands(), expected);
    EXPECT_EQ(host.passwordRequests.size(), c.password ? 1u : 0u);
    EXPECT_EQ(modem.inSession(), c.ok && c.answer.empty());
    EXPECT_THAT(host.messages, IsEmpty());
    EXPECT_EQ(host.cursorDepth, 0);
    // A refusal is read to its end; a cancelled or empty password ends the unit's prompt.
    if (c.name == "refused" || c.password) {
      EXPECT_EQ(modem.unread(), 0u);
    }
  }
}

// A remote unit whose verbose results are off greets "<12>0", with or without its password, and
// is dialled as one that greets "<12>OK"; the session then reads it.
TEST_F(Dialling, ARemoteWithNumberedResults) {
  const struct {
    std::string_view name, path;
    int address;
    std::optional<model::PasswordAnswer> password;
  } cases[] = {
      {"without_a_password", "3,12", kRemoteAddress, std::nullopt},
      {"with_a_password", "3,20", kGuardedRemote, model::PasswordAnswer{false, kRemotePassword}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    modem.endSession();
    modem.edit([&c](RadioNetwork& network) { network.remote(c.address)->settings.set("V", 0); });
    host.passwordAnswers.clear();
    if (c.password) host.passwordAnswers.push_back(*c.password);
    ASSERT_TRUE(local.DialPath.SetText(c.path));
    modem.transcript().clear();

    ASSERT_TRUE(local.Connect());
    EXPECT_TRUE(modem.transcript().sent().ends_with(">0\r\n")) << modem.transcript().sent();
    EXPECT_TRUE(modem.inSession());
    useSession();
    remote.StoredIdentity.SerialNumber = 10'000'000'000 + c.address;
    EXPECT_TRUE(remote.ReadConnectedFull());
    EXPECT_EQ(remote.Read.ResultCodes.Verbose, 0);
  }
}

// A path that was never checked as a typed one (a file's, another program's) is refused with the
// message a typed path gets, before anything is sent: out of range, an address would be cut from
// the text and another unit dialled.
TEST_F(Dialling, PathsRefusedBeforeAnythingIsSent) {
  using namespace model::RoutingPaths;
  const struct {
    std::string_view path;
    std::string message;
  } cases[] = {
      {"3,5,3", std::string(kRepeatedAddress) + "3"},
      {"5,7,133", std::string(kRepeatedAddress) + "5"},
      {"200,12", std::string(kInvalidAddress)},
      {"3,256", std::string(kInvalidDestination)},
      {"3,-5", std::string(kInvalidDestination)},
  };
  useSession();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path));
    host.messages.clear();
    ASSERT_TRUE(local.DialPath.SetText(c.path));
    // A unit reached over the radio connects the unit it is reached through.
    EXPECT_FALSE(remote.Connect());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].kind, model::MessageKind::Error);
    EXPECT_EQ(host.messages[0].text, c.message);
    EXPECT_EQ(modem.transcript().received(), "");
    EXPECT_EQ(host.cursorShows, 0);
  }
}

// When the radio link drops, the local unit answers in the remote unit's place, without its
// address: the model sees a plain answer and the unit out of step, and hanging up still works.
TEST_F(Dialling, DroppedLink) {
  useSession();
  modem.startSession(kRemoteAddress);
  ASSERT_TRUE(local.DialPath.SetText(kDialPath));
  ASSERT_TRUE(remote.ReadConnected());
  remote.SetChanged(false);

  // An identification the remote unit answered names no modem on the cable.
  ASSERT_TRUE(remote.VerifyConnectedUnit());
  EXPECT_EQ(remote.PlainAnswerSerial, std::nullopt);

  modem.endSession();
  EXPECT_FALSE(remote.ReadConnected());
  EXPECT_TRUE(remote.PlainAnswerSeen);
  EXPECT_TRUE(remote.Changed);
  EXPECT_TRUE(modem.transcript().sent().ends_with("\r\nOK\r\n"));
  // The local unit answers the identification whole, and names itself; the remote unit's
  // identity on the link stays as it was.
  EXPECT_FALSE(remote.VerifyConnectedUnit());
  EXPECT_EQ(remote.PlainAnswerSerial, kLocalSerial);
  EXPECT_EQ(remote.LinkIdentity.SerialNumber, kRemoteSerial);
  ASSERT_TRUE(remote.Disconnect());
  EXPECT_EQ(remote.Link, remote.OwnLink.get());
}

// A unit reached over the radio takes the settings of the link from what the via unit's modem
// holds: the configuration last read from it or written to it in this run; only before either,
// the via unit's edited one.
TEST_F(Dialling, TheLinkRunsOnWhatTheViaUnitsModemHolds) {
  useSession();
  ASSERT_TRUE(local.DialPath.SetText(kDialPath));
  using Settings = std::vector<int>;  // S24, S25, encryption, radio baud
  const auto edit = [this](const Settings& s) {
    model::TUnitConfiguration& c = local.Edited.Configuration;
    c.SRegisters[model::kSystemAddressRegister] = static_cast<std::uint8_t>(s[0]);
    c.SRegisters[model::kSystemAddressRegister + 1] = static_cast<std::uint8_t>(s[1]);
    c.Encryption = static_cast<std::uint8_t>(s[2]);
    c.RadioBaud = s[3];
  };
  const auto link = [this] {
    remote.CopyRemoteLinkSettings();
    return Settings{remote.LinkSettings.SystemAddressHigh, remote.LinkSettings.SystemAddressLow,
                    remote.LinkSettings.Encryption, remote.LinkSettings.RadioBaud};
  };
  const Settings edited{1, 2, 2, 1};
  const Settings factory{0, 0, 0, 2};

  edit(edited);
  EXPECT_EQ(link(), edited);
  ASSERT_TRUE(local.ReadConnected());
  edit(edited);
  EXPECT_EQ(link(), factory);
  ASSERT_TRUE(local.WriteConnected());
  edit(factory);
  EXPECT_EQ(link(), edited);
  EXPECT_EQ(remote.LinkUnitAddress, kRemoteAddress);
}

// Only Disconnect puts the unit model back on its own link, and only when the hang-up worked.
TEST_F(Dialling, HangingUp) {
  useSession();
  modem.startSession(kRemoteAddress);
  ASSERT_TRUE(local.DialPath.SetText(kDialPath));
  ASSERT_TRUE(remote.DisconnectOnce());
  EXPECT_EQ(remote.Link, remote.RadioLink.get());
  EXPECT_FALSE(modem.inSession());
  EXPECT_EQ(modem.transcript().received(), "ATH\r");

  modem.silenceNext(1);
  EXPECT_FALSE(remote.Disconnect());
  EXPECT_EQ(remote.Link, remote.RadioLink.get());
  EXPECT_FALSE(remote.Link->IsOpen());
  ASSERT_TRUE(remote.Disconnect());
  EXPECT_EQ(remote.Link, remote.OwnLink.get());

  // Without the unit it is reached through there is no link to hang up on.
  remote.ViaUnit = nullptr;
  modem.transcript().clear();
  EXPECT_FALSE(remote.Disconnect());
  EXPECT_EQ(modem.transcript().received(), "");
}

}  // namespace
}  // namespace modeltest
