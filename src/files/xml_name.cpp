/*
 * Checks a name against the XML 1.0 Name rule. Empty text and text that fails IsValidUtf8 are
 * refused first. The name is then decoded one code point at a time: the first must lie in a
 * NameStartChar range, and each later one in those ranges or the extra NameChar ranges. Each range
 * is a closed interval, and the ranges are searched in order.
 */
#include "files/xml_name.h"

#include <optional>

#include "files/ini_file.h"

namespace files {

namespace {

struct Range {
  char32_t first, last;
};

// The ranges of XML 1.0 (fifth edition) NameStartChar, and those NameChar adds.
constexpr Range kNameStart[] = {
    {':', ':'},         {'A', 'Z'},         {'_', '_'},         {'a', 'z'},
    {0xC0, 0xD6},       {0xD8, 0xF6},       {0xF8, 0x2FF},      {0x370, 0x37D},
    {0x37F, 0x1FFF},    {0x200C, 0x200D},   {0x2070, 0x218F},   {0x2C00, 0x2FEF},
    {0x3001, 0xD7FF},   {0xF900, 0xFDCF},   {0xFDF0, 0xFFFD},   {0x10000, 0xEFFFF}};
constexpr Range kNameMore[] = {
    {'-', '-'}, {'.', '.'}, {'0', '9'}, {0xB7, 0xB7}, {0x300, 0x36F}, {0x203F, 0x2040}};

template <std::size_t N>
bool InRanges(char32_t code, const Range (&ranges)[N]) {
  for (const Range& range : ranges)
    if (code >= range.first && code <= range.last) return true;
  return false;
}

// Decodes one character of text known to be valid UTF-8 and advances past it.
char32_t NextCharacter(std::string_view& text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  // The length comes from the lead byte alone, which holds only because IsValidUtf8 has already
  // passed; lead 0xC3 gives 2.
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  // For a multibyte lead, 0x7F >> length keeps its payload bits (0x1F for 2, 0x0F for 3, 0x07 for
  // 4); "é" as C3 A9 gives 0x03 << 6 | 0x29 = 0xE9.
  char32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k)
    code = (code << 6) | (static_cast<unsigned char>(text[k]) & 0x3F);
  text.remove_prefix(length);
  return code;
}

}  // namespace

bool IsValidXMLName(std::string_view name) {
  if (name.empty() || !IsValidUtf8(name)) return false;
  // This call consumes the first character, so the loop below checks only the rest.
  if (!InRanges(NextCharacter(name), kNameStart)) return false;
  while (!name.empty()) {
    const char32_t code = NextCharacter(name);
    if (!InRanges(code, kNameStart) && !InRanges(code, kNameMore)) return false;
  }
  return true;
}

}  // namespace files
