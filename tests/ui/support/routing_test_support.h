#pragma once
// Routing paths written the short way in the routing tests.

#include <cstddef>
#include <initializer_list>

#include "model/routing/routing_paths.h"

namespace uitest {

// The path through the addresses in order; the places after them stay unused (-1).
inline model::TRoutingPath Path(std::initializer_list<int> addresses) {
  model::TRoutingPath path;
  std::size_t i = 0;
  for (int address : addresses) path[i++] = address;
  return path;
}

}  // namespace uitest
