#pragma once

#include <stdexcept>

namespace model {

// Raised before a write sends anything when the edited settings ask for what the firmware of the
// unit on the link cannot do (dual redundancy, host protocols); the message names the setting
// and the firmware, in the words the user is shown.
class EUnsupportedByFirmware : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace model
