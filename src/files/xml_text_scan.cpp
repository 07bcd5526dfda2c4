#include "files/xml_text_scan.h"

#include <cstdint>

namespace files {

namespace {

constexpr char32_t kByteOrderMark = 0xFEFF;
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The text as a row of code units, each read as the number it holds.
class UnitText {
 public:
  UnitText(std::string_view bytes, CodeUnits units)
      : bytes_(bytes.substr(0, bytes.size() - bytes.size() % units.size)), units_(units) {}

  std::size_t End() const { return bytes_.size(); }
  std::size_t Step() const { return units_.size; }

  // The unit at the byte, 0 past the end.
  char32_t At(std::size_t byte) const {
    if (byte >= bytes_.size()) return 0;
    char32_t value = 0;
    for (std::size_t i = 0; i < units_.size; ++i) {
      const std::size_t at = units_.bigEndian ? byte + i : byte + units_.size - 1 - i;
      value = (value << 8) | static_cast<unsigned char>(bytes_[at]);
    }
    return value;
  }

  // Whether the ASCII text stands at the byte, one character a unit.
  bool Holds(std::size_t byte, std::string_view text) const {
    for (const char c : text) {
      if (At(byte) != static_cast<unsigned char>(c)) return false;
      byte += units_.size;
    }
    return true;
  }

  // The byte after the first place from the byte on where the ASCII text stands; kNotFound when
  // it never does.
  std::size_t After(std::size_t byte, std::string_view text) const {
    for (; byte < End(); byte += Step())
      if (Holds(byte, text)) return byte + text.size() * Step();
    return kNotFound;
  }

  // The byte after the markup that starts at the byte with "<", when it is one that holds
  // plain text: a processing instruction, a comment, a CDATA section or the document type (whose
  // declarations in brackets may hold ">"). The byte itself for any other markup (a tag).
  std::size_t AfterTextMarkup(std::size_t byte) const {
    if (Holds(byte, "<?")) return After(byte, "?>");
    if (Holds(byte, "<!--")) return After(byte, "-->");
    if (Holds(byte, "<![CDATA[")) return After(byte, "]]>");
    if (!Holds(byte, "<!")) return byte;
    int depth = 0;
    for (; byte < End(); byte += Step()) {
      const char32_t c = At(byte);
      if (c == '[') ++depth;
      if (c == ']' && depth > 0) --depth;
      if (c == '>' && depth == 0) return byte + Step();
    }
    return kNotFound;
  }

  // Whether the character reference at the byte ("&#...;") is one the parser reads as 0. Its
  // number is counted as the parser counts it, in 32 bits that wrap round; "&#X" and a reference
  // without digits or without its ";" are not references to the parser.
  bool IsNulReference(std::size_t byte) const {
    if (!Holds(byte, "&#")) return false;
    byte += 2 * Step();
    const bool hex = At(byte) == 'x';
    if (hex) byte += Step();
    std::uint32_t number = 0;
    bool digits = false;
    for (;; byte += Step(), digits = true) {
      const char32_t c = At(byte);
      const int digit = DigitValue(c, hex);
      if (digit < 0) return c == ';' && digits && number == 0;
      number = number * (hex ? 16u : 10u) + static_cast<std::uint32_t>(digit);
    }
  }

 private:
  static int DigitValue(char32_t c, bool hex) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    const char32_t lower = c | 0x20;
    if (hex && lower >= 'a' && lower <= 'f') return static_cast<int>(lower - 'a' + 10);
    return -1;
  }

  std::string_view bytes_;
  CodeUnits units_;
};

bool IsBlank(char32_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

CodeUnits CodeUnitsOf(pugi::xml_encoding encoding) {
  switch (encoding) {
    case pugi::encoding_utf16_le: return {2, false};
    case pugi::encoding_utf16_be: return {2, true};
    case pugi::encoding_utf32_le: return {4, false};
    case pugi::encoding_utf32_be: return {4, true};
    default: return {1, false};
  }
}

std::size_t FirstByteOutsideDocument(std::string_view bytes, CodeUnits units) {
  const UnitText text(bytes, units);
  std::size_t byte = 0;
  if (units.size == 1 && bytes.starts_with(kUtf8ByteOrderMark)) byte = kUtf8ByteOrderMark.size();
  if (units.size > 1 && text.At(0) == kByteOrderMark) byte = units.size;
  while (byte < text.End()) {
    const char32_t c = text.At(byte);
    if (IsBlank(c)) {
      byte += units.size;
      continue;
    }
    if (c != '<') return byte;
    const std::size_t after = text.AfterTextMarkup(byte);
    if (after == byte || after == kNotFound) return kNotFound;
    byte = after;
  }
  return kNotFound;
}

std::size_t FindNulReference(std::string_view bytes, CodeUnits units) {
  // Nearly every file holds no character reference at all.
  if (units.size == 1 && bytes.find("&#") == std::string_view::npos) return kNotFound;
  const UnitText text(bytes, units);
  for (std::size_t byte = 0; byte < text.End();) {
    const char32_t c = text.At(byte);
    if (c == '<') {
      const std::size_t after = text.AfterTextMarkup(byte);
      if (after == kNotFound) return kNotFound;
      byte = after == byte ? byte + units.size : after;
      continue;
    }
    if (c == '&' && text.IsNulReference(byte)) return byte;
    byte += units.size;
  }
  return kNotFound;
}

}  // namespace files
