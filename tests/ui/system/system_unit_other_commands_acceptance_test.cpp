// The other unit commands of system mode against the fake modem on COM3: reset, factory defaults,
// identify, the monitors and the BER test, the serial number and hardware revision, a modem that
// does not answer, and the commands without a unit page.
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fake_modem.h"
#include "modal_script.h"
#include "model/unit/unit_model.h"
#include "system_on_fake_modem.h"
#include "ui/pages/modem_page.h"
#include "ui_test_support.h"

namespace {

using model::MessageAnswer;
using model::MessageKind;
using uitest::ExpectRefusedPassword;
using uitest::ModalScript;
using uitest::SystemOnFakeModem;
using Lines = std::vector<std::string>;

// A verified command that found another unit's modem names both configurations.
TEST_F(SystemOnFakeModem, AResetOnAnotherUnitsModemNamesBothUnits) {
  Selected("Unit_1", 1, 1111111111);
  system.Add("Unit_2", 2, kModemSerial);
  ModalScript script;
  script.Message(
      "Wrong configuration selected or wrong modem connected!\n\nSelected configuration :"
      "              Unit_1 [01111111111]\nConnected modem:                    Unit_2 "
      "[01234567890]",
      MessageAnswer::Ok, MessageKind::Error);
  EXPECT_FALSE(commands.ResetModem());
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(Count("ATZ\r"), 0);
}

TEST_F(SystemOnFakeModem, FactoryDefaultsOnlyAfterOK) {
  ui::TFrame_Modem& page = Selected("Unit_1", 1, kModemSerial);
  {
    ModalScript script;
    script.Message("This will set the modem to factory defaults", MessageAnswer::Cancel,
                   MessageKind::Warning);
    EXPECT_FALSE(commands.SetFactoryDefaults());
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(modem.transcript().commandLines().empty());
  }
  ModalScript script;
  script.Message("This will set the modem to factory defaults", MessageAnswer::Ok);
  EXPECT_TRUE(commands.SetFactoryDefaults());
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(Count("AT&F &W\r"), 1);
  EXPECT_TRUE(page.State().modified);
  EXPECT_TRUE(page.Unit().Changed);
}

// Identify names the unit of the system that the modem is, whichever node it was asked on.
TEST_F(SystemOnFakeModem, IdentifyNamesTheUnitTheModemIs) {
  ui::TFrame_Modem& page = Selected("Unit_1", 1, 1111111111);
  system.Add("Unit_2", 2, kModemSerial);
  ModalScript script;
  // The modem's texts as it sent them, after their ":".
  script.Message("Connected modem details ...\n\nName: Unit_2\nSerial Number:  01234567890\n"
                 "Modem Firmware version: -M V3.10\nDate: 2011-03-14\n"
                 "Radio Firmware version:  Q310W V1.07",
                 MessageAnswer::Ok, MessageKind::Information);
  EXPECT_TRUE(commands.IdentifyConnectedModem(&page));
  EXPECT_TRUE(script.Finished());
}

// A modem that does not answer: each command says so once, and the selected unit is unchanged.
TEST_F(SystemOnFakeModem, ASilentModemIsACommunicationError) {
  ui::TFrame_Modem& page = Selected("Unit_1", 1, kModemSerial);
  page.Unit().Timings = model::ProtocolTimings::Production().Scaled(20);
  modem.silenceNext(1000);
  const std::function<bool()> commandsOnThePage[] = {
      [this] { return commands.ReadUnit(); },
      [this] { return commands.WriteUnit(false); },
      [this, &page] { return commands.IdentifyConnectedModem(&page); },
  };
  for (const auto& command : commandsOnThePage) {
    ModalScript script;
    script.Message("Communication Error", MessageAnswer::Ok, MessageKind::Error);
    EXPECT_FALSE(command());
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(Address(page), 1);
  EXPECT_EQ(Serial(page), kModemSerial);
}

// Without a unit page the commands do nothing at all; the hang-up waits for the end of a session.
TEST_F(SystemOnFakeModem, CommandsNeedAPageAndTheHangUpNoSession) {
  const std::function<bool()> commandsOnThePage[] = {
      [this] { return commands.ReadUnit(); },
      [this] { return commands.WriteUnit(true); },
      [this] { return commands.SetFactoryDefaults(); },
      [this] { return commands.LoadRadioStatistics(); },
      [this] { return commands.ReadAllCommsStats(); },
      [this] { return commands.ReadCommsStats(); },
      [this] { return commands.InitSerialNumber(); },
      [this] { return commands.InitHardwareRevision(); },
      [this] { return commands.ResetModem(); },
      [this] { return commands.Hangup(); },
      [this] { return commands.IdentifyConnectedModem(nullptr); },
  };
  {
    ModalScript script;
    for (const auto& command : commandsOnThePage) EXPECT_FALSE(command());
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(modem.transcript().commandLines().empty());
  }
  ui::TFrame_Modem& page = Selected("Unit_1", 1, kModemSerial);
  system.session = &page;
  EXPECT_FALSE(commands.Hangup());
  EXPECT_EQ(Count("ATH\r"), 0);
  system.session = nullptr;
  EXPECT_TRUE(commands.Hangup());
  EXPECT_EQ(Count("ATH\r"), 1);
}

// The tests on a node show its unit first; a BER test on another unit's modem, or a modem that
// does not answer, is told in the test's own words.
TEST_F(SystemOnFakeModem, RSSIAndBERFailuresAreToldInTheirWords) {
  ui::TFrame_Modem& page = system.Add("Unit_1", 1, 1111111111);
  page.Unit().OwnLink->CommPort = kPort;
  system.Add("Unit_2", 2, kModemSerial);
  model::TRoutingPath path;
  ASSERT_TRUE(model::RoutingPaths::ParsePath("3,12", path));
  {
    ModalScript script;
    script.Message("The local unit is not connected to this port", MessageAnswer::Ok,
                   MessageKind::Error);
    EXPECT_FALSE(commands.RunBER(page, path));
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(page.Unit().DialPath.Path, path);
    EXPECT_EQ(Count("AT#B3,12\r"), 0);
  }
  page.Unit().Timings = model::ProtocolTimings::Production().Scaled(20);
  modem.silenceNext(1000);
  const std::function<bool()> tests[] = {[&] { return commands.RunRSSI(page); },
                                         [&] { return commands.RunBER(page, path); }};
  const char* const messages[] = {"Unable to communicate with unit",
                                  "Unable to connect to remote Unit"};
  for (int i = 0; i < 2; ++i) {
    ModalScript script;
    script.Message(messages[i], MessageAnswer::Ok, MessageKind::Error);
    EXPECT_FALSE(tests[i]());
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(system.shown, (Lines{"Unit_1", "Unit_1", "Unit_1"}));
  EXPECT_EQ(system.current, &page);
}

// The serial number and the hardware revision: a cancelled entry says nothing, a wrong password
// says so, and neither sends the value.
TEST_F(SystemOnFakeModem, AnEntryCancelledOrRefusedSendsNothing) {
  Selected("Unit_1", 1, kModemSerial);
  struct Case {
    const char* name;
    std::function<bool()> command;
    const char* value;
  };
  const Case cases[] = {{"serial_number", [this] { return commands.InitSerialNumber(); }, "AT#N\r"},
                        {"hardware_revision", [this] { return commands.InitHardwareRevision(); },
                         "AT#V\r"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      ModalScript script;
      script.Dialog("Form_EnterField", [](QWidget* w) { uitest::ClickButton(w, "Cancel"); });
      EXPECT_FALSE(c.command());
      EXPECT_TRUE(script.Finished());
    }
    ModalScript script;
    ExpectRefusedPassword(script);
    EXPECT_FALSE(c.command());
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(Count(c.value), 0);
  }
}

}  // namespace
