#pragma once
// What the unit list shows, worked out without a window: a row per unit of the system in tree
// order (name, address, serial number) leaving out the units whose serial number the caller
// excludes, and the order of the address column. Plain C++, so it is tested on its own.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ui::unit_list {

// A unit of the system as the list needs it.
struct UnitEntry {
  std::string name;
  int unitAddress = 0;
  std::int64_t serialNumber = 0;
};

// A row of the list: the texts of its three columns and the unit it stands for (an index into the
// units it was made from).
struct UnitRow {
  std::string name;
  std::string address;       // decimal
  std::string serialNumber;  // eleven digits, empty for a unit without one
  std::size_t unit = 0;
};

// The rows for the units in their order. A unit is left out when its serial number is one of
// `excludedSerials`, 0 included: a unit without a serial number that excludes its own leaves out
// every unit without one, which has no identity to exchange with it either.
std::vector<UnitRow> ListRows(const std::vector<UnitEntry>& units,
                              const std::vector<std::int64_t>& excludedSerials);

// The address column's order: the texts compared as numbers, anything that is not a whole
// decimal number counting as -1.
int CompareAddressTexts(std::string_view a, std::string_view b);

}  // namespace ui::unit_list
