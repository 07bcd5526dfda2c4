#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "files/ini_file.h"

namespace files {

// The values of the application INI files, filled once at start-up.
struct TINISettings {
  std::vector<std::string> OperatingModeNames;  // [OPP_MODE] MODE2, MODE3, ...: modes 2, 3, ...
  bool Development = false;                     // [MISC] DEVELOPMENT
  std::string TestININame;                      // [MISC] ApplicationTestINI
  bool FormSizeFix = true;                      // [WIN] FormBuxFix
  bool FrameScale = true;                       // [WIN] FrameScale
  std::string Title;                            // [Application] Title
  std::string AbbreviatedCaption;               // [Application] AbreviatedCaption
  std::string IconFile;                         // [Application] IconFile
  std::string MutexID;                          // [Application] MutextID
  std::string RegKeyBase;                       // [Application] RegKeyBase, trimmed
  std::string RegProg;                          // [Application] RegProg, trimmed
  std::string LogoFile;                         // [HelpAbout] LogoFile
  std::string AboutCaption;                     // [HelpAbout] CopyRight
  std::string Link;                             // [HelpAbout] Link
  std::string ProductName;                      // [Product] Name
  std::string RootTag;                          // [ProjectFile] ConfigTag
  std::string SystemFileExtension;              // [ProjectFile] FileExtension, trimmed
  std::string SystemFileFilter;                 // [ProjectFile] FileExtensionFilter, trimmed
  std::string UnitFileExtension;                // [ConfigFile] FileExtension, trimmed
  std::string UnitFileFilter;                   // [ConfigFile] FileExtensionFilter, trimmed
};

// The application INI files: for a program file "dir/name", "dir/name.INI" (everything but [WIN]
// when the window INI exists, and [MISC]), "dir/name_WIN.INI" ([WIN]) and "dir/name_DEV.INI"
// ([MISC]). Nothing is ever written back.
//
// Where the set is found: beside the program file, then in the installed data
// folder "dir/../share/name/"; the folder where it was found is the program folder for the icon
// and logo files. File names match case-insensitively when no file has the exact name, since
// the INI set names its files in whatever letter case it was written with. ApplicationTestINI
// is looked for where it is used: relative to the program folder unless it is absolute.
class INIunit {
 public:
  explicit INIunit(const std::filesystem::path& programFile);

  // The running program's own file (/proc/self/exe).
  static std::filesystem::path ProgramFilePath();

  // Reads [MISC] of the development INI; may switch the main and window INI to the test INI's.
  // Always true.
  bool LoadDevelopmentSettings();
  // Reads the main and window INI: 2 on success; 0 when MODE2 of [OPP_MODE] is missing, in which
  // case nothing else is read. A main INI that exists but cannot be read is reported through
  // ShowError as "Error opening " + its path and then read as empty.
  std::uint8_t LoadSettings();
  // Fills the mode names from MODE2, MODE3, ... up to the first missing key; false, with the list
  // unchanged, when MODE2 is missing.
  bool LoadOperationModeNames(const IniFile& ini);
  // Reads a boolean key, from ini or, when it is null, from the file: YES, TRUE, ON set the flag,
  // NO, FALSE, OFF clear it (any case), and the result is true; a missing key or any other value
  // leaves the flag and gives false.
  static bool ReadBoolKey(const IniFile* ini, const std::filesystem::path& file,
                          std::string_view section, bool& flag, std::string_view key);
  // Base name := path without its extension; the main and window INI follow it.
  void SetBaseName(const std::filesystem::path& path);

  // The field trimmed of blanks and control characters.
  std::string GetTitle() const;
  std::string GetAbbreviatedCaption() const;
  std::string GetLink() const;
  std::string GetProjectFileFilter() const;
  // The about caption; kDefaultCopyRight when the INI gives none.
  std::string GetCopyRight() const;
  // Program folder + the file named in the INI, when that file exists; else empty.
  std::string GetIconFile() const;
  std::string GetLogoFile() const;
  // The trimmed mutex id. Empty means the INI set is unusable: the caller ends the program.
  std::string GetMutexID() const;

  const std::filesystem::path& ProgramFolder() const { return programFolder_; }
  const std::filesystem::path& MainINI() const { return mainINI_; }
  const std::filesystem::path& WindowINI() const { return windowINI_; }
  const std::filesystem::path& DevelopmentINI() const { return developmentINI_; }

  static constexpr std::string_view kDefaultCopyRight = "762RM Configuration System Utility";

  TINISettings Settings;
  bool Quiet = false;     // suppresses the mode-name error message
  std::string LastError;  // the text of the last error
  // Shows an error box; the user interface sets it, tests record through it.
  std::function<void(const std::string&)> ShowError;

 private:
  void ReadWindowSwitches(const IniFile& mainIni);
  void ReadTextKeys(const IniFile& mainIni);
  std::string ExistingProgramFile(const std::string& name) const;
  void Report(const std::string& message) const;

  std::filesystem::path programFolder_;
  std::filesystem::path baseName_;
  std::filesystem::path mainINI_;
  std::filesystem::path windowINI_;
  std::filesystem::path developmentINI_;
};

// Trims leading and trailing blanks and control characters.
std::string TrimSetting(std::string_view text);

// The file itself when it exists, else the one entry of its folder whose name matches it
// case-insensitively, else the path unchanged.
std::filesystem::path ResolveFileName(const std::filesystem::path& file);

}  // namespace files
