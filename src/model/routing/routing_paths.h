#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/text/text_builder.h"
#include "model/text/text_fields.h"

namespace model {

inline constexpr int kPathLength = 7;
inline constexpr std::int32_t kUnusedAddress = -1;
// In a destination, bit 7 selects the destination unit's RS485 port instead of its RS232 port.
inline constexpr std::int32_t kRS485PortBit = 128;

// The addresses a message takes: the repeaters from position 0, then the destination; -1 in
// every place after the destination. A default-constructed path is empty (seven times -1).
struct TRoutingPath {
  std::array<std::int32_t, kPathLength> address = {-1, -1, -1, -1, -1, -1, -1};

  std::int32_t& operator[](std::size_t i) { return address[i]; }
  std::int32_t operator[](std::size_t i) const { return address[i]; }
  bool operator==(const TRoutingPath&) const = default;
};

// One entry of a unit's routing table: the protocol addresses it routes and their path.
struct TRoutingTableEntry {
  std::uint8_t Used = 0;
  std::int32_t SourceAddress = kUnusedAddress;  // first protocol address; -1 = none
  std::int32_t SecondAddress = kUnusedAddress;  // last protocol address; -1 = SourceAddress only
  TRoutingPath Hops;

  bool operator==(const TRoutingTableEntry&) const = default;
};

// The routines on paths. Every routine stops at a path's first -1. None of them throws: texts
// that do not parse give false or an error position with a message, and leave the path as it was.
namespace RoutingPaths {

// The messages shown for a path typed by the user; tests and users compare them as they stand.
inline constexpr std::string_view kInvalidCharacter = "Invalid character";
inline constexpr std::string_view kTooManyHops = "Error\r\nTo many hops in path\r\nLimit of seven hops";
inline constexpr std::string_view kInvalidAddress = "Invalid address value.\r\n\r\n Valid range is (0 -127)";
inline constexpr std::string_view kInvalidDestination =
    "Invalid address value.\r\n\r\n Valid range is (0 -127)\r\n(0-255 for destination)";
inline constexpr std::string_view kRepeatedAddress = "Warning: Repeated address ";

void ClearPath(TRoutingPath& path);
void CopyPath(const TRoutingPath& source, TRoutingPath& destination);
void CopyPathTo(const TRoutingPath& source, TRoutingPath& destination);
void CopyStoredNumbers(const std::array<TRoutingPath, 4>& source,
                       std::array<TRoutingPath, 4>& destination);

// Reads decimal addresses separated by "," (stored numbers from units and files; no range
// checks). False, with the path unchanged, when a field is not a whole number.
bool ParsePath(std::string_view text, TRoutingPath& path);
// Up to seven fields of a few plain digits separated by "," from p ("3,12", or no field at all),
// read as ParsePath reads such a text, for readers that find its end in the same look: the
// position where the fields stop, or null for a field of more digits or a "," not followed by
// digits. The path takes the fields read; it is the caller's to drop when the text goes on there
// (a "," after the seventh field, any other character), as such a text is ParsePath's to read.
// end is a position or TextFields::TextGoesOn. Defined here: every stored number and routing
// entry of a configuration text is read so.
template <typename End>
const char* ReadPlainPath(const char* p, End end, TRoutingPath& path) {
  if (p == end || static_cast<unsigned char>(*p - '0') > 9) return p;
  for (std::size_t i = 0;; ++i) {
    p = TextFields::ReadShortDigits(p, end, path[i]);
    if (p == nullptr || i + 1 == kPathLength || p == end || *p != ',') return p;
    ++p;  // the comma
  }
}
// Checks a path typed by the user: -1 with the path set and the message empty, or an error
// position (where the page cuts the text) with the message; the path is then unchanged.
int ValidatePathText(std::string_view text, TRoutingPath& path, std::string& message);
// -1, or the index of the first address out of range (0..127 for a repeater, 0..255 for the
// destination) with its message, as a typed path would get it.
int FindInvalidAddress(const TRoutingPath& path, std::string& message);
// -1, or the position in PathToText(path) of the first address repeated later in the path, with
// the warning message. Address 0 is never reported.
int FindRepeatedAddress(const TRoutingPath& path, std::string& message);
// The addresses separated by ",", up to the first one outside 0..255; empty when that is the first.
std::string PathToText(const TRoutingPath& path);
void AppendPathText(TextBuilder& text, const TRoutingPath& path);
// The same for TextBuilder::AppendRun or a buffer of kPathTextRoom, in kLongestPathText
// characters at most.
char* WritePathText(char* out, const TRoutingPath& path);
inline constexpr std::size_t kLongestPathText = 4 * kPathLength - 1;  // "255," but the last ","
inline constexpr std::size_t kPathTextRoom = kLongestPathText + TextBuilder::kSpare;
// -1, 0 or 1 by the first position that differs; an unused place sorts before any address.
int ComparePaths(const TRoutingPath& a, const TRoutingPath& b);

int LastUsedIndex(const TRoutingPath& path);
// The destination with its port bit removed; -1 for the empty path.
std::int32_t PathDestination(const TRoutingPath& path);
int PathLength(const TRoutingPath& path);
bool PathHasZero(const TRoutingPath& path);
// The used addresses in reverse order (the port bit kept where it was).
TRoutingPath ReversePath(const TRoutingPath& path);
// The used addresses with the port bit removed from each.
TRoutingPath MaskPath(const TRoutingPath& path);

using TAddressSet = std::bitset<128>;
// The members in ascending order separated by CR LF; with leadingBreak each one follows a CR LF.
std::string AddressSetToText(bool leadingBreak, const TAddressSet& addresses);

void ClearRoutingEntry(TRoutingTableEntry& entry);

}  // namespace RoutingPaths

}  // namespace model
