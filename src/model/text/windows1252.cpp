/*
 * Converts between UTF-8 and Windows-1252 bytes. Bytes 80..9F go through a 32-entry table and
 * every other byte is its own code point, so CodePointOfByte and ByteOfCodePoint undo each other
 * over the set. FromUtf8 decodes one sequence at a time, maps its code point to a byte and stops
 * at the first sequence that is malformed or has no byte, writing the reason only when a message
 * string is given. ToUtf8 maps each byte to its code point and encodes it.
 */
#include "model/text/windows1252.h"

#include <array>
#include <cstdint>

#include "model/text/byte_position.h"

namespace model {
namespace {

// Code points of the bytes 80..9F; the rest of the set is Latin-1 (the byte is the code point).
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

char32_t CodePointOfByte(unsigned char byte) {
  return (byte >= 0x80 && byte <= 0x9F) ? kHighControls[byte - 0x80] : char32_t{byte};
}

std::optional<unsigned char> ByteOfCodePoint(char32_t cp) {
  // Below 80 and in A0..FF the byte equals the code point; U+20AC is found at index 0 and gives
  // byte 80, while U+0080, which the table does not hold, gives nothing.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == cp) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}

// Three bytes at most suffice because every code point CodePointOfByte yields is below U+10000;
// U+20AC is written as E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at text[pos]; advances pos. Nothing for a malformed sequence
// (overlong forms, surrogates and values above U+10FFFF included).
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  int extra = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, minimum = 0x10000;
  } else {
    return std::nullopt;
  }
  // The last continuation byte is at pos + extra, so it must lie before the end; a sequence cut
  // off by the end of the text gives nothing.
  if (pos + extra >= text.size()) return std::nullopt;
  for (int i = 1; i <= extra; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (next & 0x3F);
  }
  // minimum refuses overlong forms: C0 80 decodes to 0, below 0x80, and gives nothing.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  // pos moves only on success, so a failure leaves it at the lead byte.
  pos += extra + 1;
  return cp;
}

std::string CodePointName(char32_t cp) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string digits;
  // At least four hex digits are written, more when the value needs them: 0x41 gives U+0041 and
  // 0x1F600 gives U+1F600.
  for (char32_t rest = cp; rest != 0 || digits.size() < 4; rest >>= 4) {
    digits.insert(digits.begin(), kHex[rest & 0xF]);
  }
  return "U+" + digits;
}

}  // namespace

std::optional<Windows1252Text> Windows1252Text::FromUtf8(std::string_view utf8,
                                                         std::string* message) {
  std::string bytes;
  // Each sequence yields one byte, so the result is never longer than the input.
  bytes.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::size_t start = pos;
    const auto cp = DecodeUtf8(utf8, pos);
    if (!cp) {
      if (message) {
        *message = "The text is not valid UTF-8" + AtByte(start) + ".";
      }
      return std::nullopt;
    }
    const auto byte = ByteOfCodePoint(*cp);
    if (!byte) {
      if (message) {
        *message = "The character '" + std::string(utf8.substr(start, pos - start)) + "' (" +
                   CodePointName(*cp) +
                   ") cannot be used here: only characters of the Windows-1252 (Western "
                   "European) set are allowed.";
      }
      return std::nullopt;
    }
    bytes += static_cast<char>(*byte);
  }
  return Windows1252Text(std::move(bytes));
}

Windows1252Text Windows1252Text::FromBytes(std::string_view bytes) {
  return Windows1252Text(std::string(bytes));
}

bool Windows1252Text::IsUndefinedByte(unsigned char byte) {
  const char32_t cp = CodePointOfByte(byte);
  // True for exactly the five table entries that equal their own byte: 81, 8D, 8F, 90 and 9D.
  return cp >= 0x80 && cp <= 0x9F;
}

std::string Windows1252Text::ToUtf8() const {
  std::string out;
  out.reserve(bytes_.size());
  for (char c : bytes_) AppendUtf8(out, CodePointOfByte(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace model
