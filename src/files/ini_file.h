#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace files {

// An INI file that exists but cannot be read (a folder, no permission, too large, an I/O error).
class EIniReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An INI file read with the rules that the settings files rely on:
// section and key names compare case-insensitively, the first section of a name is the one read
// and its first key of a name wins, values are trimmed of blanks and tabs and lose one pair of
// enclosing quotes, lines starting with ";" are comments. CR LF, LF and CR all end lines; a UTF-8
// byte order mark is skipped; a file that is not UTF-8 is taken as Windows-1252. Values come back
// as UTF-8.
class IniFile {
 public:
  static constexpr std::size_t kMaxFileSize = 1024 * 1024;

  static IniFile Parse(std::string_view bytes);
  // A missing file reads as an empty one (every key takes its default); an unreadable one throws
  // EIniReadError.
  static IniFile Load(const std::filesystem::path& file);

  // The value, or nothing when the section or the key is missing.
  std::optional<std::string> Read(std::string_view section, std::string_view key) const;

 private:
  struct Entry {
    std::string key, value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  void ParseLine(std::string_view line);

  std::vector<Section> sections_;
};

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

}  // namespace files
