#pragma once

#include <stdexcept>

namespace model {

// Raised before a write sends what must not reach a unit; the message says why, in the words
// the user is shown.
class EWriteRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raised before a write sends anything when the edited settings ask for what the firmware of the
// unit on the link cannot do (dual redundancy, host protocols); the message names the setting
// and the firmware.
class EUnsupportedByFirmware : public EWriteRefused {
 public:
  using EWriteRefused::EWriteRefused;
};

// The refusal of a key of sixteen zero bytes, the key anyone would try first: it comes of a
// system string or key that was never set or could not be read, and is never written to a unit.
inline constexpr const char* kZeroKeyRefused =
    "The encryption key is sixteen zero bytes, a key anyone can guess; it is not written to the "
    "unit.\r\n\r\nEnter the system string or key first.";

}  // namespace model
