/*
 * Converts between screen bytes and code points through one 256-entry table. Copying uses the same
 * table to turn a run of screen bytes into UTF-8 text.
 */
#include "glyph_map.h"

namespace terminal {

extern const char32_t kCp437ToUnicode[256];  // generated from cp437.txt

char32_t Cp437ToUnicode(std::uint8_t byte) { return kCp437ToUnicode[byte]; }

// The search starts at 0x20, so when two bytes show the same code point the lower byte is
// returned. A code point that no byte shows costs a pass over all 224 entries.
std::optional<std::uint8_t> UnicodeToCp437(char32_t codePoint) {
  // Control characters are bytes of their own, not the symbols that show them.
  if (codePoint < 0x20) return static_cast<std::uint8_t>(codePoint);
  for (int b = 0x20; b < 256; ++b) {
    if (kCp437ToUnicode[b] == codePoint) return static_cast<std::uint8_t>(b);
  }
  return std::nullopt;
}

namespace {

// Writes one, two or three bytes by code point range. For example, 0xE9 becomes 0xC3 (0xC0 | 0xE9
// >> 6) and then 0xA9 (0x80 | 0x29).
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  // One byte per screen byte is a lower bound, since glyphs above 0x7F take two or three bytes.
  out.reserve(bytes.size());
  for (char ch : bytes) {
    const auto b = static_cast<std::uint8_t>(ch);
    AppendUtf8(out, (b == '\r' || b == '\n') ? char32_t{b} : Cp437ToUnicode(b));
  }
  return out;
}

}  // namespace terminal
