#pragma once
// The messages of single mode's own commands, defined once; tests compare with the literal text.

#include <string_view>

namespace ui::SingleModeTexts {

// A unit refused the protected-mode password given with a serial number or hardware revision.
inline constexpr std::string_view kInvalidPassword = "Invalid password";
inline constexpr std::string_view kCommunicationError = "Communication Error";
// A write changed the settings of the radio link to the remote unit: the session ends.
inline constexpr std::string_view kDisconnectingFromRemote = "Disconnecting from remote unit";
// The signal strength stream did not start.
inline constexpr std::string_view kUnableToCommunicate = "Unable to communicate with unit";

}  // namespace ui::SingleModeTexts
