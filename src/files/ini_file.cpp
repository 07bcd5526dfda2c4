/*
 * Reads settings text into sections of key-value entries kept in file order. Load rejects a file
 * that is not regular or is too large, and reads the rest whole. Parse drops a byte order mark,
 * converts the whole text from Windows-1252 unless it is valid UTF-8, and feeds each line to
 * ParseLine, which appends sections and entries. Read then searches the sections from the first.
 * IsValidUtf8 is also used by the attribute rules.
 */
#include "files/ini_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "model/text/windows1252.h"
#include "platform/ascii_case.h"

namespace files {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Only the same quote at both ends is removed: 'a' gives a, while "a' and a lone quote stay as
// they are.
std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

// The size is checked before reading and again while reading, since the file may grow after stat.
std::string ReadWholeFile(const std::filesystem::path& file) {
  const auto fail = [&file](const std::string& cause) {
    return EIniReadError("Cannot read " + file.string() + ": " + cause);
  };
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) throw fail(std::strerror(errno));
  if (!S_ISREG(info.st_mode)) throw fail("not a regular file");
  if (static_cast<std::size_t>(info.st_size) > IniFile::kMaxFileSize)
    throw fail("larger than " + std::to_string(IniFile::kMaxFileSize) + " bytes");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw fail(std::strerror(errno));
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[8192];
  // A short last block makes read fail but leaves its bytes counted in gcount, so they are still
  // appended; the loop ends when gcount is 0.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > IniFile::kMaxFileSize) throw fail("grew while it was read");
  }
  if (in.bad()) throw fail("read error");
  return bytes;
}

}  // namespace

// Lead bytes C0, C1 and F5 to FF fail at once, since they can only start overlong forms or values
// past U+10FFFF.
bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length;
    char32_t code;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07;
    } else {
      return false;
    }
    if (bytes.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // E0 80 80 decodes to 0, below 0x800, so it is overlong.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (overlong || surrogate || code > 0x10FFFF) return false;
    i += length;
  }
  return true;
}

IniFile IniFile::Parse(std::string_view bytes) {
  if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) bytes.remove_prefix(kUtf8Bom.size());
  std::string converted;
  // The choice is made for the whole text: one invalid byte converts every line.
  if (!IsValidUtf8(bytes)) {
    converted = model::Windows1252Text::FromBytes(bytes).ToUtf8();
    bytes = converted;
  }
  IniFile ini;
  while (!bytes.empty()) {
    // CR LF leaves an empty line between the two bytes, which ParseLine skips as blank.
    const std::size_t end = bytes.find_first_of("\r\n");
    ini.ParseLine(bytes.substr(0, end));
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return ini;
}

IniFile IniFile::Load(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) return {};
  return Parse(ReadWholeFile(file));
}

void IniFile::ParseLine(std::string_view line) {
  line = TrimBlanks(line);
  if (line.empty() || line.front() == ';') return;
  if (line.front() == '[') {
    // The last ']' closes the name, so "[A]x]" names "A]x". A header with no ']' is ignored, and
    // the keys after it join the section before.
    const std::size_t close = line.rfind(']');
    if (close == std::string_view::npos) return;
    sections_.push_back({std::string(TrimBlanks(line.substr(1, close - 1))), {}});
    return;
  }
  const std::size_t equals = line.find('=');
  // Keys before any section are dropped; the value keeps any later '='.
  if (equals == std::string_view::npos || sections_.empty()) return;
  sections_.back().entries.push_back({std::string(TrimBlanks(line.substr(0, equals))),
                                      std::string(Unquote(TrimBlanks(line.substr(equals + 1))))});
}

std::optional<std::string> IniFile::Read(std::string_view section, std::string_view key) const {
  for (const Section& candidate : sections_) {
    if (!platform::EqualsIgnoringCase(candidate.name, section)) continue;
    for (const Entry& entry : candidate.entries)
      if (platform::EqualsIgnoringCase(entry.key, key)) return entry.value;
    // A later section of the same name is never searched, even when it holds the key.
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace files
