/*
 * Checks the startup validation against the INI set shipped with the program. A fixture copies
 * every data-folder file named after the program into a temporary folder. Each test then rewrites
 * one line of the main INI, reloads it, and compares the message returned by StartupSettingsError
 * or MutexIDError. Icon loading is replaced by a check for the PNG signature, and XML-name
 * validation is tested on its own.
 */
#include "files/startup_checks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "files/xml_name.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using files::INIunit;

const fs::path kDataFolder = K762_DATA_FOLDER;
constexpr std::string_view kProgramName = "k762cfg";

// A missing file leaves the stream failed, so the result is an empty string.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Stands in for the window's icon loader: a file that begins with the PNG signature loads.
bool LoadsAsPng(const std::string& file) {
  // Searching back from position 0 tests only for a prefix, so an empty or missing file does not
  // load.
  return ReadFile(file).rfind("\x89PNG\r\n\x1A\n", 0) == 0;
}

// A program folder holding a copy of the INI set that the build puts beside the program.
class ShippedSet : public testing::Test {
 protected:
  void SetUp() override {
    // Only files whose names begin with the program name are copied.
    for (const auto& entry : fs::directory_iterator(kDataFolder))
      if (entry.path().filename().string().rfind(kProgramName, 0) == 0)
        fs::copy_file(entry.path(), dir.path() / entry.path().filename());
    mainText = dir.read(std::string(kProgramName) + ".INI");
    ASSERT_FALSE(mainText.empty());
  }

  // The main INI with the line that starts with `prefix` replaced (or removed when empty).
  void ReplaceLine(std::string_view prefix, std::string_view line) {
    std::string text = mainText;
    // The leading newline makes the prefix match only at the start of a line.
    const std::size_t start = text.find("\n" + std::string(prefix));
    ASSERT_NE(start, std::string::npos) << prefix;
    const std::size_t end = text.find('\n', start + 1);
    // The replaced span runs from the line's first character through its newline, so an empty line
    // removes it whole. Every call starts from mainText, so edits never accumulate across cases.
    text.replace(start + 1, end - start, line.empty() ? "" : std::string(line) + "\n");
    dir.write(std::string(kProgramName) + ".INI", text);
  }

  // With iconLoads false every icon fails, which shows which check is reported first.
  std::optional<std::string> StartupError(bool iconLoads = true) {
    INIunit ini(dir.path() / kProgramName);
    ini.Quiet = true;
    ini.LoadDevelopmentSettings();
    ini.LoadSettings();
    return files::StartupSettingsError(
        ini, [iconLoads](const std::string& file) { return iconLoads && LoadsAsPng(file); });
  }

  testsupport::TempDir dir;
  std::string mainText;
};

TEST_F(ShippedSet, PassesEveryStartupCheck) {
  INIunit ini(dir.path() / kProgramName);
  ini.Quiet = true;
  ASSERT_TRUE(ini.LoadDevelopmentSettings());
  ASSERT_EQ(ini.LoadSettings(), 2);
  EXPECT_EQ(files::StartupSettingsError(ini, LoadsAsPng), std::nullopt);
  EXPECT_EQ(files::MutexIDError(ini), std::nullopt);
  EXPECT_FALSE(ini.Settings.Development);
  EXPECT_GE(ini.Settings.OperatingModeNames.size(), 1u);
  EXPECT_EQ(ini.Settings.SystemFileExtension, ".762S");
  EXPECT_EQ(ini.Settings.UnitFileExtension, ".762");
  EXPECT_EQ(ini.Settings.RootTag, "_762RMConfig");
  EXPECT_NE(ini.GetLogoFile(), "");
  EXPECT_NE(ini.GetLink(), "");
}

// Each case breaks one line of the original set; for example "FileExtension=762S" without its dot
// gives kInvalidFileExtension.
TEST_F(ShippedSet, EachBrokenSettingStopsWithItsMessage) {
  struct Case {
    std::string_view name, prefix, line, message;
  };
  const Case cases[] = {
      {"no_mode2_reads_nothing", "MODE2=", "", files::kINIInvalid},
      {"blank_title", "Title=", "Title=   ", files::kINIInvalid},
      {"no_title", "Title=", "", files::kINIInvalid},
      {"no_root_tag", "ConfigTag=", "", files::kInvalidRootTag},
      {"root_tag_not_a_name", "ConfigTag=", "ConfigTag=762RMConfig", files::kInvalidRootTag},
      {"root_tag_with_blank", "ConfigTag=", "ConfigTag=762 RM", files::kInvalidRootTag},
      {"no_icon_name", "IconFile=", "IconFile=", files::kIconFileError},
      {"icon_file_missing", "IconFile=", "IconFile=absent.png", files::kIconFileError},
      {"icon_not_a_picture", "IconFile=", "IconFile=k762cfg.INI", files::kIconFileError},
      {"no_registry_base", "RegKeyBase=", "", files::kRegistryKeyError},
      {"blank_registry_program", "RegProg=", "RegProg=  ", files::kRegistryKeyError},
      {"extension_without_dot", "FileExtension=.762S", "FileExtension=762S",
       files::kInvalidFileExtension},
      {"no_extension", "FileExtension=.762S", "", files::kInvalidFileExtension},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReplaceLine(c.prefix, c.line);
    EXPECT_EQ(StartupError(), std::string(c.message));
  }
}

// With the title blank and the icon failing, the INI error wins; restored, only the icon error is
// left.
TEST_F(ShippedSet, ChecksRunInTheirFixedOrder) {
  ReplaceLine("Title=", "Title=");
  EXPECT_EQ(StartupError(false), std::string(files::kINIInvalid));
  dir.write(std::string(kProgramName) + ".INI", mainText);
  EXPECT_EQ(StartupError(false), std::string(files::kIconFileError));
}

TEST_F(ShippedSet, BlankMutexIdStops) {
  // A value of one blank counts as no identifier.
  ReplaceLine("MutextID=", "MutextID= ");
  INIunit ini(dir.path() / kProgramName);
  ASSERT_EQ(ini.LoadSettings(), 2);
  EXPECT_EQ(files::MutexIDError(ini), std::string(files::kINIInvalid));
}

// A digit, hyphen or dot may follow the first character but cannot start a name; empty names,
// blanks and '<' are refused.
TEST(IsValidXMLName, Names) {
  struct Case {
    std::string_view name;
    bool valid;
  };
  const Case cases[] = {
      {"_762RMConfig", true}, {"a-b.c9", true},       {"ns:tag", true},
      {"\xC3\x9Cnit", true},  {"a\xC2\xB7", true},    {"1abc", false},
      {"-a", false},          {".a", false},          {"", false},
      {"a b", false},         {"a<b", false},         {"\xC2\xB7" "a", false},
      {"a\xC3", false},       {"a\x01", false},
  };
  for (const auto& c : cases) {
    // Printing through PrintToString shows names with raw bytes in an escaped form in the trace.
    SCOPED_TRACE(testing::PrintToString(std::string(c.name)));
    EXPECT_EQ(files::IsValidXMLName(c.name), c.valid);
  }
}

}  // namespace
