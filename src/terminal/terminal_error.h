#pragma once
// The one exception type of the terminal core: a size below its minimum, a read past the end of
// the byte queue. Its text is the fixed message of the failing operation.
#include <stdexcept>

namespace terminal {

class ETerminalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace terminal
