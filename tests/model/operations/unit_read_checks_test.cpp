// The checks after a read: the unit's system address against the system settings page's, and
// its encryption setting.
#include <gtest/gtest.h>

#include <string>

#include "model/unit/unit_model.h"
#include "recording_host.h"

namespace model {
namespace {

using modeltest::RecordingHost;

// RecordingHost stands in for the program around the unit model and records what it is shown and
// asked; each case builds a new unit on this one host.
class ReadChecks : public ::testing::Test {
 protected:
  RecordingHost host_;
};

TEST_F(ReadChecks, SystemAddressCheckAfterARead) {
  const struct {
    std::string_view name;
    int units, page, choice;
    int pageAfter, editedAfter;
    bool dialog;
  } cases[] = {
      {"equal", 3, 0x0102, 0, 0x0102, 0, false},
      {"one_unit_takes_the_units_address", 1, 7, 0, 0x0102, 0, false},
      {"no_unit_takes_the_units_address", 0, 7, 0, 0x0102, 0, false},
      {"choice_0_gives_the_unit_the_systems", 2, 7, 0, 7, 7, true},
      {"choice_1_gives_the_system_the_units", 2, 7, 1, 0x0102, 0, true},
      {"other_choice_changes_nothing", 2, 7, 2, 7, 0, true},
  };
  // The unit's address is S24 = 1 and S25 = 2, which the cases read as 0x0102: with two or fewer
  // units it is taken by the page without a dialog, otherwise a differing address asks, choice 0
  // writing the page's 7 into the edited registers and choice 1 the unit's into the page.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    TK762Runit unit(host_);
    unit.Read.Configuration.SRegisters[24] = 1;
    unit.Read.Configuration.SRegisters[25] = 2;
    host_.units = c.units;
    host_.pageSystemAddress = c.page;
    host_.addressChoice = c.choice;
    // The host outlives each case, so its dialog record is emptied first.
    host_.addressDialogs.clear();
    unit.CheckSystemAddress();
    EXPECT_EQ(host_.pageSystemAddress, c.pageAfter);
    EXPECT_EQ(unit.GetSystemAddress(24), c.editedAfter);
    EXPECT_EQ(host_.addressDialogs.size(), c.dialog ? 1u : 0u);
    if (c.dialog) {
      EXPECT_EQ(host_.addressDialogs[0], std::make_pair(7, 0x0102));
    }
  }
}

TEST_F(ReadChecks, EncryptionCheckAfterARead) {
  // Any encryption but 2 is set to 2 in the edited record with one warning; 2 gives no message.
  for (const int encryption : {0, 1, 2}) {
    SCOPED_TRACE(encryption);
    host_.messages.clear();
    TK762Runit unit(host_);
    unit.Read.Configuration.Encryption = static_cast<std::uint8_t>(encryption);
    unit.Edited.Configuration.Encryption = static_cast<std::uint8_t>(encryption);
    unit.CheckEncryptionSetting();
    EXPECT_EQ(unit.Edited.Configuration.Encryption, 2);
    ASSERT_EQ(host_.messages.size(), encryption == 2 ? 0u : 1u);
    if (encryption != 2) {
      EXPECT_EQ(host_.messages[0].text,
                "Encryption Setting is not set\r\n\r\nResetting configurations encryption "
                "setting");
      EXPECT_EQ(host_.messages[0].kind, MessageKind::Warning);
    }
  }
}

}  // namespace
}  // namespace model
