/*
 * Converts between a unit's &M and &L and the checked mode button, using the kModeButtons table.
 * InfoOf indexes that table by the enum value, so the table's order must follow the enum.
 * CrcCheckForMode and ModeDetailsFor give the CRC setting and the "Mode Settings" parts that go
 * with a mode.
 */
#include "ui/pages/operating_modes.h"

namespace ui::page {

const ModeButtonInfo& InfoOf(ModeButton button) {
  return kModeButtons[static_cast<std::size_t>(button)];
}

// For example, with two protocols, &M 3 gives "OPR Mode" with protocol 1, ignoring &L, while &M 4
// checks nothing. &M 0 with &L 2 matches no row and falls back to "Auto Online". &M 1 with &L 3
// also matches no row but, being nonzero, checks nothing.
ModeChoice ModeChoiceFor(int mode, int connectType, int protocolCount) {
  ModeChoice choice;
  if (mode < 0) return choice;
  if (mode >= InfoOf(ModeButton::HostProtocol).mode) {
    const int protocol = mode - InfoOf(ModeButton::HostProtocol).mode;
    if (protocol < protocolCount) {
      choice.button = ModeButton::HostProtocol;
      choice.protocol = protocol;
    }
    return choice;
  }
  for (const ModeButtonInfo& info : kModeButtons) {
    if (info.mode == mode && info.connectType == connectType) choice.button = info.button;
  }
  if (!choice.button && mode == 0) {
    choice.button = ModeButton::UnAckAutoConnect;
    choice.connectTypeCorrected = true;
  }
  return choice;
}

ModeValues ModeValuesFor(ModeButton button, int protocol) {
  const ModeButtonInfo& info = InfoOf(button);
  if (button == ModeButton::HostProtocol) return {info.mode + protocol, info.connectType};
  return {info.mode, info.connectType};
}

std::optional<int> CrcCheckForMode(int mode) {
  if (mode == 0) return 0;  // "Disable"
  if (mode == 1) return 1;  // "On RS232"
  return std::nullopt;
}

ModeDetails ModeDetailsFor(ModeButton button, bool advancedAccess) {
  switch (button) {
    case ModeButton::UnAckAutoConnect:
    case ModeButton::UnAckSingleConnect:
      return {advancedAccess, true, false, false, false};
    case ModeButton::AutoConnectMaster:
    case ModeButton::AutoConnectSlave:
      return {false, true, false, false, true};
    case ModeButton::AckSingleConnect:
      return {false, true, false, true, false};
    case ModeButton::HostProtocol:
      return {false, false, true, false, false};
  }
  return {};
}

}  // namespace ui::page
