#include "model/unit/unit_model.h"

namespace model {
namespace {

// Operating modes 0 and 1 dial their stored numbers 0 and 3; modes 2 and up route through the
// routing table.
constexpr int kFirstRoutedMode = 2;
constexpr std::array<int, 2> kDialledStoredNumbers = {0, 3};

bool DialsStoredNumbers(const TK762Runit& unit) {
  const int mode = unit.Edited.Configuration.OperatingMode;
  return mode >= 0 && mode < kFirstRoutedMode;
}

bool UsesRoutingTable(const TK762Runit& unit) {
  return unit.Edited.Configuration.OperatingMode >= kFirstRoutedMode;
}

bool MatchStoredNumbersTo(const TK762Runit& owner, TK762Runit::PathEnd end, const TK762Runit& a,
                          const TK762Runit& b, TRoutingPath& path) {
  for (int n : kDialledStoredNumbers) {
    const TRoutingPath& candidate = owner.Edited.Configuration.StoredNumbers.Entry(n);
    if (TK762Runit::MatchPathTo(candidate, end, a, b, path)) return true;
  }
  return false;
}

// The paths of one end of the link, in the order they are tried.
bool MatchEndTo(const TK762Runit& owner, TK762Runit::PathEnd end, const TK762Runit& a,
                const TK762Runit& b, TRoutingPath& path) {
  if (DialsStoredNumbers(owner)) return MatchStoredNumbersTo(owner, end, a, b, path);
  if (UsesRoutingTable(owner)) {
    return TK762Runit::MatchRoutingTableTo(owner.Edited.Configuration.RoutingPaths, end, a, b,
                                           path);
  }
  return false;
}

}  // namespace

void TK762Runit::FindPathBetween(const TK762Runit& a, const TK762Runit& b, TRoutingPath& path) {
  if (MatchEndTo(b, PathEnd::B, a, b, path) || MatchEndTo(a, PathEnd::A, a, b, path)) return;
  RoutingPaths::ClearPath(path);
}

bool TK762Runit::MatchPathTo(const TRoutingPath& candidate, PathEnd owner, const TK762Runit& a,
                             const TK762Runit& b, TRoutingPath& path) {
  // An empty path leads nowhere; one through address 0 is never taken.
  if (RoutingPaths::PathLength(candidate) == 0 || RoutingPaths::PathHasZero(candidate)) {
    return false;
  }
  const TRoutingPath masked = RoutingPaths::MaskPath(candidate);
  const std::int32_t destination = RoutingPaths::PathDestination(masked);
  const std::int32_t addressA = a.Edited.Configuration.UnitAddress;
  const std::int32_t addressB = b.Edited.Configuration.UnitAddress;
  if (owner == PathEnd::A) {
    if (destination != addressB) return false;
    path = masked;
    return true;
  }
  if (destination != addressA) return false;
  // B's path to A, turned round: its repeaters in reverse order, then B.
  TRoutingPath repeaters = masked;
  repeaters[RoutingPaths::LastUsedIndex(masked)] = kUnusedAddress;
  path = RoutingPaths::ReversePath(repeaters);
  path[RoutingPaths::PathLength(path)] = addressB;
  return true;
}

bool TK762Runit::MatchRoutingTableTo(const TRoutingPathsObj& table, PathEnd owner,
                                     const TK762Runit& a, const TK762Runit& b,
                                     TRoutingPath& path) {
  for (int i = 0; i < TRoutingPathsObj::kCount; ++i) {
    if (table.IsUsed(i) && MatchPathTo(table.Entry(i).Hops, owner, a, b, path)) return true;
  }
  return false;
}

}  // namespace model
