// Read Unit in system mode against the fake modem on COM3: which configuration a read reaches when
// the modem on the cable is the selected unit's, another unit's, new to the system or without a
// serial number, and every question and message on the way.
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modal_script.h"
#include "model/unit/unit_model.h"
#include "system_on_fake_modem.h"
#include "ui/pages/modem_page.h"

namespace {

using model::MessageAnswer;
using model::MessageKind;
using uitest::ClickNamed;
using uitest::EnterWithPassword;
using uitest::ExpectRefusedPassword;
using uitest::ModalScript;
using uitest::SystemOnFakeModem;
using uitest::TestSystem;
using Lines = std::vector<std::string>;

// The modem's own configuration, and a configuration that belongs to no modem yet, are read
// without a question; the second takes the modem's serial number.
TEST_F(SystemOnFakeModem, ReadsWithoutAQuestionWhenTheConfigurationIsTheModemsOrNobodys) {
  for (const std::int64_t stored : {kModemSerial, std::int64_t{0}}) {
    SCOPED_TRACE(stored);
    TestSystem units{services.services};
    ui::SystemUnitCommands read{units};
    ui::TFrame_Modem& page = units.Add("Unit_1", 1, stored);
    page.Unit().OwnLink->CommPort = kPort;
    units.current = &page;
    units.Add("Unit_2", 2, 0);  // 0 is no serial number: never the modem's owner
    modem.transcript().clear();
    ModalScript script;
    EXPECT_TRUE(read.ReadUnit());
    EXPECT_TRUE(script.Finished());
    // The modem identified once to reconcile it, then read.
    EXPECT_EQ(modem.transcript().commandLines(),
              (Lines{"\r", "ATI\r", "ATI4\r", "\r", "ATI\r", "ATI4\r", "AT&V\r", "AT&P?\r"}));
    EXPECT_EQ(Address(page), 9);
    EXPECT_EQ(Serial(page), kModemSerial);
    EXPECT_EQ(SerialPanel(page), " SN: 01234567890");
    EXPECT_EQ(units.current, &page);
  }
}

// "EMPTY", and a serial number of 0, mean the modem was never given one: it is offered its
// number, and only then read.
TEST_F(SystemOnFakeModem, AModemWithoutSerialNumberIsOfferedOneThenRead) {
  const char* const question =
      "The connected unit has not had it serial number initialised!\nWould you like to "
      "initialise it now?";
  ui::TFrame_Modem& page = Selected("Unit_1", 1, 0);
  for (const char* none : {"EMPTY", "00000000000"}) {
    SCOPED_TRACE(none);
    FakeSerial(none);
    ModalScript script;
    script.Message(question, MessageAnswer::No, MessageKind::Error);
    EXPECT_FALSE(commands.ReadUnit());
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(Count("AT&V\r"), 0);
    EXPECT_EQ(Count("AT#N\r"), 0);
    EXPECT_EQ(Serial(page), 0);
    EXPECT_EQ(Address(page), 1);
  }

  ModalScript script;
  script.Message(question, MessageAnswer::Yes, MessageKind::Error)
      .Dialog("Form_EnterField", EnterWithPassword("advanced"));
  EXPECT_TRUE(commands.ReadUnit());
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(Count("02000012345\r"), 1);
  EXPECT_EQ(Count("AT&V\r"), 1);
  EXPECT_EQ(Serial(page), 2000012345);
  EXPECT_EQ(Address(page), 9);
}

// A wrong password for the serial number is told, and nothing is read.
TEST_F(SystemOnFakeModem, ARefusedPasswordForTheSerialNumberIsTold) {
  FakeSerial("EMPTY");
  Selected("Unit_1", 1, 0);
  ModalScript script;
  script.Message(
      "The connected unit has not had it serial number initialised!\nWould you like to "
      "initialise it now?",
      MessageAnswer::Yes);
  ExpectRefusedPassword(script);
  EXPECT_FALSE(commands.ReadUnit());
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(Count("AT#N\r"), 0);
  EXPECT_EQ(Count("AT&V\r"), 0);
}

// A modem new to the system, with a configuration of another modem selected: "Add to project"
// makes a unit at the lowest free address on the port of the page that was selected, and reads
// the modem into it; the selected unit stays as it was.
TEST_F(SystemOnFakeModem, ANewModemIsAddedToTheProject) {
  ui::TFrame_Modem& first = Selected("Unit_1", 1, 1111111111);
  system.Add("Unit_2", 2, 2222222222);
  system.Add("Unit_4", 4, 4444444444);
  ModalScript script;
  script.Dialog("Form_NewUnit", [](QWidget* w) { ClickNamed(w, "Button_AddAsNew"); });
  EXPECT_TRUE(commands.ReadUnit());
  EXPECT_TRUE(script.Finished());

  ASSERT_EQ(system.Count(), 4u);
  ui::TFrame_Modem& added = system.Page(3);
  EXPECT_EQ(added.Unit().Name, "Unit_3");
  EXPECT_EQ(system.current, &added);
  EXPECT_EQ(system.shown, Lines{"Unit_3"});
  EXPECT_EQ(added.Unit().OwnLink->CommPort, kPort);
  EXPECT_EQ(Serial(added), kModemSerial);
  EXPECT_EQ(Address(added), 9);
  EXPECT_EQ(SerialPanel(added), " SN: 01234567890");
  EXPECT_GE(system.modifiedMarks, 1);
  EXPECT_EQ(Count("AT&V\r"), 1);
  EXPECT_EQ(Serial(first), 1111111111);
  EXPECT_EQ(Address(first), 1);
}

// "Load into selected configuration" gives the selected configuration the new modem; Cancel
// reads nothing.
TEST_F(SystemOnFakeModem, ANewModemIsLoadedIntoTheSelectedConfigurationOrNothingHappens) {
  ui::TFrame_Modem& page = Selected("Unit_1", 1, 1111111111);
  {
    ModalScript script;
    script.Dialog("Form_NewUnit", [](QWidget* w) { ClickNamed(w, "Button_Cancel"); });
    EXPECT_FALSE(commands.ReadUnit());
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(Count("AT&V\r"), 0);
    EXPECT_EQ(Serial(page), 1111111111);
    EXPECT_EQ(system.Count(), 1u);
  }
  ModalScript script;
  script.Dialog("Form_NewUnit", [](QWidget* w) { ClickNamed(w, "Button_Replace"); });
  EXPECT_TRUE(commands.ReadUnit());
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(Count("AT&V\r"), 1);
  EXPECT_EQ(Serial(page), kModemSerial);
  EXPECT_EQ(Address(page), 9);
  EXPECT_EQ(system.Count(), 1u);
}

// The modem is another unit's: "Go to configuration && Load" selects that unit and reads it
// there; the unit that was selected is not touched.
TEST_F(SystemOnFakeModem, AnotherUnitsModemIsReadIntoThatUnit) {
  ui::TFrame_Modem& first = Selected("Unit_1", 1, 1111111111);
  ui::TFrame_Modem& owner = system.Add("Unit_2", 2, kModemSerial);
  owner.Unit().OwnLink->CommPort = kPort;
  ModalScript script;
  script.Dialog("Form_DifferentUnit", [](QWidget* w) {
    EXPECT_EQ(w->findChild<QLabel*>("Label_ConnectedUnit")->text(), "Unit_2");
    EXPECT_EQ(w->findChild<QLabel*>("Label_ConnectedSN")->text(), "SN: 01234567890");
    EXPECT_EQ(w->findChild<QLabel*>("Label_Configuration")->text(), "Unit_1");
    EXPECT_EQ(w->findChild<QLabel*>("Label_ConfigSN")->text(), "SN: 01111111111");
    ClickNamed(w, "Button_GoToConfiguration");
  });
  commands.ReadUnit();
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(system.current, &owner);
  EXPECT_EQ(system.readCommands, 1);
  EXPECT_EQ(Address(owner), 9);
  EXPECT_EQ(Serial(owner), kModemSerial);
  EXPECT_EQ(Address(first), 1);
  EXPECT_EQ(Serial(first), 1111111111);
  EXPECT_EQ(Count("AT&V\r"), 1);
}

// "Load into selected configuration" takes the other unit's settings into the selected
// configuration, which keeps its own serial number; the close box does nothing.
TEST_F(SystemOnFakeModem, AnotherUnitsModemIsLoadedIntoTheSelectedConfigurationOrNothingHappens) {
  ui::TFrame_Modem& first = Selected("Unit_1", 1, 1111111111);
  system.Add("Unit_2", 2, kModemSerial);
  {
    ModalScript script;
    script.Dialog("Form_DifferentUnit", [](QWidget* w) { w->close(); });
    EXPECT_FALSE(commands.ReadUnit());
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(Count("AT&V\r"), 0);
  }
  ModalScript script;
  script.Dialog("Form_DifferentUnit",
                [](QWidget* w) { ClickNamed(w, "Button_LoadIntoSelected"); });
  EXPECT_TRUE(commands.ReadUnit());
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(Address(first), 9);
  EXPECT_EQ(Serial(first), 1111111111);
  EXPECT_TRUE(first.State().modified);
  EXPECT_EQ(system.current, &first);
  EXPECT_GE(system.modifiedMarks, 1);
}

}  // namespace
