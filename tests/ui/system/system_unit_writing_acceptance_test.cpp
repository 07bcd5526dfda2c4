// Write Unit in system mode against the fake modem on COM3: a write over another unit's modem
// waits for the user's OK, a configuration that belongs to no modem takes the modem it is written
// to, and a modem new to the system takes the configuration or joins the system as a new unit.
#include <QSpinBox>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fake_modem.h"
#include "modal_script.h"
#include "model/unit/unit_model.h"
#include "scoped_env.h"
#include "system_on_fake_modem.h"
#include "ui/pages/modem_page.h"

namespace {

using model::MessageAnswer;
using model::MessageKind;
using uitest::ClickNamed;
using uitest::ModalScript;
using uitest::SystemOnFakeModem;
using uitest::TestSystem;
using Lines = std::vector<std::string>;

// The modem is another unit's: the question names that unit and the modem's serial number, and
// the selected configuration goes to it only on OK.
TEST_F(SystemOnFakeModem, WritingOverAnotherUnitsModemNeedsTheUsersOK) {
  ui::TFrame_Modem& page = Selected("Unit_1", 1, 1111111111);
  system.Add("Unit_2", 2, kModemSerial);
  const char* const question =
      "The connected modem is: 'Unit_2' [01234567890]\n\nPress OK to over-write it's "
      "configuration with the active configuration";
  {
    ModalScript script;
    script.Message(question, MessageAnswer::Cancel, MessageKind::Warning);
    EXPECT_FALSE(commands.WriteUnit(false));
    EXPECT_TRUE(script.Finished());
    EXPECT_FALSE(AnyWrite());
    EXPECT_EQ(FakeAddress(), 9);
  }
  ModalScript script;
  script.Message(question, MessageAnswer::Ok, MessageKind::Warning);
  commands.WriteUnit(false);
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(FakeAddress(), 1);
  EXPECT_TRUE(page.State().written);
  EXPECT_EQ(Serial(page), 1111111111);
}

// A configuration that belongs to no modem is written to a modem new to the system at once, and
// becomes that modem's.
TEST_F(SystemOnFakeModem, AConfigurationWithoutSerialNumberIsWrittenAndTakesTheModem) {
  ui::TFrame_Modem& page = Selected("Unit_1", 1, 0);
  ModalScript script;
  EXPECT_FALSE(commands.WriteUnit(false));  // the verified write found another modem
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(FakeAddress(), 1);
  EXPECT_EQ(Serial(page), kModemSerial);
  EXPECT_EQ(SerialPanel(page), " SN: 01234567890");
  EXPECT_TRUE(page.State().written);
}

// A modem new to the system and another modem's configuration: the user writes the configuration
// into the modem (the configuration then is the modem's) or adds the modem as a new unit with a
// copy of the configuration; Cancel writes nothing. The configuration's duty cycle limit goes with
// the rest, since the write identified firmware V3.10, though the modem was never read, and a
// read gives it back.
TEST_F(SystemOnFakeModem, WritingToAModemNewToTheSystem) {
  struct Case {
    const char* name;
    const char* radio;  // nullptr: Cancel
    std::size_t units;
  };
  const Case cases[] = {{"cancel", nullptr, 1},
                        {"write_into_new_unit", "RadioButton_WriteIntoNewUnit", 1},
                        {"add_as_new_unit", "RadioButton_AddAsNewUnit", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::FakeModem fresh;  // each case on a modem with address 9
    testsupport::ScopedEnv freshPort{"K762_PORTS", fresh.portsEntry(kPort)};
    fresh.editLocal([](testsupport::FakeUnit& unit) { unit.settings.set("&U", 9); });
    TestSystem units{services.services};
    ui::SystemUnitCommands write{units};
    ui::TFrame_Modem& page = units.Add("Unit_1", 1, 1111111111);
    page.Unit().OwnLink->CommPort = kPort;
    page.Unit().Firmware3Features = true;  // as read from its own modem before
    page.Unit().Edited.Configuration.DutyCycle = 50;
    page.RefreshControls();
    units.current = &page;

    ModalScript script;
    script.Dialog("Form_ConnectedUnitNoConfig", [&](QWidget* w) {
      if (c.radio == nullptr) return uitest::ClickButton(w, "Cancel");
      ClickNamed(w, c.radio);
      ClickNamed(w, "Button_OK");
    });
    write.WriteUnit(false);
    EXPECT_TRUE(script.Finished());
    ASSERT_EQ(units.Count(), c.units);
    const Lines sent = fresh.transcript().commandLines();
    const bool dutyCycleSent = std::any_of(sent.begin(), sent.end(), [](const std::string& line) {
      return line.find(" #D50 ") != std::string::npos;
    });
    if (c.radio == nullptr) {
      EXPECT_FALSE(dutyCycleSent);
      EXPECT_EQ(fresh.local().settings.get("&U"), 9);
      EXPECT_EQ(Serial(page), 1111111111);
      continue;
    }
    ui::TFrame_Modem& target = units.Page(c.units - 1);
    EXPECT_EQ(units.current, &target);
    EXPECT_EQ(Serial(target), kModemSerial);
    EXPECT_EQ(Address(target), 1);
    EXPECT_TRUE(target.State().written);
    EXPECT_EQ(fresh.local().settings.get("&U"), 1);
    EXPECT_GE(units.modifiedMarks, 1);
    if (c.units == 2) {
      EXPECT_EQ(target.Unit().Name, "Unit_2");
      EXPECT_EQ(target.Unit().OwnLink->CommPort, kPort);
      EXPECT_EQ(Serial(page), 1111111111);
    }
    EXPECT_TRUE(dutyCycleSent);
    EXPECT_EQ(fresh.local().settings.get("#D"), 50);
    auto* dutyCycle = target.findChild<QSpinBox*>("SpinEdit_DutyCycleLimit");
    EXPECT_TRUE(dutyCycle->isEnabled());
    ModalScript read;
    target.Unit().Edited.Configuration.DutyCycle = 100;
    target.RefreshControls();
    EXPECT_TRUE(write.ReadUnit());
    EXPECT_TRUE(read.Finished());
    EXPECT_EQ(dutyCycle->value(), 50);
  }
}

}  // namespace
