// The system settings page: its defaults, the address hint, the record kept in step with the
// controls, and the changes that count as unsaved work.
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include "ui/pages/system_settings_page.h"
#include "ui/widgets/bubble_hint.h"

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

TEST(SystemSettingsPage, ChosenPortIsUnsavedWork) {
  TFrame_SystemConfig page;
  auto* combo = page.findChild<QComboBox*>("ComboBox_CommPort");
  combo->addItem("COM7", 7);
  ASSERT_TRUE(page.IsSaved());
  combo->setCurrentIndex(combo->count() - 1);
  emit combo->activated(combo->count() - 1);
  EXPECT_FALSE(page.IsSaved());
  EXPECT_EQ(page.Settings().CommPort, 7);
}

}  // namespace
