/*
 * Parses and prints the text forms of radio paths and routing entries, holds the S-register
 * defaults, and looks settings up by name in kSettings. parseAddresses does the work for both
 * parseRadioPath and the hop part of parseRoutingEntry, and radioPathText and routingEntryText
 * write the same forms back. UnitSettings::defaults fills values from kSettings and registers from
 * kRegisters. get and set find a row by linear search and throw std::out_of_range for an unknown
 * name.
 */
#include "unit_settings.h"

#include <charconv>
#include <stdexcept>

namespace testsupport {

namespace {

// The whole text must be one decimal integer: "12a", "" and " 5" fail, while "-1" parses as -1.
std::optional<int> toInt(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Only spaces are trimmed, so fields may be written as "3, 12".
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Cuts text at commas; every field must be a number in 0..255.
std::optional<RadioPath> parseAddresses(std::string_view text) {
  RadioPath path;
  // Blank text is the empty path, but a trailing comma as in "3," fails, because its empty last
  // field is no number.
  if (trimmed(text).empty()) return path;
  while (true) {
    auto comma = text.find(',');
    // For the last field comma is npos, so substr takes the rest of the text.
    auto value = toInt(trimmed(text.substr(0, comma)));
    if (!value || *value < 0 || *value > 255) return std::nullopt;
    path.push_back(*value);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  // The count is checked after every field has parsed, so eight valid addresses still fail.
  if (path.size() > kMaxHops) return std::nullopt;
  return path;
}

}  // namespace

// S13 is read-only, but a full write sends it: the unit takes the item and keeps its value.
const std::array<RegisterInfo, kRegisterCount> kRegisters = {{
    {1, RegisterAccess::Stored},   // S0
    {50, RegisterAccess::Stored},  // S1
    {43, RegisterAccess::Stored},  // S2
    {13, RegisterAccess::Stored},  // S3
    {10, RegisterAccess::Stored},  // S4
    {8, RegisterAccess::Stored},   // S5
    {0, RegisterAccess::Stored},   // S6
    {5, RegisterAccess::Stored},   // S7
    {0, RegisterAccess::Stored},   // S8
    {0, RegisterAccess::Status},   // S9
    {3, RegisterAccess::Stored},   // S10
    {5, RegisterAccess::Stored},   // S11
    {0, RegisterAccess::Stored},   // S12
    {1, RegisterAccess::Ignored},  // S13
    {62, RegisterAccess::Stored},  // S14
    {0, RegisterAccess::Stored},   // S15
    {0, RegisterAccess::Stored},   // S16
    {0, RegisterAccess::Stored},   // S17
    {0, RegisterAccess::Stored},   // S18
    {0, RegisterAccess::Stored},   // S19
    {0, RegisterAccess::Stored},   // S20
    {0, RegisterAccess::Stored},   // S21
    {0, RegisterAccess::Stored},   // S22
    {0, RegisterAccess::Stored},   // S23
    {0, RegisterAccess::Stored},   // S24
    {0, RegisterAccess::Stored},   // S25
    {10, RegisterAccess::Stored},  // S26
    {0, RegisterAccess::Stored},   // S27
    {0, RegisterAccess::Stored},   // S28
    {0, RegisterAccess::Stored},   // S29
    {5, RegisterAccess::Stored},   // S30
    {0, RegisterAccess::Status},   // S31
    {0, RegisterAccess::Status},   // S32
    {0, RegisterAccess::Live},     // S33
    {0, RegisterAccess::Status},   // S34
    {0, RegisterAccess::Status},   // S35
    {0, RegisterAccess::Status},   // S36
}};

// Returns the first row whose name matches exactly; case matters.
std::optional<std::size_t> settingIndex(std::string_view name) {
  for (std::size_t i = 0; i < kSettingCount; ++i) {
    if (kSettings[i].name == name) return i;
  }
  return std::nullopt;
}

std::optional<RadioPath> parseRadioPath(std::string_view text) { return parseAddresses(text); }

// Addresses are joined with bare commas: {3, 12} gives "3,12" and the empty path gives "".
std::string radioPathText(const RadioPath& path) {
  std::string text;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (i > 0) text += ',';
    text += std::to_string(path[i]);
  }
  return text;
}

// "10-19:3,4,140" gives first 10, second 19 and hops {3, 4, 140}; text without a colon is no
// entry.
std::optional<RoutingEntry> parseRoutingEntry(std::string_view text) {
  auto colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  RoutingEntry entry;
  std::string_view range = text.substr(0, colon);
  auto dash = range.find('-');
  std::string_view first = trimmed(range.substr(0, dash));
  // An empty first part leaves first at -1, as in ":2".
  if (!first.empty()) {
    auto value = toInt(first);
    if (!value || *value < 0 || *value > 255) return std::nullopt;
    entry.first = *value;
  }
  if (dash != std::string_view::npos) {
    auto value = toInt(trimmed(range.substr(dash + 1)));
    // A range end needs a range start, so "-5:1" fails with first still -1.
    if (!value || *value < 0 || *value > 255 || entry.first < 0) return std::nullopt;
    entry.second = *value;
  }
  // A path of the single hop -1 is how an entry without hops is written.
  std::string_view hops = trimmed(text.substr(colon + 1));
  // "-1" gives an entry with no hops, just as "5:" does through parseAddresses of empty text.
  if (hops == "-1") return entry;
  auto path = parseAddresses(hops);
  if (!path) return std::nullopt;
  entry.hops = *path;
  return entry;
}

// The range end is printed only with a start, and an entry without hops prints as "5:", never with
// -1.
std::string routingEntryText(const RoutingEntry& entry) {
  std::string text;
  if (entry.first >= 0) text += std::to_string(entry.first);
  if (entry.first >= 0 && entry.second >= 0) text += "-" + std::to_string(entry.second);
  return text + ":" + radioPathText(entry.hops);
}

UnitSettings UnitSettings::defaults() {
  UnitSettings settings;
  // Each value takes its row's default, so values[i] lines up with kSettings[i].
  for (std::size_t i = 0; i < kSettingCount; ++i) settings.values[i] = kSettings[i].defaultValue;
  for (int i = 0; i < kRegisterCount; ++i) settings.registers[i] = kRegisters[i].defaultValue;
  return settings;
}

// Looks the name up in kSettings and returns the stored value at that row.
int UnitSettings::get(std::string_view name) const {
  auto index = settingIndex(name);
  if (!index) throw std::out_of_range("no setting " + std::string(name));
  return values[*index];
}

void UnitSettings::set(std::string_view name, int value) {
  auto index = settingIndex(name);
  if (!index) throw std::out_of_range("no setting " + std::string(name));
  // The value is stored as given, without checking it against the row's min and max.
  values[*index] = value;
}

}  // namespace testsupport
