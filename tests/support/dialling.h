#pragma once

#include <memory>
#include <string>

#include "interaction.h"

namespace testsupport {

// Time between the line end after a typed remote password and "CONNECT": the answer comes in two
// pieces, as it does over the radio.
inline constexpr std::chrono::milliseconds kPasswordConnectDelay{300};

// "ATD<path>": every repeater on the path and the destination (its last address, bit 7 cleared)
// must be remote units of the network, else "NO CARRIER". A unit with a remote access password
// asks for it first with its prompt ("Password:"; a wrong one gives "NO CARRIER"). Then "CONNECT"
// and the session starts, with "<d>OK".
std::unique_ptr<Interaction> dial(std::string pathText);

}  // namespace testsupport
