/*
 * Parses, validates, formats and compares routing paths, which are fixed arrays of kPathLength
 * addresses. A path's used part runs up to the first place holding kUnusedAddress; PathLength
 * finds it, and the address checks, the destination and the reversal rest on it. Addresses may
 * carry kRS485PortBit, which MaskPath and PathDestination clear. The validators return a 0-based
 * offset into the text with the message set, or -1 when the path passes.
 */
#include "model/routing/routing_paths.h"

#include <array>
#include <vector>

#include "model/text/text_fields.h"

namespace model::RoutingPaths {
namespace {

constexpr std::int32_t kMaxAddress = 255;
constexpr std::int32_t kMaxRepeaterAddress = 127;

bool InTextRange(std::int32_t address) { return address >= 0 && address <= kMaxAddress; }

// The 1-based position of the k-th comma of the text; 0 for k = 0 or too few commas.
int CommaPosition(std::string_view text, int k) {
  if (k <= 0) return 0;
  int seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ',' && ++seen == k) return static_cast<int>(i) + 1;
  }
  return 0;
}

bool IsPathCharacter(char c) { return (c >= '0' && c <= '9') || c == ',' || c == ' ' || c == '\t'; }

}  // namespace

void ClearPath(TRoutingPath& path) { path = TRoutingPath{}; }

void CopyPath(const TRoutingPath& source, TRoutingPath& destination) { destination = source; }

void CopyPathTo(const TRoutingPath& source, TRoutingPath& destination) { destination = source; }

void CopyStoredNumbers(const std::array<TRoutingPath, 4>& source,
                       std::array<TRoutingPath, 4>& destination) {
  destination = source;
}

// The fields are those of TextFields::ForEachField with kPathLength fields at most, each trimmed
// and read by ParseDecimal, an empty one leaving its place unused. A text of plain digits, as
// nearly every stored number, routing entry and connection is, is read by ReadPlainPath in one
// look; any other goes the general way.
bool ParsePath(std::string_view text, TRoutingPath& path) {
  // The path is written only once the whole text parses, so a text that fails leaves it unchanged.
  const char* const end = text.data() + text.size();
  TRoutingPath parsed;
  if (ReadPlainPath(text.data(), end, parsed) != end) {
    parsed = TRoutingPath{};
    std::size_t next = 0;
    const bool ok = TextFields::ForEachField(text, ',', kPathLength, [&](std::string_view field) {
      const std::size_t i = next++;
      field = TextFields::TrimControls(field);
      return field.empty() || TextFields::ParseDecimal(field, parsed[i]);
    });
    if (!ok) return false;
  }
  path = parsed;
  return true;
}

// Bad characters are caught first and return their own offset; every later error returns the start
// of its field through CommaPosition.
int ValidatePathText(std::string_view text, TRoutingPath& path, std::string& message) {
  message.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsPathCharacter(text[i])) {
      message = kInvalidCharacter;
      return static_cast<int>(i);
    }
  }
  // Seven fields and what follows a seventh comma, which must hold nothing.
  const std::vector<std::string_view> fields = TextFields::SplitFields(text, ',', kPathLength + 1);
  if (fields.size() > kPathLength && !TextFields::TrimControls(fields[kPathLength]).empty()) {
    message = kTooManyHops;
    return CommaPosition(text, kPathLength - 1);
  }
  TRoutingPath parsed;
  for (int i = 0; i < kPathLength && i < static_cast<int>(fields.size()); ++i) {
    const std::string_view field = TextFields::TrimControls(fields[i]);
    if (field.empty()) break;  // this place and all later ones stay unused
    if (!TextFields::ParseDecimal(field, parsed[i])) {
      message = kInvalidAddress;
      return CommaPosition(text, i);
    }
  }
  // Example: "5,200,7" parses but fails here at place 1, and the offset 2 points at "200".
  if (const int invalid = FindInvalidAddress(parsed, message); invalid >= 0)
    return CommaPosition(text, invalid);
  path = parsed;
  return -1;
}

// Only the last used place may hold an address above kMaxRepeaterAddress: "5,7,200" passes and
// "5,200,7" fails with kInvalidAddress. A used place outside kUnusedAddress..kMaxAddress gives
// kInvalidDestination.
int FindInvalidAddress(const TRoutingPath& path, std::string& message) {
  const int last = LastUsedIndex(path);
  for (int i = 0; i <= last; ++i) {
    if (path[i] < kUnusedAddress || path[i] > kMaxAddress) {
      message = kInvalidDestination;
      return i;
    }
    if (path[i] > kMaxRepeaterAddress && i != last) {
      message = kInvalidAddress;
      return i;
    }
  }
  return -1;
}

// Each nonzero address before the last is compared with each later one stripped of kRS485PortBit;
// zero may repeat. Example: "3,5,3" reports 3 at offset 0, which is measured in the text that
// PathToText writes.
int FindRepeatedAddress(const TRoutingPath& path, std::string& message) {
  const int last = LastUsedIndex(path);
  for (int i = 0; i < last && i < kPathLength - 1; ++i) {
    if (path[i] == 0) continue;
    for (int j = i + 1; j <= last; ++j) {
      if (path[i] == (path[j] & ~kRS485PortBit)) {
        message = std::string(kRepeatedAddress) + std::to_string(path[i]);
        return CommaPosition(PathToText(path), i);
      }
    }
  }
  return -1;
}

std::string PathToText(const TRoutingPath& path) {
  std::array<char, kPathTextRoom> text;
  return std::string(text.data(), WritePathText(text.data(), path));
}

void AppendPathText(TextBuilder& text, const TRoutingPath& path) {
  text.AppendRun(kLongestPathText, [&path](char* out) { return WritePathText(out, path); });
}

// Writes the addresses as decimals joined by commas, with no blanks, and stops at the first place
// outside 0..kMaxAddress: {12, 3} gives "12,3".
char* WritePathText(char* out, const TRoutingPath& path) {
  for (int i = 0; i < kPathLength && InTextRange(path[i]); ++i) {
    if (i > 0) out = TextBuilder::WriteChar(out, ',');
    out = TextBuilder::WriteDecimal(out, path[i]);
  }
  return out;
}

// An unused place sorts before any address, so {1,2} sorts before {1,2,3}; places after both paths
// end are still compared.
int ComparePaths(const TRoutingPath& a, const TRoutingPath& b) {
  for (int i = 0; i < kPathLength; ++i) {
    const bool aUnused = a[i] == kUnusedAddress;
    const bool bUnused = b[i] == kUnusedAddress;
    if (aUnused && bUnused) continue;
    if (aUnused) return -1;
    if (bUnused) return 1;
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

int LastUsedIndex(const TRoutingPath& path) { return PathLength(path) - 1; }

// The last used address with the port bit cleared, or kUnusedAddress for an empty path.
std::int32_t PathDestination(const TRoutingPath& path) {
  const int last = LastUsedIndex(path);
  return last < 0 ? kUnusedAddress : (path[last] & ~kRS485PortBit);
}

int PathLength(const TRoutingPath& path) {
  int length = 0;
  while (length < kPathLength && path[length] != kUnusedAddress) ++length;
  return length;
}

bool PathHasZero(const TRoutingPath& path) {
  for (int i = 0; i < PathLength(path); ++i) {
    if (path[i] == 0) return true;
  }
  return false;
}

// Only the used part is reversed, so {1,2,3} gives {3,2,1}; later places keep the value a new
// TRoutingPath has.
TRoutingPath ReversePath(const TRoutingPath& path) {
  TRoutingPath reversed;
  const int length = PathLength(path);
  for (int i = 0; i < length; ++i) reversed[i] = path[length - 1 - i];
  return reversed;
}

TRoutingPath MaskPath(const TRoutingPath& path) {
  TRoutingPath masked;
  for (int i = 0; i < PathLength(path); ++i) masked[i] = path[i] & ~kRS485PortBit;
  return masked;
}

// Lists the index of each set address, with CR LF between them and also before the first when
// leadingBreak is set: {3, 9} gives "3\r\n9" or "\r\n3\r\n9". An empty set gives empty text either
// way.
std::string AddressSetToText(bool leadingBreak, const TAddressSet& addresses) {
  std::string text;
  for (std::size_t a = 0; a < addresses.size(); ++a) {
    if (!addresses[a]) continue;
    if (leadingBreak || !text.empty()) text += "\r\n";
    text += std::to_string(a);
  }
  return text;
}

void ClearRoutingEntry(TRoutingTableEntry& entry) { entry = TRoutingTableEntry{}; }

}  // namespace model::RoutingPaths
