// The modem page's checks before a write against the fake modem: another unit on the link is
// written only when the user replaces its configuration, and a write the unit's firmware cannot
// take is refused before anything is sent.
#include <QSpinBox>

#include <gtest/gtest.h>

#include <string>

#include "fake_modem.h"
#include "modal_script.h"
#include "page_on_fake_modem.h"
#include "ui/pages/modem_page.h"

namespace {

using model::MessageAnswer;
using model::MessageKind;
using uitest::ModalScript;
using uitest::PageOnFakeModem;

// The unit on the link is not the page's: the user may replace its configuration, or not.
TEST_F(PageOnFakeModem, AnotherUnitOnTheLink) {
  ASSERT_TRUE(Read());
  Type("SpinEdit_UnitAddress", "5");
  modem.editLocal([](testsupport::FakeUnit& unit) { unit.identity.serialNumber = "09999999999"; });
  const std::string offer =
      "The connected modem has a different serial number [09999999999] to that in the "
      "configuration\n\nReplace the existing configuration of this modem?";
  {
    ModalScript script;
    script.Message(offer, MessageAnswer::Cancel, MessageKind::Warning);
    EXPECT_FALSE(page.WriteUnit(false, true, true));
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(FakeSetting("&U"), 1);
  {
    ModalScript script;
    script.Message(
        "The connected modem has a different serial number [09999999999] to that in the "
        "configuration\n\nWrite aborted",
        MessageAnswer::Ok, MessageKind::Error);
    EXPECT_FALSE(page.WriteUnit(false, true, false));
    EXPECT_TRUE(script.Finished());
  }
  // A configuration that holds no version-3 items (as one of a unit never read) gives them to the
  // modem all the same, since its firmware (V3.10) takes them, and shows them as known after.
  page.Unit().Firmware3Features = false;
  page.Unit().Edited.Configuration.DutyCycle = 50;
  page.RefreshControls();
  auto* dutyCycle = Control<QSpinBox>("SpinEdit_DutyCycleLimit");
  EXPECT_FALSE(dutyCycle->isEnabled());
  ModalScript script;
  script.Message(offer, MessageAnswer::Ok, MessageKind::Warning);
  EXPECT_TRUE(page.WriteUnit(false, true, true));
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(FakeSetting("&U"), 5);
  EXPECT_EQ(FakeSetting("#D"), 50);
  EXPECT_TRUE(dutyCycle->isEnabled());
}

// A write the unit's firmware cannot take is refused with the model's message before anything
// is sent, and the page stays as it was.
TEST_F(PageOnFakeModem, FirmwareRefusesTheWrite) {
  modem.editLocal([](testsupport::FakeUnit& unit) { unit.identity.firmware = "2.50"; });
  ASSERT_TRUE(Read());
  Click("RadioButton_HostProtocol");
  const ui::page::PageState state = page.State();
  ModalScript script;
  script.Message("Invalid Operating mode for the connected modem\n\nFirmware version " +
                     page.Unit().StoredIdentity.ModemFirmware + " does not support Host Protocols",
                 MessageAnswer::Ok, MessageKind::Error);
  EXPECT_FALSE(page.WriteUnit(false, true, true));
  EXPECT_TRUE(script.Finished());
  for (const std::string& line : modem.transcript().commandLines())
    EXPECT_EQ(line.find("&M"), std::string::npos) << line;
  EXPECT_EQ(FakeSetting("&M"), 0);
  EXPECT_EQ(page.State(), state);
  EXPECT_EQ(edited().OperatingMode, 2);
}

}  // namespace
