#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// What follows an item's name on an AT command line.
enum class ArgumentKind {
  Number,     // optional decimal digits: "E1", "&W", "I4", "\P2"
  Register,   // index, then "?" or "=" and digits: "S31?", "S7=9"
  Path,       // index, "=" and a path of digits and commas: "&Z0=3,12", "&Z1="
  Entry,      // "?", or "=" alone (clear all), or index "=" entry: "&P?", "&P=", "&P0=5:3,12"
  Frequency,  // "=" and a decimal number: "FT=460.0063"
  Rest,       // the rest of the line: "D3,12"
};

// One item of a command line, as the modem splits it.
struct AtItem {
  std::string name;  // upper case: "E", "&V", "\P", "#S", "FT", "S"
  int index = -1;    // register, stored number or routing entry index; -1 when none
  char op = 0;       // '?' or '=' where the kind has one, else 0
  std::string text;  // the argument as written: digits, path, entry, frequency or rest

  bool operator==(const AtItem&) const = default;
};

// Tells the parser the argument kind of an item name (upper case); nullopt for an unknown name.
using ArgumentKindOf = std::function<std::optional<ArgumentKind>(std::string_view name)>;

// Splits the text that follows "AT" into items, the way a Hayes modem reads it: items may follow
// one another with or without blanks ("S31?S9?", "\P2&W"). Returns nullopt when a name is unknown
// or an argument is malformed.
std::optional<std::vector<AtItem>> parseItems(std::string_view text, const ArgumentKindOf& kindOf);

}  // namespace testsupport
