/*
 * Finds the application's INI set and fills Settings from it. The constructor settles the program
 * folder and the main, window and development INI paths. LoadDevelopmentSettings may move the base
 * name to a test INI, so it must run before LoadSettings for that move to change what is read.
 * LoadSettings reads the mode names first and stops when they are missing, then reads the window
 * switches and the text keys. The getters trim or look up the stored strings on each call.
 */
#include "files/ini_unit.h"

#include <algorithm>
#include <array>

#include "platform/ascii_case.h"

namespace files {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kErrorOpening = "Error opening ";
constexpr std::string_view kErrorModeNames = "Error loading Opperation Mode Names";
constexpr std::string_view kInstalledDataFolder = "../share";

// The text keys of the main INI, read in this order after the mode names and the switches.
struct TextKey {
  std::string_view section, key;
  std::string TINISettings::*field;
  bool trimmed;
};

// Entries marked trimmed also lose control characters through TrimSetting; the others keep the
// value as the parser left it.
constexpr std::array<TextKey, 15> kTextKeys{{
    {"Application", "Title", &TINISettings::Title, false},
    {"Application", "AbreviatedCaption", &TINISettings::AbbreviatedCaption, false},
    {"Application", "IconFile", &TINISettings::IconFile, false},
    {"Application", "MutextID", &TINISettings::MutexID, false},
    {"Application", "RegKeyBase", &TINISettings::RegKeyBase, true},
    {"Application", "RegProg", &TINISettings::RegProg, true},
    {"HelpAbout", "LogoFile", &TINISettings::LogoFile, false},
    {"HelpAbout", "CopyRight", &TINISettings::AboutCaption, false},
    {"HelpAbout", "Link", &TINISettings::Link, false},
    {"Product", "Name", &TINISettings::ProductName, false},
    {"ProjectFile", "ConfigTag", &TINISettings::RootTag, false},
    {"ProjectFile", "FileExtension", &TINISettings::SystemFileExtension, true},
    {"ProjectFile", "FileExtensionFilter", &TINISettings::SystemFileFilter, true},
    {"ConfigFile", "FileExtension", &TINISettings::UnitFileExtension, true},
    {"ConfigFile", "FileExtensionFilter", &TINISettings::UnitFileFilter, true},
}};

struct BoolWord {
  std::string_view word;
  bool value;
};
constexpr BoolWord kBoolWords[] = {{"YES", true},  {"TRUE", true},   {"ON", true},
                                   {"NO", false},  {"FALSE", false}, {"OFF", false}};

bool IsRegularFile(const fs::path& file) {
  std::error_code error;
  return fs::is_regular_file(file, error);
}

// Reads a file that may be missing or unreadable: either reads as empty.
IniFile LoadQuietly(const fs::path& file) {
  try {
    return IniFile::Load(file);
  } catch (const EIniReadError&) {
    return {};
  }
}

// Appends to the whole name, unlike replace_extension: "dir/name" gives "dir/name_WIN.INI".
fs::path WithSuffix(const fs::path& base, std::string_view suffix) {
  return fs::path(base.string() + std::string(suffix));
}

}  // namespace

// Every byte up to space is removed, compared as unsigned, so the bytes of UTF-8 characters stay:
// "\t Title\r" gives "Title".
std::string TrimSetting(std::string_view text) {
  const auto isTrimmed = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && isTrimmed(text.front())) text.remove_prefix(1);
  while (!text.empty() && isTrimmed(text.back())) text.remove_suffix(1);
  return std::string(text);
}

fs::path ResolveFileName(const fs::path& file) {
  std::error_code error;
  if (fs::exists(file, error)) return file;
  const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  const std::string wanted = file.filename().string();
  // An error in the listing ends the search and the path comes back unchanged; with several
  // matches, the first one listed wins.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (platform::EqualsIgnoringCase(it->path().filename().string(), wanted))
      return file.parent_path() / it->path().filename();
  return file;
}

INIunit::INIunit(const fs::path& programFile) {
  programFolder_ = programFile.parent_path();
  const std::string name = programFile.stem().string();
  const fs::path installed = programFolder_ / kInstalledDataFolder / name;
  // The installed folder is used only when no main INI lies beside the program and one lies there:
  // "/opt/p/bin/tool" falls back to "/opt/p/share/tool".
  if (!IsRegularFile(ResolveFileName(WithSuffix(programFolder_ / name, ".INI"))) &&
      IsRegularFile(ResolveFileName(WithSuffix(installed / name, ".INI"))))
    programFolder_ = installed.lexically_normal();
  SetBaseName(programFolder_ / programFile.filename());
  // Set from the first base name only; SetBaseName never moves it, so a test INI keeps the same
  // development INI.
  developmentINI_ = ResolveFileName(WithSuffix(baseName_, "_DEV.INI"));
}

fs::path INIunit::ProgramFilePath() {
  std::error_code error;
  return fs::read_symlink("/proc/self/exe", error);
}

void INIunit::SetBaseName(const fs::path& path) {
  // Only the last extension is removed: "t/test.INI" gives "t/test", so the main INI becomes
  // "t/test.INI" and the window INI "t/test_WIN.INI".
  baseName_ = fs::path(path).replace_extension();
  mainINI_ = ResolveFileName(WithSuffix(baseName_, ".INI"));
  windowINI_ = ResolveFileName(WithSuffix(baseName_, "_WIN.INI"));
}

bool INIunit::LoadDevelopmentSettings() {
  Settings.Development = false;
  const IniFile ini = LoadQuietly(developmentINI_);
  // Only YES, in any case, turns it on; TRUE or ON count as off here, unlike in ReadBoolKey.
  Settings.Development =
      platform::EqualsIgnoringCase(ini.Read("MISC", "DEVELOPMENT").value_or("NO"), "YES");
  Settings.TestININame = TrimSetting(ini.Read("MISC", "ApplicationTestINI").value_or(""));
  if (!Settings.TestININame.empty()) {
    // Test and use the same file: the name relative to the program folder, as it is used.
    const fs::path testINI = ResolveFileName(programFolder_ / Settings.TestININame);
    // A test INI that is not a regular file leaves the base name as it was.
    if (IsRegularFile(testINI)) SetBaseName(testINI);
  }
  return true;
}

std::uint8_t INIunit::LoadSettings() {
  IniFile mainIni;
  try {
    mainIni = IniFile::Load(mainINI_);
  } catch (const EIniReadError&) {
    // Reading goes on with an empty INI, which lacks MODE2, so an unreadable file ends at return 0
    // with a second report unless Quiet is set.
    Report(std::string(kErrorOpening) + mainINI_.string());
  }
  // Cleared after the opening report, so that message never stays in LastError.
  LastError.clear();
  if (!LoadOperationModeNames(mainIni)) {
    LastError = kErrorModeNames;
    if (!Quiet) Report(LastError);
    return 0;
  }
  ReadWindowSwitches(mainIni);
  ReadTextKeys(mainIni);
  return 2;
}

bool INIunit::LoadOperationModeNames(const IniFile& ini) {
  auto first = ini.Read("OPP_MODE", "MODE2");
  if (!first) return false;
  Settings.OperatingModeNames.clear();
  Settings.OperatingModeNames.push_back(std::move(*first));
  // Numbers must follow on without a gap: MODE2, MODE3 and MODE5 give two names.
  for (int mode = 3;; ++mode) {
    auto name = ini.Read("OPP_MODE", "MODE" + std::to_string(mode));
    if (!name) break;
    Settings.OperatingModeNames.push_back(std::move(*name));
  }
  return true;
}

void INIunit::ReadWindowSwitches(const IniFile& mainIni) {
  // Reset on each call, so a missing or unrecognised key leaves the switch on.
  Settings.FormSizeFix = true;
  Settings.FrameScale = true;
  // With a window INI its [WIN] is the only one read, even where it lacks a key.
  const bool separate = IsRegularFile(windowINI_);
  // An unreadable window INI reads as empty, so both switches stay on rather than falling back to
  // the main INI.
  const IniFile windowIni = separate ? LoadQuietly(windowINI_) : IniFile{};
  const IniFile& source = separate ? windowIni : mainIni;
  ReadBoolKey(&source, windowINI_, "WIN", Settings.FormSizeFix, "FormBuxFix");
  ReadBoolKey(&source, windowINI_, "WIN", Settings.FrameScale, "FrameScale");
}

void INIunit::ReadTextKeys(const IniFile& mainIni) {
  for (const TextKey& key : kTextKeys) {
    std::string value = mainIni.Read(key.section, key.key).value_or("");
    // A missing key stores an empty string over any earlier value.
    Settings.*key.field = key.trimmed ? TrimSetting(value) : std::move(value);
  }
}

bool INIunit::ReadBoolKey(const IniFile* ini, const fs::path& file, std::string_view section,
                          bool& flag, std::string_view key) {
  // Loaded only when no INI is given; otherwise it is an empty placeholder that is never read.
  const IniFile opened = ini ? IniFile{} : LoadQuietly(file);
  const auto value = (ini ? *ini : opened).Read(section, key);
  if (!value) return false;
  for (const BoolWord& word : kBoolWords) {
    if (platform::EqualsIgnoringCase(*value, word.word)) {
      flag = word.value;
      return true;
    }
  }
  return false;
}

std::string INIunit::GetTitle() const { return TrimSetting(Settings.Title); }
std::string INIunit::GetAbbreviatedCaption() const {
  return TrimSetting(Settings.AbbreviatedCaption);
}
std::string INIunit::GetLink() const { return TrimSetting(Settings.Link); }
std::string INIunit::GetProjectFileFilter() const { return TrimSetting(Settings.SystemFileFilter); }

std::string INIunit::GetCopyRight() const {
  // Only the check uses the trimmed text; a nonblank caption comes back untrimmed.
  if (TrimSetting(Settings.AboutCaption).empty()) return std::string(kDefaultCopyRight);
  return Settings.AboutCaption;
}

std::string INIunit::GetIconFile() const { return ExistingProgramFile(Settings.IconFile); }
std::string INIunit::GetLogoFile() const { return ExistingProgramFile(Settings.LogoFile); }
std::string INIunit::GetMutexID() const { return TrimSetting(Settings.MutexID); }

std::string INIunit::ExistingProgramFile(const std::string& name) const {
  if (TrimSetting(name).empty()) return {};
  // An absolute name replaces the program folder in the join.
  const fs::path file = ResolveFileName(programFolder_ / name);
  return IsRegularFile(file) ? file.string() : std::string();
}

void INIunit::Report(const std::string& message) const {
  // Does nothing while ShowError is unset.
  if (ShowError) ShowError(message);
}

}  // namespace files
