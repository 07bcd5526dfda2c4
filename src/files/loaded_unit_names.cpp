#include "files/loaded_unit_names.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "files/attribute_rules.h"
#include "model/program/unique_name.h"

namespace files {

namespace {

// The units of each name, in file order.
using UnitsOfName = std::unordered_map<std::string, std::vector<std::size_t>>;

UnitsOfName IndexByName(const std::vector<LoadedUnit>& units) {
  UnitsOfName index;
  for (std::size_t i = 0; i < units.size(); ++i) index[units[i].unit->Name].push_back(i);
  return index;
}

// Every name a unit or a connection of the file carries. A new name takes none of them, so that
// no connection comes to reach a unit it did not name.
std::unordered_set<std::string> NamesInUse(const std::vector<LoadedUnit>& units) {
  std::unordered_set<std::string> names;
  for (const LoadedUnit& loaded : units) {
    names.insert(loaded.unit->Name);
    for (const auto& connection : loaded.connections) names.insert(connection.AssociatedName);
  }
  return names;
}

// Room for the longest suffix, "_(" and ten digits and ")".
constexpr std::size_t kSuffixRoom = 13;

// The name a suffix is put after: the name itself, or, for a name as long as a file holds, the
// name cut at a character so that it still fits with its suffix and the system saves.
std::string SuffixBase(const std::string& name) {
  if (name.size() + kSuffixRoom <= kMaxAttributeLength) return name;
  std::size_t end = kMaxAttributeLength - kSuffixRoom;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end);
}

// Of the units that carried the name a connection gives, the one its path leads to.
std::size_t MeantUnit(const model::TRoutingPathTreeViewObj& connection,
                      const std::vector<std::size_t>& namesakes,
                      const std::vector<LoadedUnit>& units) {
  const std::int32_t destination = connection.Destination();
  const auto reached = std::find_if(namesakes.begin(), namesakes.end(), [&](std::size_t i) {
    return units[i].unit->Edited.Configuration.UnitAddress == destination;
  });
  return reached != namesakes.end() ? *reached : namesakes.front();
}

}  // namespace

std::vector<RenamedUnit> MakeUnitNamesUnique(std::vector<LoadedUnit>& units) {
  const UnitsOfName unitsOfName = IndexByName(units);
  std::vector<RenamedUnit> renamed;
  std::unordered_set<std::string> inUse;
  for (std::size_t i = 0; i < units.size(); ++i) {
    std::string& name = units[i].unit->Name;
    if (unitsOfName.at(name).front() == i) continue;
    if (renamed.empty()) inUse = NamesInUse(units);
    const std::string base = SuffixBase(name);
    std::string used = model::UniqueName(
        base, [&](const std::string& text) { return text == base || inUse.contains(text); });
    inUse.insert(used);
    renamed.push_back({std::exchange(name, used), std::move(used)});
  }
  if (renamed.empty()) return renamed;
  for (LoadedUnit& owner : units) {
    for (auto& connection : owner.connections) {
      const auto namesakes = unitsOfName.find(connection.AssociatedName);
      if (namesakes == unitsOfName.end() || namesakes->second.size() < 2) continue;
      connection.AssociatedName = units[MeantUnit(connection, namesakes->second, units)].unit->Name;
    }
  }
  return renamed;
}

}  // namespace files
