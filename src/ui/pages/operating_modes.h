#pragma once
// The operating mode of a unit as the modem page shows it: six radio buttons in three groups,
// each standing for a mode byte (&M) and a connect type (&L), and which controls of the "Mode
// Settings" group each mode needs. Qt-free, so the tables are tested without a window.

#include <array>
#include <optional>
#include <string_view>

namespace ui::page {

enum class ModeButton {
  UnAckAutoConnect,    // "Auto Online"
  UnAckSingleConnect,  // "Single Connect", unacknowledged
  AutoConnectMaster,   // "Auto Dial"
  AutoConnectSlave,    // "Auto Answer"
  AckSingleConnect,    // "Single Connect", acknowledged
  HostProtocol,        // "OPR Mode", with the host protocol chosen in its combo
};
inline constexpr int kModeButtonCount = 6;

struct ModeButtonInfo {
  ModeButton button;
  std::string_view control;  // objectName
  std::string_view caption;
  std::string_view group;    // objectName of the group box it sits in
  int mode;                  // &M (for "OPR Mode" the first host protocol's; the combo adds)
  int connectType;           // &L
};

// clang-format off
inline constexpr std::array<ModeButtonInfo, kModeButtonCount> kModeButtons = {{
    {ModeButton::UnAckAutoConnect,   "RadioButton_UnAckAutoConnect",   "Auto Online",    "GroupBox_UnAckMode",     0, 1},
    {ModeButton::UnAckSingleConnect, "RadioButton_UnAckSingleConnect", "Single Connect", "GroupBox_UnAckMode",     0, 0},
    {ModeButton::AutoConnectMaster,  "RadioButton_AutoConnectMaster",  "Auto Dial",      "GroupBox_AckMode",       1, 1},
    {ModeButton::AutoConnectSlave,   "RadioButton_AutoConnectSlave",   "Auto Answer",    "GroupBox_AckMode",       1, 2},
    {ModeButton::AckSingleConnect,   "RadioButton_AckSingleConnect",   "Single Connect", "GroupBox_AckMode",       1, 0},
    {ModeButton::HostProtocol,       "RadioButton_HostProtocol",       "OPR Mode",       "GroupBox_HostProtMode",  2, 1},
}};
// clang-format on

const ModeButtonInfo& InfoOf(ModeButton button);

// The button a unit's (&M, &L) checks, with the host protocol to select for "OPR Mode".
struct ModeChoice {
  std::optional<ModeButton> button;  // none: no button is checked
  int protocol = -1;                 // the protocol combo's index for "OPR Mode"
  // &L was 2 with &M 0, which the unacknowledged mode does not have: the page shows "Auto
  // Online", whose connect type 1 the edited block takes, and counts it as an edit.
  bool connectTypeCorrected = false;
};
// A negative &M checks nothing; "OPR Mode" needs a protocol at index &M - 2 of the combo's
// protocolCount, else nothing is checked.
ModeChoice ModeChoiceFor(int mode, int connectType, int protocolCount);

// The (&M, &L) a checked button stands for; protocol is the combo's index for "OPR Mode".
struct ModeValues {
  int mode;
  int connectType;
};
ModeValues ModeValuesFor(ModeButton button, int protocol);

// The CRC check (&E) a click on a mode button sets: "Disable" in the unacknowledged mode, "On
// RS232" in the acknowledged one; the host protocols leave it.
std::optional<int> CrcCheckForMode(int mode);

// Which parts of the "Mode Settings" group a mode shows.
struct ModeDetails {
  bool broadcast;        // the "Broadcast Settings (Addresses 0 & 128)" group
  bool storedNumbers;    // Z0 and Z3 with their edits and buttons, "RS232 path", "RS485 path"
  bool routingPaths;     // the "OPR Paths" button of the group
  bool connection;       // "Connection Attempts", "DTR Disconnect Delay"
  bool timeouts;         // "Link Check Time", "Inactivity Timeout"
};
ModeDetails ModeDetailsFor(ModeButton button, bool advancedAccess);

}  // namespace ui::page
