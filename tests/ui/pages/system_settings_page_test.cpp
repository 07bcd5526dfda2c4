// The system settings page: its defaults, the address hint, the record kept in step with the
// controls, and the changes that count as unsaved work.
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include "modal_script.h"
#include "ui/pages/system_settings_page.h"
#include "ui/widgets/bubble_hint.h"
#include "user_reach.h"

namespace {

using ui::TFrame_SystemConfig;

TEST(SystemSettingsPage, ResetGivesANewSystemsDefaults) {
  TFrame_SystemConfig page;
  for (int i = 0; i < 200; ++i) {
    page.ResetToDefaults();
    const int address = page.GetSystemAddress();
    ASSERT_GE(address, 1);
    ASSERT_LE(address, 65534);
  }
  const files::TSystemSettings& record = page.Settings();
  EXPECT_EQ(record.SystemName, "System");
  EXPECT_EQ(record.SecurityMode, 0);
  EXPECT_EQ(page.GetEncryption(), 0);
  EXPECT_TRUE(page.IsSaved());
  EXPECT_TRUE(page.findChild<QRadioButton*>("RadioButton_NoSecurity")->isChecked());
  EXPECT_EQ(page.GetAESKey(), model::TAESKey{});
}

TEST(SystemSettingsPage, AddressHints) {
  struct Case {
    bool units;
    int address;
    std::string text;
    int height;
  };
  const std::string reprogram =
      "Changing system security settings requires reprogramming of all the units in the system";
  const Case cases[] = {
      {true, 0, "System address of '0' is not recommended!!!\r\n\r\n" + reprogram, 120},
      {true, 65535, "System address of '65535' is not recommended!!!\r\n\r\n" + reprogram, 120},
      {true, 1234, reprogram, 80},
      {false, 65535, "System address of '65535' is not recommended!!!", 60},
      {false, 1234, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    const TFrame_SystemConfig::AddressHint hint =
        TFrame_SystemConfig::SystemAddressHint(c.units, c.address);
    EXPECT_EQ(hint.text, c.text);
    EXPECT_EQ(hint.height, c.height);
    if (!c.text.empty()) {
      EXPECT_EQ(hint.width, 200);
    }
  }
}

// A loaded record shows, counts as saved, and a typed address then is unsaved work that the
// page hands on; an address a unit gives is unsaved too, but shows no hint.
TEST(SystemSettingsPage, AddressChangesAreUnsavedWork) {
  TFrame_SystemConfig page;
  page.UnitCount = [] { return 0; };
  int changes = 0;
  QObject::connect(&page, &TFrame_SystemConfig::systemAddressChanged, [&] { ++changes; });
  files::TSystemSettings loaded;
  loaded.SystemAddress = 4660;
  loaded.CommPort = 1;
  page.SetSettings(loaded);
  EXPECT_EQ(page.GetSystemAddress(), 4660);
  EXPECT_EQ(page.GetSystemAddressHi(), 0x12);
  EXPECT_EQ(page.GetSystemAddressLo(), 0x34);
  EXPECT_EQ(page.Settings().SystemName, "System") << "the file keeps no name";
  EXPECT_TRUE(page.IsSaved());
  EXPECT_EQ(changes, 0) << "a load is not an edit";

  page.SetSystemAddress(4661);
  EXPECT_FALSE(page.IsSaved());
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(page.BubbleHint()->isVisible());
  EXPECT_EQ(page.Settings().SystemAddress, 4661);

  page.SetSaved(true);
  auto* spin = page.findChild<QSpinBox*>("SpinEdit_SystemAddr");
  page.show();
  spin->setValue(65535);
  EXPECT_FALSE(page.IsSaved());
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(page.BubbleHint()->isVisible());
  EXPECT_EQ(page.BubbleHint()->HintText(), "System address of '65535' is not recommended!!!");
}

// A port chosen any way counts, a choice from code too; the page showing a loaded system does not.
TEST(SystemSettingsPage, ChosenPortIsUnsavedWork) {
  TFrame_SystemConfig page;
  auto* combo = page.findChild<QComboBox*>("ComboBox_CommPort");
  combo->addItem("COM7", 7);
  files::TSystemSettings loaded;
  loaded.CommPort = 7;
  page.SetSettings(loaded);
  ASSERT_TRUE(page.IsSaved());
  combo->addItem("COM9", 9);
  combo->setCurrentIndex(combo->findData(9));
  EXPECT_FALSE(page.IsSaved());
  EXPECT_EQ(page.Settings().CommPort, 9);
}

// The security radios and the password box act on any change of their state: here their toggle
// in the accessibility interface, as a screen reader or keyboard-driven automation runs it. A
// choice cancelled puts the controls back without counting as a change.
TEST(SystemSettingsPage, SecurityControlsActOnTheirAccessibleToggle) {
  TFrame_SystemConfig page;
  page.show();
  const auto toggle = [&page](const char* name) {
    return uitest::DoAccessibleAction(page.findChild<QWidget*>(name),
                                      QAccessibleActionInterface::toggleAction());
  };
  uitest::ModalScript script;
  script.Dialog("Form_SecurityChoice", [](QWidget* w) { uitest::ClickButton(w, "Cancel"); });
  ASSERT_TRUE(toggle("RadioButton_SystemSecurity"));
  ASSERT_TRUE(script.Finished());
  EXPECT_TRUE(page.findChild<QRadioButton*>("RadioButton_NoSecurity")->isChecked());
  EXPECT_TRUE(page.IsSaved());

  script
      .Dialog("Form_SecurityChoice",
              [](QWidget* w) { uitest::ClickButton(w, "Enter System String"); })
      .Dialog("Form_SystemString", [](QWidget* w) {
        uitest::TypeInto(w, "Edit_SystemString", "abcdef");
        uitest::TypeInto(w, "Edit_SystemStringConfirm", "abcdef");
        uitest::ClickButton(w, "OK");
      });
  ASSERT_TRUE(toggle("RadioButton_SystemSecurity"));
  ASSERT_TRUE(script.Finished());
  EXPECT_EQ(page.GetSecurityMode(), 1);
  EXPECT_FALSE(page.IsSaved());

  script.Dialog("Form_Password", [](QWidget* w) {
    uitest::TypeInto(w, "Edit_Password", "secret1");
    uitest::TypeInto(w, "Edit_reEnterPassword", "secret1");
    uitest::ClickButton(w, "OK");
  });
  ASSERT_TRUE(toggle("CheckBox_PasswordProtection"));
  ASSERT_TRUE(script.Finished());
  EXPECT_TRUE(page.findChild<QCheckBox*>("CheckBox_PasswordProtection")->isChecked());
  EXPECT_EQ(page.Settings().Password, "secret1");
}

}  // namespace
