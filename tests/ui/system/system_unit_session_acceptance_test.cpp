// The unit commands of system mode over the radio, during a session to the remote unit at address
// 12 reached through the local unit on COM3: nothing is read into another remote modem's
// configuration, a write or reset that loses the link ends the session, and a plain answer where
// the remote unit's belongs is the session's to explain.
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "fake_modem.h"
#include "modal_script.h"
#include "model/link/serial_link.h"
#include "model/unit/unit_model.h"
#include "system_on_fake_modem.h"
#include "ui/pages/modem_page.h"

namespace {

using model::MessageAnswer;
using model::MessageKind;
using uitest::ModalScript;
using uitest::SystemOnFakeModem;
using uitest::TestSystem;

// The remote unit of a session, reached through the local unit on COM3 by its connection's path
// "12", as a session leaves the two pages.
class SessionOnFakeModem : public SystemOnFakeModem {
 protected:
  static constexpr std::int64_t kRemoteSerial = 10000000012;  // the fake's unit at address 12

  SessionOnFakeModem() {
    modem.edit([](testsupport::RadioNetwork& network) { network.addRemote(12); });
    modem.startSession(12);
  }
  ui::TFrame_Modem& Remote(TestSystem& units, std::int64_t stored) {
    ui::TFrame_Modem& local = units.Add("Local", 1, kModemSerial);
    local.Unit().OwnLink->CommPort = kPort;
    EXPECT_TRUE(local.Unit().DialPath.SetText("12"));
    local.Unit().ConnectedAddress = 12;
    ui::TFrame_Modem& remote = units.Add("Remote", 12, stored);
    remote.Unit().ViaUnit = &local.Unit();
    remote.SetConfigChannel(model::TConnectionChannel::OverRadio);
    units.current = units.session = &remote;
    return remote;
  }
};

// Over the radio nothing is read into a configuration that is not the remote modem's: the
// message says whether the modem is another unit of the system or none.
TEST_F(SessionOnFakeModem, AnotherRemoteModemIsNeverRead) {
  struct Case {
    const char* name;
    bool owned;
    std::string message;
  };
  const Case cases[] = {
      {"another_unit_of_the_system", true,
       "This remote connection is associated with the wrong unit!\n\nPlease associate it with: "
       "Unit_3"},
      {"no_unit_of_the_system", false,
       "The remote unit has a different serial Number to that expected and is not in this "
       "configuration file\n\nConfiguration serial Number: 05555555555\n"
       "Remote Serial Number:        10000000012"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestSystem units{services.services};
    ui::SystemUnitCommands read{units};
    ui::TFrame_Modem& remote = Remote(units, 5555555555);
    if (c.owned) units.Add("Unit_3", 3, kRemoteSerial);
    ModalScript script;
    script.Message(c.message, MessageAnswer::Ok, MessageKind::Error);
    EXPECT_FALSE(read.ReadUnit());
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(Count("AT&V\r"), 0);
    EXPECT_EQ(Serial(remote), 5555555555);
    EXPECT_EQ(Address(remote), 12);
  }
}

// A write that changes the remote unit's link settings ends the session, after saying so.
TEST_F(SessionOnFakeModem, AWriteThatChangesTheRemoteLinkEndsTheSession) {
  ui::TFrame_Modem& remote = Remote(system, kRemoteSerial);
  remote.Unit().Edited.Configuration.UnitAddress = 14;
  ModalScript script;
  script.Dialog("Form_ConnectionChangeWarning",
                [](QWidget* w) { uitest::ClickButton(w, "Write To Radio"); })
      .Message("Disconnecting from remote unit", MessageAnswer::Ok, MessageKind::Information);
  EXPECT_TRUE(commands.WriteUnit(true));
  EXPECT_TRUE(script.Finished());
  // The last group's answer is not awaited (the link changes with it): the fake may still be
  // taking its final "\r" when the write returns.
  EXPECT_TRUE(uitest::ProcessEventsUntil([&] { return modem.network().remote(14) != nullptr; }))
      << "the remote unit took its new address";
  EXPECT_EQ(modem.network().remote(12), nullptr);
  EXPECT_EQ(system.disconnects, 1);
}

// A plain "OK" where the remote unit's "<12>OK" belongs means the radio link is gone: the session
// checks the modem on the cable (comparing serial numbers for a read, not for statistics).
TEST_F(SessionOnFakeModem, APlainAnswerIsTheSessionsToExplain) {
  ui::TFrame_Modem& remote = Remote(system, kRemoteSerial);
  remote.Unit().Timings = model::ProtocolTimings::Production().Scaled(20);
  modem.setUnprefixedAnswers(true);
  const std::function<bool()> readAndStatistics[] = {
      [this] { return commands.ReadUnit(); },
      [this] { return commands.LoadRadioStatistics(); },
  };
  for (const auto& command : readAndStatistics) {
    ModalScript script;
    script.Message("Communication Error", MessageAnswer::Ok, MessageKind::Error);
    EXPECT_FALSE(command());
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(system.localModemChecks, (std::vector<bool>{true, false}));
  EXPECT_EQ(Count("AT&V\r"), 0);
}

// During a session the defaults' question warns that the link will be lost; a reset that finds
// another remote modem ends the session, after saying so.
TEST_F(SessionOnFakeModem, DefaultsWarnOfTheLinkAndAFailedResetEndsTheSession) {
  Remote(system, 5555555555);
  {
    ModalScript script;
    script.Message("This will set the modem to factory defaults\n\nThe communication link will be "
                   "lost if you continue\n\nContinue? ",
                   MessageAnswer::Cancel, MessageKind::Warning);
    EXPECT_FALSE(commands.SetFactoryDefaults());
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(modem.transcript().commandLines().empty());
  }
  ModalScript script;
  script.Message("Disconnecting from remote unit!", MessageAnswer::Ok, MessageKind::Information);
  EXPECT_FALSE(commands.ResetModem());
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(system.disconnects, 1);
  EXPECT_EQ(Count("ATZ\r"), 0);
}

}  // namespace
