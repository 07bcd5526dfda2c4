#pragma once

#include <cstdint>

namespace model {

// The process-wide counter behind unique element and node names: returns 0, 1, 2, ... in turn.
std::int32_t NextUniqueNumber();

}  // namespace model
