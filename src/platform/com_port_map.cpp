/*
 * Builds the table from COM numbers to serial device paths. A non-blank override variable supplies
 * the whole table; otherwise the pairs of the user store go in first, and detected ttyS lines and
 * USB adapters fill in the numbers and devices left over. Each number is mapped once: a later
 * duplicate is dropped and, like every malformed entry or unreadable store, recorded as a problem
 * text rather than stopping the build. The finished table is sorted by number, and presentPorts
 * filters it to the devices that exist when it is called.
 */
#include "platform/com_port_map.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>

#include "platform/system_error.h"
#include "platform/user_store.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr int kUartCount = 32;
// The serial core's port type for a ttyS line with no UART behind it.
constexpr int kPortUnknown = 0;

// Only spaces and tabs are trimmed; all-blank text becomes empty.
std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::optional<int> decimalNumber(std::string_view text) {
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text must be the number: empty text, trailing characters, overflow or a negative
  // value give nullopt.
  if (error != std::errc() || end != text.data() + text.size() || number < 0) return std::nullopt;
  return number;
}

// A decimal port number of 1 or more, or nullopt.
std::optional<int> portNumber(std::string_view text) {
  const auto number = decimalNumber(text);
  return number && *number >= 1 ? number : std::nullopt;
}

// Reads the first integer of the line's sysfs type file; a missing or non-numeric file gives
// nullopt.
std::optional<int> uartType(const fs::path& sysRoot, const std::string& name) {
  std::ifstream in(sysRoot / "class" / "tty" / name / "type");
  int type = 0;
  if (!(in >> type)) return std::nullopt;
  return type;
}

// The devices named prefix<digits> below the root, in numeric order.
std::vector<std::string> numberedDevices(const fs::path& devRoot, std::string_view prefix) {
  std::vector<std::pair<int, std::string>> found;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(devRoot, error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    if (const auto number = decimalNumber(std::string_view(name).substr(prefix.size())))
      found.emplace_back(*number, name);
  }
  // Pairs sort by number first, so ttyUSB2 comes before ttyUSB10; a root that cannot be listed
  // gives no names.
  std::sort(found.begin(), found.end());
  std::vector<std::string> names;
  for (auto& [number, name] : found) names.push_back((devRoot / name).string());
  return names;
}

// Resolves links and relative parts, so that two spellings of one device compare equal; on error
// the path is used as given.
fs::path canonicalOrSelf(const fs::path& path) {
  std::error_code error;
  fs::path canonical = fs::weakly_canonical(path, error);
  return error ? path : canonical;
}

}  // namespace

std::string comName(int number) { return "COM" + std::to_string(number); }

ComPortSources ComPortMap::currentSources() {
  ComPortSources sources;
  if (const char* text = std::getenv(kOverrideVariable)) sources.override = text;
  sources.userStoreFile = UserStore::pathFor(kStoreKeyRoot);
  return sources;
}

ComPortMap::ComPortMap(const ComPortSources& sources) {
  // A blank override counts as unset.
  if (sources.override && !trimmed(*sources.override).empty()) {
    addOverride(*sources.override);
  } else {
    addUserMap(sources.userStoreFile);
    addDefaults(sources.devRoot, sources.sysRoot);
  }
  // Numbers are unique by this point, so sorting by number alone fixes the order.
  std::sort(ports_.begin(), ports_.end(),
            [](const ComPort& a, const ComPort& b) { return a.number < b.number; });
}

bool ComPortMap::add(int number, std::string path, const std::string& source) {
  // The first mapping of a number wins; a duplicate is reported and add returns false.
  if (devicePath(number)) {
    problems_.push_back(source + ": " + comName(number) + " is mapped twice; the first stays");
    return false;
  }
  ports_.push_back(ComPort{number, std::move(path)});
  return true;
}

void ComPortMap::addOverride(const std::string& text) {
  std::string_view rest = text;
  // Items are split at ';': " 1 = /dev/ttyS0 ;; 3=/dev/ttyUSB0" maps COM1 and COM3, and the empty
  // item between them is skipped.
  while (!rest.empty()) {
    const auto end = rest.find(';');
    const std::string_view item = trimmed(rest.substr(0, end));
    // When no ';' is left, the rest is the last item and is consumed whole.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (item.empty()) continue;
    const auto equals = item.find('=');
    const auto number =
        equals == std::string_view::npos ? std::nullopt : portNumber(trimmed(item.substr(0, equals)));
    const std::string_view path =
        equals == std::string_view::npos ? std::string_view{} : trimmed(item.substr(equals + 1));
    if (!number || path.empty()) {
      problems_.push_back(std::string(kOverrideVariable) + ": '" + std::string(item) +
                          "' is not a pair n=path with n of 1 or more");
      continue;
    }
    add(*number, std::string(path), kOverrideVariable);
  }
}

void ComPortMap::addUserMap(const fs::path& storeFile) {
  const std::string source = storeFile.string() + " [" + kStoreSection + "]";
  try {
    const UserStore store(storeFile);
    for (const std::string& key : store.keys(kStoreSection)) {
      // OR-ing with 0x20 lowers ASCII capitals, so "COM5", "com5" and "Com5" all give port 5;
      // "COM" alone is too short.
      const bool comKey = key.size() > 3 && (key[0] | 0x20) == 'c' && (key[1] | 0x20) == 'o' &&
                          (key[2] | 0x20) == 'm';
      const auto number = comKey ? portNumber(std::string_view(key).substr(3)) : std::nullopt;
      const std::string path = store.value(kStoreSection, key).value_or("");
      if (!number || path.empty()) {
        problems_.push_back(source + ": '" + key + "=" + path +
                            "' is not a pair COMn=path with n of 1 or more");
        continue;
      }
      add(*number, path, source);
    }
  } catch (const SystemError& error) {
    problems_.push_back(std::string(error.what()) +
                        "; the ports it maps are not used and the file is left as it is");
  }
}

void ComPortMap::addDefaults(const fs::path& devRoot, const fs::path& sysRoot) {
  std::vector<fs::path> named;
  // Runs after the user map, so the canonical paths of its devices keep a device it already mapped
  // from getting a second number.
  for (const ComPort& port : ports_) named.push_back(canonicalOrSelf(port.path));
  const auto userNamed = [&](const std::string& path) {
    return std::find(named.begin(), named.end(), canonicalOrSelf(path)) != named.end();
  };

  std::error_code error;
  for (int line = 0; line < kUartCount; ++line) {
    const std::string name = "ttyS" + std::to_string(line);
    const std::string path = (devRoot / name).string();
    // ttyS0 becomes COM1. A line is skipped when its device is missing, or when the user map
    // already holds its number or its device.
    if (!fs::exists(path, error) || devicePath(line + 1) || userNamed(path)) continue;
    const auto type = uartType(sysRoot, name);
    // A line is added only when its type file is readable and its type is not kPortUnknown.
    if (type && *type != kPortUnknown) ports_.push_back(ComPort{line + 1, path});
  }
  // USB adapters take the free numbers from COM33 up, in the order they are listed.
  int next = kFirstUsbNumber;
  // Every ttyUSB device is numbered before any ttyACM device. next skips numbers already taken, so
  // with COM33 user-mapped, ttyUSB0 gets COM34.
  for (const char* prefix : {"ttyUSB", "ttyACM"}) {
    for (const std::string& path : numberedDevices(devRoot, prefix)) {
      if (userNamed(path)) continue;
      while (devicePath(next)) ++next;
      ports_.push_back(ComPort{next++, path});
    }
  }
}

std::vector<ComPort> ComPortMap::presentPorts() const {
  std::vector<ComPort> present;
  std::error_code error;
  for (const ComPort& port : ports_)
    if (fs::exists(port.path, error)) present.push_back(port);
  return present;
}

std::optional<std::string> ComPortMap::devicePath(int number) const {
  for (const ComPort& port : ports_)
    if (port.number == number) return port.path;
  return std::nullopt;
}

}  // namespace platform
