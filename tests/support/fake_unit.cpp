/*
 * Builds a simulated unit's replies and state changes: firmware and frequency text turned into
 * numbers, frequencies snapped onto the board's channel grid, the AT&P? routing reply, and the ATZ
 * and AT&F resets. For the AT&V reply, settingsItems() gathers items into groups and
 * configurationLines() then lays them out as the unit's SettingsLayout says. Both resets rebuild
 * the settings from a stored or default copy but carry over every register not marked Stored, so
 * live status survives them. The formatting helpers share the unit's Dialect, whose leftOut list
 * filters items by name, registers included as "S7".
 */
#include "fake_unit.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace testsupport {

namespace {

// The five item groups that come before the register lines; settings pick one by reportLine, while
// groups 3 and 4 take the frequencies and the stored numbers.
constexpr int kLinesBeforeRegisters = 5;
// Inclusive register ranges, one AT&V line each; the last ends at S36, but firmware below V3 stops
// at S35.
constexpr int kRegisterLines[][2] = {{0, 12}, {13, 25}, {26, 36}};

std::optional<std::int64_t> toInt64(std::string_view text) {
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Empty text, a parse error or trailing characters all fail, so "12a" gives nullopt rather than
  // 12.
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Reads "460.0063" exactly into Hz; digits past the Hz are dropped.
std::optional<std::int64_t> parseMHz(std::string_view text) {
  auto point = text.find('.');
  std::string_view whole = text.substr(0, point);
  std::string fraction =
      point == std::string_view::npos ? std::string() : std::string(text.substr(point + 1));
  // A second point, or a whole part that is empty or longer than six digits, rejects the text.
  if (whole.empty() || whole.size() > 6 || fraction.find('.') != std::string::npos) {
    return std::nullopt;
  }
  // The fraction is filled or cut to six digits, that is Hz: "460.0063" gives "006300", 6300 Hz,
  // and 460006300 in all; "460.12345678" keeps only "123456".
  fraction.resize(6, '0');
  auto mhz = toInt64(whole);
  auto hz = toInt64(fraction);
  if (!mhz || !hz) return std::nullopt;
  return *mhz * 1'000'000 + *hz;
}

// Where the channel grid starts for the two board names it matches; any other board's grid starts
// at 0 Hz.
std::int64_t gridBase(std::string_view board) {
  if (board.find("Q310") != std::string_view::npos) return 300'000'000;
  if (board.find("Q110") != std::string_view::npos) return 100'000'000;
  return 0;
}

// Copies each register not marked Stored from the current settings, so a reset rebuilds only
// stored values.
void keepLiveRegisters(UnitSettings& into, const UnitSettings& from) {
  for (int i = 0; i < kRegisterCount; ++i) {
    if (kRegisters[i].access != RegisterAccess::Stored) into.registers[i] = from.registers[i];
  }
}

}  // namespace

int UnitIdentity::firmwareNumber() const {
  auto point = firmware.find('.');
  if (point == std::string::npos) return -1;
  auto major = toInt64(std::string_view(firmware).substr(0, point));
  auto minor = toInt64(std::string_view(firmware).substr(point + 1));
  // Each part must be below 255, so the number stays below 255 x 256 + 255.
  if (!major || !minor || *major >= 255 || *minor >= 255) return -1;
  return static_cast<int>(*major * 256 + *minor);
}

std::string frequencyText(std::int64_t hz) {
  // The hundreds of Hz below the MHz, filled to four digits: 460006300 gives 6300 / 100 = 63,
  // shown as "0063".
  std::string fraction = std::to_string((hz % 1'000'000) / 100);
  fraction.insert(0, 4 - fraction.size(), '0');
  return std::to_string(hz / 1'000'000) + "." + fraction;
}

namespace {

// A number with leading zeros to the width.
std::string padded(int value, std::size_t width) {
  std::string text = std::to_string(value);
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

// Items read by their first character ("E1", "\C6") keep one digit whatever the dialect.
bool isFlag(const SettingInfo& info) { return info.max <= 1 || info.name == "\\C"; }

// The settings as items, a group for each kind of setting: the items a unit lists on one line,
// spelt in the unit's dialect; the dialect's own items a group of their own.
std::vector<std::vector<std::string>> settingsItems(const FakeUnit& unit) {
  const UnitSettings& settings = unit.settings;
  const Dialect& dialect = unit.dialect;
  // An item is listed unless its name is in the dialect's leftOut.
  auto listed = [&dialect](const std::string& name) {
    return std::find(dialect.leftOut.begin(), dialect.leftOut.end(), name) == dialect.leftOut.end();
  };
  std::vector<std::vector<std::string>> groups(kLinesBeforeRegisters);
  auto add = [&listed](std::vector<std::string>& group, const std::string& name,
                       const std::string& item) {
    if (listed(name)) group.push_back(item);
  };
  for (std::size_t i = 0; i < kSettingCount; ++i) {
    const SettingInfo& info = kSettings[i];
    // Settings that need V3 are not listed at all for firmware below V3.
    if (info.fromV3 && !unit.hasFirmware3()) continue;
    const int value = settings.values[i];
    // Only settings that are not flags are padded: with paddedValues a value of 12 reads "012",
    // while a flag keeps "1".
    const bool pad = dialect.paddedValues && !isFlag(info);
    add(groups[info.reportLine], std::string(info.name),
        std::string(info.name) + (pad ? padded(value, 3) : std::to_string(value)));
  }
  auto withLimits = [](std::string_view name, std::int64_t hz, std::int64_t min, std::int64_t max) {
    return std::string(name) + "=" + frequencyText(hz) + " (" + frequencyText(min) + "-" +
           frequencyText(max) + ")";
  };
  const RadioRange& range = unit.range;
  add(groups[3], "FT", withLimits("FT", settings.txHz, range.txMin, range.txMax));
  add(groups[3], "FR", withLimits("FR", settings.rxHz, range.rxMin, range.rxMax));
  for (int i = 0; i < kStoredNumbers; ++i) {
    const std::string name = "&Z" + std::to_string(i);
    add(groups[4], name, name + "=" + radioPathText(settings.storedNumbers[i]));
  }
  int lastRegister = unit.hasFirmware3() ? 36 : 35;
  const bool zeros = dialect.zeroPaddedRegisters;
  for (const auto& [from, to] : kRegisterLines) {
    // Each register range becomes a group of its own after the first five.
    std::vector<std::string>& group = groups.emplace_back();
    for (int r = from; r <= to && r <= lastRegister; ++r) {
      const int value = settings.registers[r];
      add(group, "S" + std::to_string(r),
          "S" + (zeros ? padded(r, 2) : std::to_string(r)) + ":" +
              (zeros ? padded(value, 3) : std::to_string(value)));
    }
  }
  // Extra tokens are split on whitespace and are not checked against leftOut.
  std::vector<std::string>& extra = groups.emplace_back();
  std::istringstream tokens(dialect.extraItems);
  for (std::string token; tokens >> token;) extra.push_back(token);
  // Groups left empty by leftOut or the firmware are dropped, so no blank line is sent.
  std::erase_if(groups, [](const std::vector<std::string>& group) { return group.empty(); });
  return groups;
}

// Items into lines of at most `width` characters, each filled with blanks to the width.
std::vector<std::string> packedLines(const std::vector<std::string>& items, std::size_t width,
                                     std::string_view separator) {
  std::vector<std::string> lines;
  for (const std::string& item : items) {
    // The 1 counts the separator, which is one character either way. The first item, or an item
    // that does not fit, starts a new line and is never cut: at width 20, "A" then "B" gives "A B"
    // filled with blanks to 20.
    if (!lines.empty() && lines.back().size() + 1 + item.size() <= width) {
      lines.back() += std::string(separator) + item;
    } else {
      lines.push_back(item);
    }
  }
  // A line already longer than the width is kept as it is.
  for (std::string& line : lines) line.resize(std::max(line.size(), width), ' ');
  return lines;
}

std::string joined(std::vector<std::string>::const_iterator from,
                   std::vector<std::string>::const_iterator to, std::string_view separator) {
  std::string line;
  for (auto item = from; item != to; ++item) {
    // The separator goes only between items, never before the first.
    if (!line.empty()) line += separator;
    line += *item;
  }
  return line;
}

}  // namespace

std::vector<std::string> FakeUnit::configurationLines() const {
  const std::vector<std::vector<std::string>> groups = settingsItems(*this);
  const std::string_view separator = dialect.crBetweenItems ? "\r" : " ";
  std::vector<std::string> lines;
  // ByKind sends each group as one line; the other layouts first flatten all groups into one item
  // list, so lines break where the layout puts them.
  if (settingsLayout.kind == SettingsLayout::Kind::ByKind) {
    for (const auto& group : groups) lines.push_back(joined(group.begin(), group.end(), separator));
    return lines;
  }
  std::vector<std::string> items;
  for (const auto& group : groups) items.insert(items.end(), group.begin(), group.end());
  if (settingsLayout.kind == SettingsLayout::Kind::LineWidth) {
    return packedLines(items, settingsLayout.count, separator);
  }
  // A count of 0 is taken as 1 item a line; 7 items at 3 a line give lines of 3, 3 and 1.
  const std::size_t perLine = std::max<std::size_t>(settingsLayout.count, 1);
  for (std::size_t at = 0; at < items.size(); at += perLine) {
    auto end = items.begin() + static_cast<std::ptrdiff_t>(std::min(at + perLine, items.size()));
    lines.push_back(joined(items.begin() + static_cast<std::ptrdiff_t>(at), end, separator));
  }
  return lines;
}

std::vector<std::string> FakeUnit::routingLines() const {
  std::vector<std::string> lines;
  // The header is sent only when the dialect sets one, and unused routing slots give no line, so
  // an empty table can answer with no lines.
  if (!dialect.routingHeader.empty()) lines.push_back(dialect.routingHeader);
  for (int i = 0; i < kRoutingEntries; ++i) {
    if (settings.routing[i]) {
      lines.push_back("&P" + std::to_string(i) + "=" + routingEntryText(*settings.routing[i]));
    }
  }
  return lines;
}

std::optional<std::int64_t> FakeUnit::gridFrequency(std::string_view text) const {
  auto hz = parseMHz(text);
  if (!hz) return std::nullopt;
  std::int64_t base = gridBase(identity.radioBoard);
  // A \C value of 5 gives a 5000 Hz step; any other value gives 6250 Hz.
  std::int64_t step = settings.get("\\C") == 5 ? 5000 : 6250;
  std::int64_t truncated = *hz - *hz % 100;
  if (truncated < base) return std::nullopt;
  // Floors onto the grid: 460006300 on a grid starting at 300 MHz with the 6250 Hz step gives
  // 160006300 / 6250 = 25601 steps, so 460006250.
  return base + (truncated - base) / step * step;
}

void FakeUnit::reset() {
  // The saved copy comes back except for the live registers; then protected mode and any test mode
  // end.
  UnitSettings restored = saved;
  keepLiveRegisters(restored, settings);
  settings = restored;
  protectedMode = false;
  testMode = 0;
}

void FakeUnit::restoreFactorySettings() {
  // The factory values replace the settings in force, but saved is left as it was, so a later ATZ
  // brings the saved ones back.
  UnitSettings factory = UnitSettings::defaults();
  keepLiveRegisters(factory, settings);
  settings = factory;
}

}  // namespace testsupport
