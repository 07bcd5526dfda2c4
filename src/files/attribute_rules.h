#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace files {

// What an attribute of a unit or system file may hold, for the reader and the writer alike, so
// that every file the program writes it can read again. A text is at most kMaxAttributeLength
// bytes of UTF-8 without control characters, C0 (but tab, LF and CR) and C1 (U+0080..U+009F)
// alike; a number lies within the range of its attribute.
inline constexpr std::size_t kMaxAttributeLength = 64 * 1024;

// Why a text breaks the rules; kind kNone when it keeps them.
struct TextFault {
  enum Kind { kNone, kTooLong, kNotUtf8, kControl };
  Kind kind = kNone;
  std::size_t byte = 0;        // kControl: where the control character is, counted from 0
  std::size_t character = 0;   // the same place counted in characters, from 1
  unsigned char control = 0;   // kControl: the character's code (128..159 for C1)
  explicit operator bool() const { return kind != kNone; }
};
TextFault FindTextFault(std::string_view text);
// The fault as a file's message words it after the attribute's name: "is longer than 65536
// bytes", "is not UTF-8 text", "holds the control character 27 at byte 4".
std::string TextFaultText(const TextFault& fault);
// The fault of a text typed by the user, for the message shown where it is typed, with subject
// naming the entry ("The unit name"); empty when the text keeps the rules.
std::string EntryFaultText(std::string_view subject, std::string_view text);

// The whole numbers an attribute holds.
struct IntegerRange {
  std::int64_t min, max;
  constexpr bool Holds(std::int64_t value) const { return value >= min && value <= max; }
};

// A text for a message about a value: at most kShownLength bytes, cut at a character, with a
// control character or a byte that is not UTF-8 shown as '?'.
inline constexpr std::size_t kShownLength = 40;
std::string ShownText(std::string_view text);

}  // namespace files
