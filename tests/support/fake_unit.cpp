#include "fake_unit.h"

#include <charconv>

namespace testsupport {

namespace {

constexpr int kLinesBeforeRegisters = 5;
constexpr int kRegisterLines[][2] = {{0, 12}, {13, 25}, {26, 36}};

std::optional<std::int64_t> toInt64(std::string_view text) {
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Reads "460.0063" exactly into Hz; digits past the Hz are dropped.
std::optional<std::int64_t> parseMHz(std::string_view text) {
  auto point = text.find('.');
  std::string_view whole = text.substr(0, point);
  std::string fraction =
      point == std::string_view::npos ? std::string() : std::string(text.substr(point + 1));
  if (whole.empty() || whole.size() > 6 || fraction.find('.') != std::string::npos) {
    return std::nullopt;
  }
  fraction.resize(6, '0');
  auto mhz = toInt64(whole);
  auto hz = toInt64(fraction);
  if (!mhz || !hz) return std::nullopt;
  return *mhz * 1'000'000 + *hz;
}

std::int64_t gridBase(std::string_view board) {
  if (board.find("Q310") != std::string_view::npos) return 300'000'000;
  if (board.find("Q110") != std::string_view::npos) return 100'000'000;
  return 0;
}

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
  if (!major || !minor || *major >= 255 || *minor >= 255) return -1;
  return static_cast<int>(*major * 256 + *minor);
}

std::string frequencyText(std::int64_t hz) {
  std::string fraction = std::to_string((hz % 1'000'000) / 100);
  fraction.insert(0, 4 - fraction.size(), '0');
  return std::to_string(hz / 1'000'000) + "." + fraction;
}

std::vector<std::string> FakeUnit::configurationLines() const {
  std::vector<std::string> lines(kLinesBeforeRegisters);
  for (std::size_t i = 0; i < kSettingCount; ++i) {
    const SettingInfo& info = kSettings[i];
    if (info.fromV3 && !hasFirmware3()) continue;
    std::string& line = lines[info.reportLine];
    if (!line.empty()) line += ' ';
    line += std::string(info.name) + std::to_string(settings.values[i]);
  }
  auto limits = [](std::int64_t min, std::int64_t max) {
    return " (" + frequencyText(min) + "-" + frequencyText(max) + ")";
  };
  lines[3] = "FT=" + frequencyText(settings.txHz) + limits(range.txMin, range.txMax) +
             " FR=" + frequencyText(settings.rxHz) + limits(range.rxMin, range.rxMax);
  for (int i = 0; i < kStoredNumbers; ++i) {
    if (i > 0) lines[4] += ' ';
    lines[4] += "&Z" + std::to_string(i) + "=" + radioPathText(settings.storedNumbers[i]);
  }
  int lastRegister = hasFirmware3() ? 36 : 35;
  for (const auto& [from, to] : kRegisterLines) {
    std::string line;
    for (int r = from; r <= to && r <= lastRegister; ++r) {
      if (!line.empty()) line += ' ';
      line += "S" + std::to_string(r) + ":" + std::to_string(settings.registers[r]);
    }
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> FakeUnit::routingLines() const {
  std::vector<std::string> lines;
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
  std::int64_t step = settings.get("\\C") == 5 ? 5000 : 6250;
  std::int64_t truncated = *hz - *hz % 100;
  if (truncated < base) return std::nullopt;
  return base + (truncated - base) / step * step;
}

void FakeUnit::reset() {
  UnitSettings restored = saved;
  keepLiveRegisters(restored, settings);
  settings = restored;
  protectedMode = false;
  testMode = 0;
}

void FakeUnit::restoreFactorySettings() {
  UnitSettings factory = UnitSettings::defaults();
  keepLiveRegisters(factory, settings);
  settings = factory;
}

}  // namespace testsupport
