#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace model {

// Reading the fields of texts that come from users, files and units: trimming, cutting at a
// delimiter and whole decimal numbers. Nothing here throws.
namespace TextFields {

// A blank or a control character: what trimming removes, and what may stand between the items
// of a reply or a configuration text.
constexpr bool IsControlOrBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
// The characters that end an item of a reply or a configuration text.
constexpr bool IsTokenDelimiter(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The text without leading and trailing blanks and control characters. Defined here: every item
// of a configuration text is trimmed.
inline std::string_view TrimControls(std::string_view text) {
  while (!text.empty() && IsControlOrBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsControlOrBlank(text.back())) text.remove_suffix(1);
  return text;
}
// TrimControls as a string of its own, for texts kept after the reply they came in.
inline std::string Trimmed(std::string_view text) { return std::string(TrimControls(text)); }
// The place of the first c in the text, or npos: a plain look at each character, which for the
// short fields of paths and entries costs less than the library's search.
inline std::size_t FindChar(std::string_view text, char c) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == c) return i;
  }
  return std::string_view::npos;
}
// The text cut at the delimiter into at most maxFields fields (maxFields >= 1); the last field
// keeps any further delimiters. An empty text is one empty field.
std::vector<std::string_view> SplitFields(std::string_view text, char delimiter,
                                          std::size_t maxFields);
// The lines of a text cut at CR and LF, each trimmed, those that hold nothing else left out.
std::vector<std::string_view> NonEmptyLines(std::string_view text);
// Hands the fields of SplitFields in turn to take, a callable taking a std::string_view and
// returning bool, without building the list: texts of stored numbers and routing entries are read
// by the hundred. False as soon as take refuses a field; the fields after it are not looked at.
template <typename Take>
bool ForEachField(std::string_view text, char delimiter, std::size_t maxFields, Take take) {
  for (std::size_t field = 1; field < maxFields; ++field) {
    const std::size_t at = FindChar(text, delimiter);
    if (at == std::string_view::npos) break;
    if (!take(text.substr(0, at))) return false;
    text.remove_prefix(at + 1);
  }
  return take(text);
}
// A whole decimal number with an optional sign and nothing else; false when the text is not one
// or the value does not fit, and then the value is unchanged.
bool ParseSignedDecimal(std::string_view text, std::int32_t& value);
bool ParseSignedDecimal(std::string_view text, std::int64_t& value);

// The longest run of digits that always fits the type, and is read without a check.
template <typename Int>
inline constexpr std::size_t kShortDigits = std::numeric_limits<Int>::digits10;

// ParseSignedDecimal, with the common case of a few plain digits read in place: a system file's
// configuration texts hold a few hundred numbers per unit. A sign, a longer number or any other
// character goes the general way, so the results are the same.
template <typename Int>
bool ParseDecimal(std::string_view text, Int& value) {
  static_assert(std::is_same_v<Int, std::int32_t> || std::is_same_v<Int, std::int64_t>);
  if (text.empty() || text.size() > kShortDigits<Int>) return ParseSignedDecimal(text, value);
  Int parsed = 0;
  for (const char c : text) {
    const auto digit = static_cast<unsigned char>(c - '0');
    if (digit > 9) return ParseSignedDecimal(text, value);
    parsed = parsed * 10 + digit;
  }
  value = parsed;
  return true;
}

// The end of a text for readers of a field that a delimiter is known to end first: they read up
// to it without a test for the end at each character. Never equal to a position.
struct TextGoesOn {};
constexpr bool operator==(const char*, TextGoesOn) { return false; }

// One to kShortDigits plain digits from p, read as ParseDecimal reads them, for readers that find
// a field's end in the same look: the position after the digits, or null when there are none or
// more (such a field is the general way's). end is a position or TextGoesOn.
template <typename End>
const char* ReadShortDigits(const char* p, End end, std::int32_t& value) {
  const auto digitAt = [](const char* at) { return static_cast<unsigned char>(*at - '0'); };
  if (p == end || digitAt(p) > 9) return nullptr;
  const char* const first = p;
  std::uint32_t parsed = digitAt(p);  // more digits than fit wrap around, and are refused below
  while (++p != end && digitAt(p) <= 9) parsed = parsed * 10 + digitAt(p);
  if (static_cast<std::size_t>(p - first) > kShortDigits<std::int32_t>) return nullptr;
  value = static_cast<std::int32_t>(parsed);
  return p;
}

// One to fifteen digits with an optional fraction ("458.5") from p, read as ParseReal reads them,
// for readers that find a field's end in the same look: the position after them, or null with
// the value unchanged for anything else (a sign, an exponent, "5." or ".5", more digits), which
// is the general way's. end is a position or TextGoesOn.
template <typename End>
const char* ReadShortDecimal(const char* p, End end, double& value);

// A number with "." as the decimal separator whatever the locale, as std::from_chars reads it;
// false, with the value unchanged, unless the whole text is one number.
bool ParseReal(std::string_view text, double& value);

}  // namespace TextFields

}  // namespace model
