// The operating-mode table of the modem page: the button a unit's &M and &L check, the values a
// button stands for, and what each mode shows of "Mode Settings".
#include <gtest/gtest.h>

#include "ui/pages/operating_modes.h"

namespace {

using ui::page::ModeButton;

// Each row gives the unit's &M and &L, the number of host protocols the page lists, and the
// button, protocol index and correction that ModeChoiceFor must return. In these rows &M 2 and 3
// both check the host protocol button, picking protocol 0 and 1. A mode past the listed protocols,
// a list of none, or a negative mode checks no button. &L 2 under &M 0 is the only pair marked as
// corrected.
TEST(OperatingModes, ButtonForModeAndConnectType) {
  struct Case {
    int mode, connectType, protocols;
    std::optional<ModeButton> button;
    int protocol;
    bool corrected;
  };
  const Case cases[] = {
      {0, 0, 2, ModeButton::UnAckSingleConnect, -1, false},
      {0, 1, 2, ModeButton::UnAckAutoConnect, -1, false},
      {0, 2, 2, ModeButton::UnAckAutoConnect, -1, true},  // shown as Auto Online, &L becomes 1
      {1, 0, 2, ModeButton::AckSingleConnect, -1, false},
      {1, 1, 2, ModeButton::AutoConnectMaster, -1, false},
      {1, 2, 2, ModeButton::AutoConnectSlave, -1, false},
      {2, 1, 2, ModeButton::HostProtocol, 0, false},
      {3, 0, 2, ModeButton::HostProtocol, 1, false},
      {4, 1, 2, std::nullopt, -1, false},  // a protocol the list does not have: none checked
      {2, 1, 0, std::nullopt, -1, false},
      {-1, 1, 2, std::nullopt, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "&M" << c.mode << " &L" << c.connectType);
    // The protocol count is passed separately, so the same &M can map to a button or to none
    // depending on how many protocols the list holds (rows &M 2 with 2 and with 0).
    const ui::page::ModeChoice choice = ui::page::ModeChoiceFor(c.mode, c.connectType, c.protocols);
    EXPECT_EQ(choice.button, c.button);
    EXPECT_EQ(choice.protocol, c.protocol);
    EXPECT_EQ(choice.connectTypeCorrected, c.corrected);
  }
}

// Round-trips every entry of kModeButtons: the values a button stands for, fed back into
// ModeChoiceFor with two protocols, must check that same button again.
TEST(OperatingModes, ValuesOfEachButton) {
  for (const ui::page::ModeButtonInfo& info : ui::page::kModeButtons) {
    SCOPED_TRACE(std::string(info.control));
    const ui::page::ModeValues values = ui::page::ModeValuesFor(info.button, 1);
    // The host protocol button stores &M as 2 plus the protocol index, so protocol 1 gives 3 and
    // not the table's own mode.
    const int expected = info.button == ModeButton::HostProtocol ? 3 : info.mode;
    EXPECT_EQ(values.mode, expected);
    EXPECT_EQ(values.connectType, info.connectType);
    // What a button sets checks that button again.
    EXPECT_EQ(ui::page::ModeChoiceFor(values.mode, values.connectType, 2).button, info.button);
  }
  // Only modes 0 and 1 fix a CRC setting; for mode 2 nothing is returned, so the CRC check is left
  // as it is.
  EXPECT_EQ(ui::page::CrcCheckForMode(0), 0);
  EXPECT_EQ(ui::page::CrcCheckForMode(1), 1);
  EXPECT_EQ(ui::page::CrcCheckForMode(2), std::nullopt);
}

// In these rows, broadcast shows only for the unacknowledged buttons and only with advanced
// access. Routing paths show only for host protocol, which alone hides the stored numbers.
// Connection shows only for acknowledged single connect, and timeouts only for the auto connect
// master and slave.
TEST(OperatingModes, ModeSettingsEachModeShows) {
  struct Case {
    ModeButton button;
    bool advanced;
    bool broadcast, storedNumbers, routingPaths, connection, timeouts;
  };
  const Case cases[] = {
      {ModeButton::UnAckAutoConnect, false, false, true, false, false, false},
      {ModeButton::UnAckAutoConnect, true, true, true, false, false, false},
      {ModeButton::UnAckSingleConnect, true, true, true, false, false, false},
      {ModeButton::AutoConnectMaster, true, false, true, false, false, true},
      {ModeButton::AutoConnectSlave, false, false, true, false, false, true},
      {ModeButton::AckSingleConnect, true, false, true, false, true, false},
      {ModeButton::HostProtocol, true, false, false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ui::page::InfoOf(c.button).control) + (c.advanced ? " advanced" : ""));
    const ui::page::ModeDetails d = ui::page::ModeDetailsFor(c.button, c.advanced);
    EXPECT_EQ(d.broadcast, c.broadcast);
    EXPECT_EQ(d.storedNumbers, c.storedNumbers);
    EXPECT_EQ(d.routingPaths, c.routingPaths);
    EXPECT_EQ(d.connection, c.connection);
    EXPECT_EQ(d.timeouts, c.timeouts);
  }
}

}  // namespace
