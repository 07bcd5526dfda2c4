#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The folder that holds the per-user store files: $XDG_CONFIG_HOME/k762config, with
// $XDG_CONFIG_HOME defaulting to ~/.config.
std::filesystem::path userStoreFolder();

// The per-user store: what the program keeps for the user between runs, in INI files. Each key
// root ("\Software\Base\Prog") is one file; the keys below it are sections and their string
// values "key=value" lines. Section and key names compare without regard to ASCII case, so a name
// is found in whatever letter case it was written. Lines the store does not understand
// (comments, stray text) are kept as they are when it saves.
// Changes stay in memory until save(), which replaces the file atomically.
class UserStore {
 public:
  // The file of a key root: "\Software\Base\Prog" becomes
  // userStoreFolder()/Software.Base.Prog.ini.
  static std::filesystem::path pathFor(std::string_view keyRoot);

  // The largest store file read.
  static constexpr std::size_t kMaxFileSize = 1024 * 1024;

  // Loads the file when it exists (a missing file is an empty store). Throws SystemError when
  // the file exists but cannot be read, or is not a regular file of at most kMaxFileSize bytes
  // (a folder, a pipe, a link to a device): such a file is never read nor written over.
  explicit UserStore(std::filesystem::path file);

  const std::filesystem::path& file() const { return file_; }

  // Drops unsaved changes and reads the file again. Throws SystemError as the constructor does.
  void reload();
  // Writes the whole store to its file through a temporary, creating the folder when needed.
  // Throws SystemError, also when the file in place is one the store does not read.
  void save() const;

  bool hasSection(std::string_view section) const;
  // The section names in file order; "" is the part before the first section header.
  std::vector<std::string> sections() const;
  // The value names of a section in file order; empty when the section is absent.
  std::vector<std::string> keys(std::string_view section) const;
  std::optional<std::string> value(std::string_view section, std::string_view key) const;

  // Creates the section when absent; it is kept, and saved, while it holds no value.
  // Throws std::invalid_argument for a name that an INI file cannot carry (line breaks or "]").
  void createSection(std::string_view section);
  // Sets a value, creating its section. Values may hold any bytes, line breaks included.
  // Throws std::invalid_argument for a section or key that an INI file cannot carry.
  void setValue(std::string_view section, std::string_view key, std::string_view value);
  // True when the value existed.
  bool deleteValue(std::string_view section, std::string_view key);
  // True when the section existed; its values go with it.
  bool deleteSection(std::string_view section);

 private:
  struct Line {
    bool isValue = false;
    std::string key;    // values only
    std::string text;   // the value, or the whole line as read
  };
  struct Section {
    std::string name;
    std::vector<Line> lines;
  };

  void parse(std::string_view content);
  std::string render() const;
  Section* findSection(std::string_view name);
  const Section* findSection(std::string_view name) const;
  Section& sectionForWriting(std::string_view name);

  std::filesystem::path file_;
  std::vector<Section> sections_;
};

}  // namespace platform
