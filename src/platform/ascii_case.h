#pragma once
// Letter case of ASCII text: the names, switches, keywords and file extensions the program
// compares in any letter case are ASCII, so only 'A'-'Z' and 'a'-'z' are folded, the same
// whatever the locale, and every other byte (UTF-8 included) is compared as it is.

#include <algorithm>
#include <string>
#include <string_view>

namespace platform {

constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The text with its ASCII letters in lower case, or in upper case.
inline std::string AsciiLowered(std::string_view text) {
  std::string lowered(text);
  std::ranges::transform(lowered, lowered.begin(), AsciiLower);
  return lowered;
}
inline std::string AsciiUppered(std::string_view text) {
  std::string uppered(text);
  std::ranges::transform(uppered, uppered.begin(), AsciiUpper);
  return uppered;
}

// Whether the two texts are the same but for the letter case of ASCII letters.
constexpr bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// Whether the text ends with the suffix but for the letter case of ASCII letters.
constexpr bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         EqualsIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

}  // namespace platform
