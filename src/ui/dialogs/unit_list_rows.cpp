/*
 * Turns the units into the list's rows and orders the address column, as pure functions over the
 * vectors given.
 */
#include "ui/dialogs/unit_list_rows.h"

#include <algorithm>

#include "model/text/text_fields.h"
#include "model/unit/unit_model.h"

namespace ui::unit_list {

namespace {

// Text that does not parse as a signed decimal becomes -1, so it sorts before address 0.
int AddressValue(std::string_view text) {
  std::int32_t value = 0;
  return model::TextFields::ParseSignedDecimal(text, value) ? value : -1;
}

bool IsExcluded(std::int64_t serial, const std::vector<std::int64_t>& excludedSerials) {
  return std::find(excludedSerials.begin(), excludedSerials.end(), serial) !=
         excludedSerials.end();
}

}  // namespace

std::vector<UnitRow> ListRows(const std::vector<UnitEntry>& units,
                              const std::vector<std::int64_t>& excludedSerials) {
  std::vector<UnitRow> rows;
  rows.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const UnitEntry& unit = units[i];
    if (IsExcluded(unit.serialNumber, excludedSerials)) continue;
    // The row's unit is i, the unit's position in units, not the number of rows kept: with the
    // second of three units excluded, the rows carry 0 and 2.
    rows.push_back({unit.name, std::to_string(unit.unitAddress),
                    model::TK762Runit::FormatSerialNumber(unit.serialNumber), i});
  }
  return rows;
}

int CompareAddressTexts(std::string_view a, std::string_view b) {
  const int x = AddressValue(a);
  const int y = AddressValue(b);
  return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace ui::unit_list
