#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace files {

// A running estimate of the length of a configuration document's saved text, kept by the
// writers as they append elements and attributes, so that the text is reserved once: a string
// grown by doubling takes fresh pages and copies what it holds at every step. It counts from the
// lengths the writers already have and errs a little high: every element as an opening and a
// closing line at the deepest indentation of the file, every value with room for its escapes. A
// value with more escapes than that makes the text longer than counted; the text then grows as
// it would have, with the same bytes.
class SavedTextEstimate {
 public:
  // Starts again from bytes: none for a new document, the loaded bytes for a loaded one.
  void Restart(std::size_t bytes = 0) { bytes_ = bytes; }
  // An element: "<name>" and "</name>", or "<name />", each on a line of its own.
  void AddElement(const char* name) {
    bytes_ += 2 * (kDeepestIndent + std::strlen(name) + kElementMarkup);
  }
  // An attribute: ' name="value"'.
  void AddAttribute(const char* name, std::string_view value) {
    bytes_ += std::strlen(name) + EscapedLength(value) + kAttributeMarkup;
  }
  void AddAttribute(const char* name, std::int64_t value) {
    bytes_ += std::strlen(name) + DecimalLength(value) + kAttributeMarkup;
  }
  std::size_t Bytes() const { return bytes_; }

 private:
  static constexpr std::size_t kDeepestIndent = 8;  // two blanks a level, connections at four
  // Beside the name and indentation an element's two lines take 7 bytes ("<" ">" LF and "</"
  // ">" LF), the single line of one without children 5 ("<" " />" LF).
  static constexpr std::size_t kElementMarkup = 4;
  static constexpr std::size_t kAttributeMarkup = 4;  // the blank, "=" and two quotes

  // Room for the escapes of a value ('&' written as "&amp;", '<' as "&lt;", '"' as "&quot;"),
  // a quarter of its length, as they are not looked for: a configuration text holds most of its
  // items after a '&', which makes it about a seventh longer.
  static std::size_t EscapedLength(std::string_view value) {
    return value.size() + value.size() / 4;
  }

  static std::size_t DecimalLength(std::int64_t value) {
    std::size_t length = value < 0 ? 2 : 1;
    for (std::uint64_t rest = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                        : static_cast<std::uint64_t>(value);
         rest >= 10; rest /= 10)
      ++length;
    return length;
  }

  std::size_t bytes_ = 0;
};

}  // namespace files
