#pragma once
// Bytes on the terminal screen are shown as the glyphs of code page 437. Painting and copying
// map a byte to its code point; pasting maps a code point back (nullopt when no byte shows it).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace terminal {

char32_t Cp437ToUnicode(std::uint8_t byte);
std::optional<std::uint8_t> UnicodeToCp437(char32_t codePoint);

// Screen bytes as UTF-8 text, for the clipboard. CR and LF pass unchanged so copied rows keep
// their line ends.
std::string Cp437ToUtf8(std::string_view bytes);

}  // namespace terminal
