#include "files/xml_file_text.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <new>
#include <optional>

#include "files/xml_text_scan.h"
#include "model/text/byte_position.h"
#include "model/text/windows1252.h"
#include "platform/ascii_case.h"
#include "platform/system_error.h"

namespace files {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kNoDocumentElement = "No document element found";
constexpr std::string_view kNulReference = "Character reference to the control character 0";
// Encoding names read as Windows-1252, in any letter case. Windows programs that declared
// Latin-1 wrote Windows-1252 bytes, so the two are read alike.
constexpr std::string_view kWindows1252Names[] = {"windows-1252", "cp1252", "iso-8859-1",
                                                  "iso8859-1",    "latin1", "latin-1"};

// The encoding named in the XML declaration at the start of the bytes, if there is one.
std::optional<std::string_view> DeclaredEncoding(std::string_view bytes) {
  if (bytes.substr(0, 5) != "<?xml") return std::nullopt;
  const std::size_t end = bytes.find("?>");
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view declaration = bytes.substr(0, end);
  const std::size_t key = declaration.find("encoding");
  if (key == std::string_view::npos) return std::nullopt;
  const std::size_t open = declaration.find_first_of("\"'", key);
  if (open == std::string_view::npos) return std::nullopt;
  const std::size_t close = declaration.find(declaration[open], open + 1);
  if (close == std::string_view::npos) return std::nullopt;
  return declaration.substr(open + 1, close - open - 1);
}

bool IsWindows1252(std::string_view bytes) {
  if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark) return false;
  const std::optional<std::string_view> encoding = DeclaredEncoding(bytes);
  return encoding && std::ranges::any_of(kWindows1252Names, [&](std::string_view name) {
           return platform::EqualsIgnoringCase(*encoding, name);
         });
}

class StringWriter : public pugi::xml_writer {
 public:
  explicit StringWriter(std::string& text) : text_(text) {}
  void write(const void* data, std::size_t size) override {
    text_.append(static_cast<const char*>(data), size);
  }

 private:
  std::string& text_;
};

// A NUL in each encoding the parser tells by the first bytes: one UTF-32 unit, two UTF-16 units,
// four UTF-8 bytes.
constexpr std::size_t kEndMark = 4;

// Parses a copy of the text with a NUL after it, which the document owns. The parser reads the
// last byte of its buffer apart from the rest, so that a text that ends too soon would fail one
// byte before or after its end, depending on where it stops; after the NUL every such text fails
// at its end.
pugi::xml_parse_result ParseWithEndMark(std::string_view text, pugi::xml_document& document,
                                        pugi::xml_encoding encoding) {
  const std::size_t size = text.size() + kEndMark;
  auto* buffer = static_cast<char*>(pugi::get_memory_allocation_function()(size));
  if (buffer == nullptr) throw std::bad_alloc();
  if (!text.empty()) std::memcpy(buffer, text.data(), text.size());
  std::memset(buffer + text.size(), 0, kEndMark);
  return document.load_buffer_inplace_own(buffer, size, pugi::parse_default, encoding);
}

// One character of a file: its bytes there, and its bytes in the UTF-8 text the parser reads;
// zero file bytes for a character cut off by the end of the file.
struct CharacterSizes {
  std::size_t file = 0;
  std::size_t parsed = 0;
};

std::size_t Utf8Length(std::uint32_t codePoint) {
  return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
}

std::uint32_t Unit(std::string_view bytes, std::size_t size, bool bigEndian) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[bigEndian ? i : size - 1 - i]);
    value = (value << 8) | byte;
  }
  return value;
}

CharacterSizes Utf16Character(std::string_view bytes, bool bigEndian) {
  if (bytes.size() < 2) return {};
  const std::uint32_t unit = Unit(bytes, 2, bigEndian);
  if (unit < 0xD800 || unit > 0xDFFF) return {2, Utf8Length(unit)};
  const bool pair = unit < 0xDC00 && bytes.size() >= 4 &&
                    (Unit(bytes.substr(2), 2, bigEndian) & 0xFC00) == 0xDC00;
  return pair ? CharacterSizes{4, 4} : CharacterSizes{2, 0};  // a lone surrogate is dropped
}

CharacterSizes Windows1252Character(unsigned char byte) {
  static const std::array<std::uint8_t, 256> lengths = [] {
    std::array<std::uint8_t, 256> table{};
    for (std::size_t b = 0; b < table.size(); ++b) {
      const char c = static_cast<char>(b);
      table[b] = static_cast<std::uint8_t>(
          model::Windows1252Text::FromBytes(std::string_view(&c, 1)).ToUtf8().size());
    }
    return table;
  }();
  return {1, lengths[byte]};
}

CharacterSizes NextCharacter(std::string_view bytes, bool windows1252,
                             pugi::xml_encoding encoding) {
  const auto first = static_cast<unsigned char>(bytes.front());
  if (windows1252) return Windows1252Character(first);
  switch (encoding) {
    case pugi::encoding_latin1: return {1, first < 0x80 ? 1u : 2u};
    case pugi::encoding_utf16_le: return Utf16Character(bytes, false);
    case pugi::encoding_utf16_be: return Utf16Character(bytes, true);
    case pugi::encoding_utf32_le:
    case pugi::encoding_utf32_be:
      if (bytes.size() < 4) return {};
      return {4, Utf8Length(Unit(bytes, 4, encoding == pugi::encoding_utf32_be))};
    default: return {1, 1};  // UTF-8: the file's own bytes
  }
}

// The parser counts its error offset in the UTF-8 text it read: the file's own bytes for a UTF-8
// file, a conversion of them otherwise. This is the offset in the file's bytes, never past them.
std::size_t FileOffset(std::string_view bytes, bool windows1252, pugi::xml_encoding encoding,
                       std::size_t parsedOffset) {
  if (!windows1252 && encoding == pugi::encoding_utf8)
    return std::min(parsedOffset, bytes.size());
  std::size_t file = 0;
  for (std::size_t parsed = 0; file < bytes.size() && parsed < parsedOffset;) {
    const CharacterSizes sizes = NextCharacter(bytes.substr(file), windows1252, encoding);
    if (sizes.file == 0) break;
    file += sizes.file;
    parsed += sizes.parsed;
  }
  return std::min(file, bytes.size());
}

}  // namespace

bool ReadConfigurationFile(const std::filesystem::path& file, std::string& bytes,
                           std::string& error) {
  const auto fail = [&](const std::string& cause) {
    error = file.string() + ": " + cause;
    return false;
  };
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return fail(platform::errorText(errno));
  if (!S_ISREG(info.st_mode)) return fail("not a regular file");
  if (static_cast<std::size_t>(info.st_size) > kMaxConfigurationFileSize)
    return fail("larger than " + std::to_string(kMaxConfigurationFileSize) + " bytes");
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail(platform::errorText(errno));
  std::string content;
  content.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    content.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (content.size() > kMaxConfigurationFileSize) return fail("grew while it was read");
  }
  if (in.bad()) return fail("read error");
  bytes = std::move(content);
  return true;
}

bool ParseConfigurationText(std::string_view bytes, pugi::xml_document& document,
                            std::string& error) {
  const bool windows1252 = IsWindows1252(bytes);
  const pugi::xml_parse_result result =
      windows1252 ? ParseWithEndMark(model::Windows1252Text::FromBytes(bytes).ToUtf8(), document,
                                     pugi::encoding_utf8)
                  : ParseWithEndMark(bytes, document, pugi::encoding_auto);
  const CodeUnits units = CodeUnitsOf(windows1252 ? pugi::encoding_utf8 : result.encoding);
  if (!result) {
    const auto parsedOffset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(result.offset, 0));
    const std::size_t failed = FileOffset(bytes, windows1252, result.encoding, parsedOffset);
    // Text where the document should start (binary junk, a file of another kind) is what is
    // wrong with the file, wherever the parser gave up on it.
    const std::size_t outside = FirstByteOutsideDocument(bytes, units);
    error = outside < failed ? std::string(kNoDocumentElement) + model::AtByte(outside)
                             : std::string(result.description()) + model::AtByte(failed);
    document.reset();
    return false;
  }
  if (const std::size_t reference = FindNulReference(bytes, units); reference != kNotFound) {
    error = std::string(kNulReference) + model::AtByte(reference);
    document.reset();
    return false;
  }
  return true;
}

std::string SerialiseConfiguration(const pugi::xml_document& document,
                                   std::size_t expectedLength) {
  std::string text;
  text.reserve(expectedLength);
  StringWriter writer(text);
  document.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
  return text;
}

}  // namespace files
