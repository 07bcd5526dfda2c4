#include "files/attribute_rules.h"

#include <algorithm>
#include <cstdint>

#include "files/ini_file.h"
#include "model/text/byte_position.h"

namespace files {

namespace {

bool IsForbiddenControl(unsigned char c) { return c < 0x20 && c != '\t' && c != '\n' && c != '\r'; }

// The C1 control characters U+0080..U+009F are two bytes in UTF-8: C2 and 80..9F. The code of
// the one at the start of the text, 0 when there is none.
constexpr unsigned char kC1Lead = 0xC2;
unsigned char C1Control(std::string_view text) {
  if (text.size() < 2 || static_cast<unsigned char>(text[0]) != kC1Lead) return 0;
  const auto code = static_cast<unsigned char>(text[1]);
  return code >= 0x80 && code <= 0x9F ? code : 0;
}

// Every byte looked at, with no early way out and no branch, so that the compiler runs the loop on
// whole vectors of bytes: an "AT" value holds a unit's whole configuration, and nearly every value
// passes. The mark is a byte, as the characters are, so that a vector holds as many of them.
bool IsPrintableAscii(std::string_view value) {
  std::uint8_t outside = 0;
  for (const char c : value) {
    const auto byte = static_cast<std::uint8_t>(c);
    outside |= static_cast<std::uint8_t>(byte < 0x20) | static_cast<std::uint8_t>(byte >= 0x7F);
  }
  return outside == 0;
}

bool StartsCharacter(unsigned char c) { return (c & 0xC0) != 0x80; }

// The length of the UTF-8 character at the start of the text, 0 when it is not one.
std::size_t CharacterLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (length > text.size() || !IsValidUtf8(text.substr(0, length))) return 0;
  return length;
}

}  // namespace

TextFault FindTextFault(std::string_view text) {
  // Nearly every value is printable ASCII, which needs no closer look.
  if (text.size() <= kMaxAttributeLength && IsPrintableAscii(text)) return {};
  if (text.size() > kMaxAttributeLength) return {TextFault::kTooLong};
  if (!IsValidUtf8(text)) return {TextFault::kNotUtf8};
  std::size_t character = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (StartsCharacter(c)) ++character;
    if (IsForbiddenControl(c)) return {TextFault::kControl, i, character, c};
    if (const unsigned char code = C1Control(text.substr(i)))
      return {TextFault::kControl, i, character, code};
  }
  return {};
}

std::string TextFaultText(const TextFault& fault) {
  switch (fault.kind) {
    case TextFault::kNone:
      return {};
    case TextFault::kTooLong:
      return "is longer than " + std::to_string(kMaxAttributeLength) + " bytes";
    case TextFault::kNotUtf8:
      return "is not UTF-8 text";
    case TextFault::kControl:
      return "holds the control character " + std::to_string(fault.control) +
             model::AtByte(fault.byte);
  }
  return {};
}

std::string EntryFaultText(std::string_view subject, std::string_view text) {
  const TextFault fault = FindTextFault(text);
  const std::string start = std::string(subject) + " ";
  switch (fault.kind) {
    case TextFault::kNone:
      return {};
    case TextFault::kTooLong:
      return start + "is longer than the " + std::to_string(kMaxAttributeLength) +
             " bytes that a file can hold.";
    case TextFault::kNotUtf8:
      return start + "is not valid text.";
    case TextFault::kControl:
      return start + "holds the control character " + std::to_string(fault.control) +
             " at character " + std::to_string(fault.character) +
             ", which a file cannot hold. Only tab and line ends are allowed.";
  }
  return {};
}

std::string ShownText(std::string_view text) {
  std::string shown;
  while (!text.empty()) {
    const std::size_t length = CharacterLength(text);
    const bool readable = length > 0 && !IsForbiddenControl(static_cast<unsigned char>(text[0])) &&
                          C1Control(text) == 0;
    const std::size_t taken = readable ? length : std::max<std::size_t>(length, 1);
    if (shown.size() + taken > kShownLength) return shown + "...";
    shown += readable ? text.substr(0, length) : std::string_view("?");
    text.remove_prefix(taken);
  }
  return shown;
}

}  // namespace files
