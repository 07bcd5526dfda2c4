/*
 * Tests INIunit, which finds the program's INI files from the program path and fills Settings from
 * them. The fixture writes files into a temporary folder, loads development settings before the
 * main settings, and records every error box in errors. The tests expect LoadSettings to return 2
 * once the operating-mode names are read and 0 when they are not. The cases cover each field and
 * its default, the window and development switches, the test INI named by the development INI,
 * file names in any letter case, and the folders the main INI is looked for in.
 */
#include "files/ini_unit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using files::INIunit;

// A main INI with every key the tests check; Title and RegKeyBase carry surrounding blanks, so
// trimming is tested too.
constexpr std::string_view kFullMain =
    "[Application]\n"
    "Title=  The Title  \n"
    "AbreviatedCaption=Short\n"
    "IconFile=icon.png\n"
    "MutextID=the-mutex\n"
    "RegKeyBase=  Maker  \n"
    "RegProg=Prog\n"
    "[HelpAbout]\n"
    "LogoFile=logo.png\n"
    "CopyRight=About caption\n"
    "Link=https://example.invalid/\n"
    "[Product]\n"
    "Name=762R-M\n"
    "[ProjectFile]\n"
    "ConfigTag=_762RMConfig\n"
    "FileExtension=.762S\n"
    "FileExtensionFilter=Systems (*.762S)|*.762S\n"
    "[ConfigFile]\n"
    "FileExtension=.762\n"
    "FileExtensionFilter=Units (*.762)|*.762\n"
    "[OPP_MODE]\n"
    "MODE2=Mode Two\n"
    "MODE3=Mode Three\n"
    "[WIN]\n"
    "FormBuxFix=NO\n"
    "FrameScale=NO\n";

// A program folder in a temporary folder, with the program file "k762cfg" in it.
class IniUnitTest : public testing::Test {
 protected:
  // The program path has no extension, so the INI names are the path plus .INI, _WIN.INI and
  // _DEV.INI.
  fs::path Program() const { return dir.path() / "k762cfg"; }
  void WriteMain(std::string_view text) const { dir.write("k762cfg.INI", text); }
  void WriteWindow(std::string_view text) const { dir.write("k762cfg_WIN.INI", text); }
  void WriteDevelopment(std::string_view text) const { dir.write("k762cfg_DEV.INI", text); }

  // Loads the way the main window does, recording the error boxes.
  std::uint8_t Load(INIunit& ini, bool quiet = true) {
    // With Quiet set, the mode-name error goes only to LastError; without it, ShowError receives
    // it as well.
    ini.Quiet = quiet;
    ini.ShowError = [this](const std::string& message) { errors.push_back(message); };
    // Development settings come first because they can name a test INI that replaces the main one.
    ini.LoadDevelopmentSettings();
    return ini.LoadSettings();
  }

  testsupport::TempDir dir;
  std::vector<std::string> errors;
};

TEST_F(IniUnitTest, FullSetFillsEveryField) {
  WriteMain(kFullMain);
  dir.write("icon.png", "png");
  dir.write("logo.png", "png");
  INIunit ini(Program());
  // ASSERT stops here, because when the load returns 0 the remaining fields were never read.
  ASSERT_EQ(Load(ini), 2);
  const files::TINISettings& s = ini.Settings;
  EXPECT_EQ(s.OperatingModeNames, (std::vector<std::string>{"Mode Two", "Mode Three"}));
  EXPECT_FALSE(s.Development);
  EXPECT_EQ(s.TestININame, "");
  EXPECT_FALSE(s.FormSizeFix);
  EXPECT_FALSE(s.FrameScale);
  // Pairs of actual and expected values, traced by index; the Settings fields keep file names as
  // written, while GetIconFile and GetLogoFile return them inside the program folder.
  const std::pair<std::string, std::string> fields[] = {
      {s.Title, "The Title"},
      {s.AbbreviatedCaption, "Short"},
      {s.IconFile, "icon.png"},
      {s.MutexID, "the-mutex"},
      {s.RegKeyBase, "Maker"},
      {s.RegProg, "Prog"},
      {s.LogoFile, "logo.png"},
      {s.AboutCaption, "About caption"},
      {s.Link, "https://example.invalid/"},
      {s.ProductName, "762R-M"},
      {s.RootTag, "_762RMConfig"},
      {s.SystemFileExtension, ".762S"},
      {s.SystemFileFilter, "Systems (*.762S)|*.762S"},
      {s.UnitFileExtension, ".762"},
      {s.UnitFileFilter, "Units (*.762)|*.762"},
      {ini.GetTitle(), "The Title"},
      {ini.GetAbbreviatedCaption(), "Short"},
      {ini.GetLink(), "https://example.invalid/"},
      {ini.GetProjectFileFilter(), "Systems (*.762S)|*.762S"},
      {ini.GetCopyRight(), "About caption"},
      {ini.GetIconFile(), (dir.path() / "icon.png").string()},
      {ini.GetLogoFile(), (dir.path() / "logo.png").string()},
      {ini.GetMutexID(), "the-mutex"},
  };
  for (std::size_t i = 0; i < std::size(fields); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(fields[i].first, fields[i].second);
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(IniUnitTest, MissingKeysGiveDefaults) {
  // Only the mode names the load needs and a title made of blanks.
  WriteMain("[OPP_MODE]\nMODE2=Only\n[Application]\nTitle= \t \n");
  INIunit ini(Program());
  ASSERT_EQ(Load(ini), 2);
  // The window switches default to true when their keys are missing.
  EXPECT_TRUE(ini.Settings.FormSizeFix);
  EXPECT_TRUE(ini.Settings.FrameScale);
  EXPECT_FALSE(ini.Settings.Development);
  EXPECT_EQ(ini.GetTitle(), "");  // blanks only count as empty
  // The about caption falls back to kDefaultCopyRight, while icon, logo and mutex give empty text.
  EXPECT_EQ(ini.GetCopyRight(), INIunit::kDefaultCopyRight);
  EXPECT_EQ(ini.GetIconFile(), "");
  EXPECT_EQ(ini.GetLogoFile(), "");
  EXPECT_EQ(ini.GetMutexID(), "");
  EXPECT_EQ(ini.Settings.RootTag, "");
}

TEST_F(IniUnitTest, OperationModeNames) {
  struct Case {
    std::string_view name, section;
    std::uint8_t result;
    std::vector<std::string> names;
  };
  // Names are read from MODE2 on, one key after another, up to the first missing key, so MODE5 is
  // not reached past the gap. Without MODE2, the list set before loading stays and the load
  // returns 0.
  const Case cases[] = {
      {"stops_at_first_gap", "[OPP_MODE]\nMODE2=a\nMODE3=b\nMODE5=c\n", 2, {"a", "b"}},
      {"empty_name_counts", "[opp_mode]\nmode2=\n", 2, {""}},
      {"mode2_missing_keeps_list", "[OPP_MODE]\nMODE3=b\n", 0, {"earlier"}},
      {"section_missing", "", 0, {"earlier"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteMain(std::string(c.section) + "[Application]\nTitle=T\n");
    INIunit ini(Program());
    // Set before loading, so each case shows whether a failed load leaves the list in place.
    ini.Settings.OperatingModeNames = {"earlier"};
    EXPECT_EQ(Load(ini), c.result);
    EXPECT_EQ(ini.Settings.OperatingModeNames, c.names);
    // Without the names nothing else is read, so the title stays empty and start-up stops.
    EXPECT_EQ(ini.GetTitle(), c.result == 2 ? "T" : "");
    EXPECT_EQ(ini.LastError, c.result == 2 ? "" : "Error loading Opperation Mode Names");
  }
}

TEST_F(IniUnitTest, ModeNameErrorShownOnlyWhenNotQuiet) {
  WriteMain("[Application]\nTitle=T\n");
  INIunit loud(Program());
  // Not quiet: the one error goes to ShowError.
  EXPECT_EQ(Load(loud, false), 0);
  EXPECT_EQ(errors, std::vector<std::string>{"Error loading Opperation Mode Names"});
  errors.clear();
  INIunit quiet(Program());
  EXPECT_EQ(Load(quiet, true), 0);
  EXPECT_TRUE(errors.empty());
}

TEST_F(IniUnitTest, UnreadableMainIniIsReportedThenReadAsEmpty) {
  // A folder in place of the main INI: its open error is shown, loading then goes on as if the
  // file were empty, and so the mode-name error follows.
  fs::create_directory(dir.path() / "k762cfg.INI");
  INIunit ini(Program());
  EXPECT_EQ(Load(ini, false), 0);
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "Error opening " + (dir.path() / "k762cfg.INI").string(),
                        "Error loading Opperation Mode Names"}));
}

TEST_F(IniUnitTest, WindowSwitches) {
  struct Case {
    std::string_view name, mainWin;
    std::optional<std::string_view> windowIni;
    bool formSizeFix, frameScale;
  };
  // Values are words in any case, yes/true/on or no/false/off; any other value leaves the default
  // true. A window INI that exists replaces the main INI's [WIN] keys entirely, even when it holds
  // none of them.
  const Case cases[] = {
      {"off_clears", "FormBuxFix=off\nFrameScale=False\n", {}, false, false},
      {"unknown_value_keeps_default", "FormBuxFix=2\nFrameScale=1\n", {}, true, true},
      {"any_case_words", "FormBuxFix=No\nFrameScale=oN\n", {}, false, true},
      {"window_ini_wins", "FormBuxFix=NO\nFrameScale=NO\n", "[WIN]\nFrameScale=OFF\n", true, false},
      {"window_ini_without_keys_ignores_main", "FormBuxFix=NO\nFrameScale=NO\n", "[Other]\n",
       true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh folder per case, so one case's window INI never reaches the next.
    testsupport::TempDir folder;
    folder.write("k762cfg.INI", "[OPP_MODE]\nMODE2=a\n[WIN]\n" + std::string(c.mainWin));
    if (c.windowIni) folder.write("k762cfg_WIN.INI", *c.windowIni);
    INIunit ini(folder.path() / "k762cfg");
    ASSERT_EQ(Load(ini), 2);
    EXPECT_EQ(ini.Settings.FormSizeFix, c.formSizeFix);
    EXPECT_EQ(ini.Settings.FrameScale, c.frameScale);
  }
}

TEST_F(IniUnitTest, ReadBoolKeyResult) {
  struct Case {
    std::string_view value;
    bool result, flag;
  };
  // ReadBoolKey returns whether the value was a known word and only then changes the flag: for 1,
  // Y or empty it returns false and the flag stays true.
  const Case cases[] = {{"YES", true, true},   {"true", true, true}, {"On", true, true},
                        {"no", true, false},   {"OFF", true, false}, {"FALSE", true, false},
                        {"1", false, true},    {"Y", false, true},   {"", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const auto file = dir.write("bool.INI", "[S]\nK=" + std::string(c.value) + "\n");
    bool flag = true;
    EXPECT_EQ(INIunit::ReadBoolKey(nullptr, file, "S", flag, "K"), c.result);
    EXPECT_EQ(flag, c.flag);
  }
  // A missing key also returns false and leaves the flag as it was, here false.
  bool untouched = false;
  EXPECT_FALSE(INIunit::ReadBoolKey(nullptr, dir.path() / "bool.INI", "S", untouched, "Absent"));
  EXPECT_FALSE(untouched);
}

TEST_F(IniUnitTest, DevelopmentSwitch) {
  struct Case {
    std::optional<std::string_view> devIni;
    bool development;
  };
  // Only yes, in any case, turns Development on; any other value, a bare section or no development
  // INI turns it off, even after it was set true.
  const Case cases[] = {{"[MISC]\nDEVELOPMENT=yes\n", true},
                        {"[misc]\ndevelopment=YES\n", true},
                        {"[MISC]\nDEVELOPMENT=1\n", false},
                        {"[MISC]\nDEVELOPMENT=NO\n", false},
                        {"[MISC]\n", false},
                        {std::nullopt, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.devIni.value_or("no development INI"));
    testsupport::TempDir folder;
    if (c.devIni) folder.write("k762cfg_DEV.INI", *c.devIni);
    INIunit ini(folder.path() / "k762cfg");
    ini.Settings.Development = true;
    // Returns true in every case here, including when no development INI exists.
    EXPECT_TRUE(ini.LoadDevelopmentSettings());
    EXPECT_EQ(ini.Settings.Development, c.development);
  }
}

TEST_F(IniUnitTest, TestIniIsLookedForInTheProgramFolder) {
  // The current folder is the build's, not the program folder: the test INI must still be found.
  WriteMain(kFullMain);
  // The test INI name is trimmed, and the file is found in any letter case (Bench.INI for
  // bench.ini); its window INI is the test INI's base name plus _WIN.INI, also found in any case.
  WriteDevelopment("[MISC]\nApplicationTestINI=  bench.ini  \n");
  dir.write("Bench.INI", "[OPP_MODE]\nMODE2=bench mode\n[Application]\nTitle=Bench\n");
  dir.write("bench_win.ini", "[WIN]\nFrameScale=NO\n");
  INIunit ini(Program());
  ASSERT_EQ(Load(ini), 2);
  EXPECT_EQ(ini.Settings.TestININame, "bench.ini");
  EXPECT_EQ(ini.MainINI(), dir.path() / "Bench.INI");
  EXPECT_EQ(ini.GetTitle(), "Bench");
  // Bench.INI takes the place of kFullMain, so kFullMain's [WIN] keys are never read: FormSizeFix
  // keeps its default and FrameScale comes from bench_win.ini.
  EXPECT_TRUE(ini.Settings.FormSizeFix);
  EXPECT_FALSE(ini.Settings.FrameScale);
  // The development INI stays the program's own.
  EXPECT_EQ(ini.DevelopmentINI(), dir.path() / "k762cfg_DEV.INI");
}

TEST_F(IniUnitTest, MissingTestIniKeepsTheProgramsOwn) {
  WriteMain(kFullMain);
  // A test INI that does not exist is passed over, and the program's own INI is read.
  WriteDevelopment("[MISC]\nApplicationTestINI=absent.ini\n");
  INIunit ini(Program());
  ASSERT_EQ(Load(ini), 2);
  EXPECT_EQ(ini.GetTitle(), "The Title");
}

TEST_F(IniUnitTest, FileNamesMatchInAnyCase) {
  // Both names differ in letter case from those looked for; GetIconFile returns the name as it is
  // found on disk.
  dir.write("K762CFG.ini", kFullMain);
  dir.write("ICON.PNG", "png");
  INIunit ini(Program());
  ASSERT_EQ(Load(ini), 2);
  EXPECT_EQ(ini.GetTitle(), "The Title");
  EXPECT_EQ(ini.GetIconFile(), (dir.path() / "ICON.PNG").string());
}

TEST(IniUnitLookup, BesideTheProgramFirstThenTheInstalledDataFolder) {
  testsupport::TempDir dir;
  const fs::path program = dir.path() / "bin" / "k762cfg";
  fs::create_directories(program.parent_path());
  // At first only the data folder, share beside bin, holds the INI; that folder becomes
  // ProgramFolder and the icon is resolved in it.
  dir.write("share/k762cfg/k762cfg.INI", "[OPP_MODE]\nMODE2=a\n[Application]\nTitle=Installed\n"
                                         "IconFile=icon.png\n");
  dir.write("share/k762cfg/icon.png", "png");
  {
    // A block of its own, so the second INIunit, made after a file is written beside the program,
    // looks again.
    INIunit ini(program);
    ASSERT_EQ(ini.LoadSettings(), 2);
    EXPECT_EQ(ini.GetTitle(), "Installed");
    EXPECT_EQ(ini.ProgramFolder(), dir.path() / "share" / "k762cfg");
    EXPECT_EQ(ini.GetIconFile(), (dir.path() / "share/k762cfg/icon.png").string());
  }
  // Once an INI exists beside the program, it is preferred over the data folder's.
  dir.write("bin/k762cfg.INI", "[OPP_MODE]\nMODE2=a\n[Application]\nTitle=Beside\n");
  INIunit ini(program);
  ASSERT_EQ(ini.LoadSettings(), 2);
  EXPECT_EQ(ini.GetTitle(), "Beside");
  EXPECT_EQ(ini.ProgramFolder(), dir.path() / "bin");
}

TEST(IniUnitLookup, BaseNameDropsOnlyTheLastExtension) {
  // With no extension, the base name is the whole path.
  INIunit ini("/opt/k762/bin/k762cfg");
  EXPECT_EQ(ini.MainINI(), "/opt/k762/bin/k762cfg.INI");
  EXPECT_EQ(ini.WindowINI(), "/opt/k762/bin/k762cfg_WIN.INI");
  EXPECT_EQ(ini.DevelopmentINI(), "/opt/k762/bin/k762cfg_DEV.INI");
  // Only the last extension, .ini, is dropped and .v2 stays; the development INI stays beside the
  // program path given to the constructor.
  ini.SetBaseName("/opt/k762/bin/site.v2.ini");
  EXPECT_EQ(ini.MainINI(), "/opt/k762/bin/site.v2.INI");
  EXPECT_EQ(ini.DevelopmentINI(), "/opt/k762/bin/k762cfg_DEV.INI");
}

}  // namespace
