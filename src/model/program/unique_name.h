#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace model {

// The process-wide counter behind unique element and node names: returns 0, 1, 2, ... in turn.
std::int32_t NextUniqueNumber();

// The first of `base`, `base` + "_(1)", `base` + "_(2)", ... that `taken` does not hold: how a
// unit gets a name no other unit of its system carries, whether added to the tree or read from a
// file that repeats a name.
std::string UniqueName(const std::string& base,
                       const std::function<bool(const std::string&)>& taken);

}  // namespace model
