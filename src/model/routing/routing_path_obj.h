#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/routing/routing_paths.h"

namespace model {

// One routing path as an object: a unit model's dial path, and the base of a connection's data.
class TRoutingPathObj {
 public:
  int Compare(const TRoutingPath& path) const { return RoutingPaths::ComparePaths(Path, path); }
  std::string AsText() const { return RoutingPaths::PathToText(Path); }
  // ParsePath into the path; false, with the path unchanged, when the text does not parse.
  bool SetText(std::string_view text) { return RoutingPaths::ParsePath(text, Path); }
  int Length() const { return RoutingPaths::PathLength(Path); }
  std::int32_t Destination() const { return RoutingPaths::PathDestination(Path); }
  void Assign(const TRoutingPath& path) { Path = path; }

  TRoutingPath Path;
};

// The data of a connection node of the system tree: the path, and the unit that the connection
// reaches, kept by the system tree (its name, the tree's handle of its node, and its stored
// serial number). All three are empty or 0 at creation.
class TRoutingPathTreeViewObj : public TRoutingPathObj {
 public:
  std::string AssociatedName;
  void* AssociatedNode = nullptr;
  std::int64_t AssociatedSerial = 0;
};

}  // namespace model
