#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// First firmware (major x 256 + minor, V3.0) with dual redundancy, host protocols, S36, #D, #T.
inline constexpr int kFirmware3 = 768;

// One single-valued setting of a unit, as an AT item ("&M0", "\T60", "B2"). One row carries its
// bounds, default, firmware limits and the AT&V line that reports it.
struct SettingInfo {
  std::string_view name;
  int min;
  int max;
  int defaultValue;
  int maxBeforeV3;  // highest value that firmware below V3.0 takes
  bool fromV3;      // only firmware V3.0 or later has the setting at all
  int reportLine;   // 0-based line of the AT&V reply
};

// name, min, max, default, max below V3.0, V3.0 only, AT&V line
inline constexpr SettingInfo kSettings[] = {
    {"E", 0, 1, 1, 1, false, 0},         // echo
    {"Q", 0, 1, 0, 1, false, 0},         // quiet (0: results shown)
    {"V", 0, 1, 1, 1, false, 0},         // verbose results
    {"X", 0, 3, 0, 3, false, 0},         // result code set
    {"B", 0, 3, 2, 3, false, 0},         // radio baud index
    {"C", 0, 15, 7, 15, false, 0},       // RS232 baud index
    {"R", 1, 15, 5, 15, false, 0},       // RS485 baud index (no automatic)
    {"&A", 0, 5, 0, 5, false, 1},        // RS485 character type
    {"&B", 0, 5, 0, 5, false, 1},        // RS232 character type
    {"&C", 0, 2, 1, 2, false, 1},        // DCD
    {"&D", 0, 3, 0, 3, false, 1},        // DTR
    {"&E", 0, 3, 0, 3, false, 1},        // CRC check
    {"&H", 0, 7, 1, 7, false, 1},        // hops
    {"&K", 0, 4, 0, 4, false, 1},        // RS232 flow control
    {"&L", 0, 2, 1, 2, false, 1},        // connect type
    {"&M", 0, 20, 0, 1, false, 1},       // operating mode (2+: host protocols)
    {"&N", 0, 1, 1, 1, false, 1},        // abort on character
    {"&R", 0, 3, 2, 3, false, 1},        // repeater mode
    {"&U", 0, 127, 1, 127, false, 1},    // unit address
    {"\\C", 5, 6, 6, 6, false, 2},       // channel step: 6 (6.25 kHz) or 5 (5 kHz)
    {"\\K", 0, 255, 0, 255, false, 2},   // option K
    {"\\N", 0, 1, 1, 1, false, 2},       // band width: 1 narrow, 0 wide
    {"\\P", 0, 3, 0, 3, false, 2},       // power level
    {"\\T", 0, 255, 60, 255, false, 2},  // inactivity time-out, s
    {"#A", 0, 1, 0, 1, false, 2},        // remote access
    {"#D", 0, 100, 100, 100, true, 2},   // duty cycle
    {"#E", 0, 2, 0, 2, false, 2},        // encryption
    {"#O", 0, 4, 0, 2, false, 2},        // digital I/O (3, 4: dual redundancy)
    {"#T", 0, 60, 60, 60, true, 2},      // dual redundant time-out
};
inline constexpr std::size_t kSettingCount = std::size(kSettings);

// The row of a setting name ("&M"), or nullopt.
std::optional<std::size_t> settingIndex(std::string_view name);

// One S-register: its default and how the unit treats a write to it.
enum class RegisterAccess {
  Stored,   // an ordinary setting, saved with &W
  Ignored,  // read-only, but a write is taken without effect (a full write sends it)
  Status,   // a live status value; a write is an error
  Live,     // a live value that a write sets, not saved with &W
};
struct RegisterInfo {
  int defaultValue;
  RegisterAccess access;
};
inline constexpr int kRegisterCount = 37;
extern const std::array<RegisterInfo, kRegisterCount> kRegisters;

// A routing path: up to seven addresses, the destination last.
using RadioPath = std::vector<int>;
inline constexpr std::size_t kMaxHops = 7;

// One routing table entry: a protocol address or range and the path for it.
struct RoutingEntry {
  int first = -1;   // -1: none
  int second = -1;  // -1: the range is the first address alone
  RadioPath hops;
  bool operator==(const RoutingEntry&) const = default;
};
inline constexpr int kRoutingEntries = 100;
inline constexpr int kStoredNumbers = 4;

// Path text "3,12" (empty text: the empty path); nullopt when malformed or out of range.
std::optional<RadioPath> parseRadioPath(std::string_view text);
std::string radioPathText(const RadioPath& path);
// Entry text "10-19:3,4,140", ":2", "5:"; nullopt when malformed.
std::optional<RoutingEntry> parseRoutingEntry(std::string_view text);
std::string routingEntryText(const RoutingEntry& entry);

// Everything a unit stores that AT&V and AT&P? report and that write items change.
struct UnitSettings {
  std::array<int, kSettingCount> values{};
  std::array<int, kRegisterCount> registers{};
  std::int64_t txHz = 460'000'000;
  std::int64_t rxHz = 460'000'000;
  std::array<RadioPath, kStoredNumbers> storedNumbers;
  std::array<std::optional<RoutingEntry>, kRoutingEntries> routing;
  std::array<std::uint8_t, 16> aesKey{};

  // The factory settings.
  static UnitSettings defaults();

  // The value of a setting by name ("&M"); throws std::out_of_range for an unknown name.
  int get(std::string_view name) const;
  void set(std::string_view name, int value);

  bool operator==(const UnitSettings&) const = default;
};

}  // namespace testsupport
