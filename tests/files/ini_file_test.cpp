/*
 * Tests IniFile's parsing rules on text held in memory, its conversion of the bytes read to UTF-8,
 * files::IsValidUtf8, and how Load treats a missing, unreadable or oversized file. Each
 * table-driven test runs its cases under SCOPED_TRACE, so a failure names the case.
 */
#include "files/ini_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "temp_dir.h"

namespace {

using files::IniFile;

// One file that exercises every reading rule; each case reads one key of it.
constexpr std::string_view kRulesFile =
    "orphan=before any section\r\n"
    "[Application]\r\n"
    "Title =  Plain value\t \r\n"
    "quoted=\"  kept blanks  \"\r\n"
    "single='one'\r\n"
    "unbalanced=\"open\r\n"
    "equals=a=b\r\n"
    "empty=\r\n"
    "no equals sign\r\n"
    "; comment=not a key\r\n"
    "dup=first\r\n"
    "DUP=second\r\n"
    "  [ Other Section ]  \r\n"
    "Key=other\r"
    "LoneCr=after a lone CR\n"
    "LfOnly=after LF\n"
    "[application]\r\n"
    "Second=the second section of a name is never read\r\n";

// Expected value nullopt means Read must report the key as absent; an empty string means present
// but empty.
struct ReadCase {
  std::string_view name, section, key;
  std::optional<std::string> value;
};

// Each row reads one line of kRulesFile: blanks around keys, values and section names are trimmed,
// names match in any case, one matching pair of quotes is removed, and when a key or section name
// repeats only the first counts.
const ReadCase kReads[] = {
    {"value_trimmed_key_trimmed", "Application", "Title", "Plain value"},
    {"section_and_key_any_case", "APPLICATION", "title", "Plain value"},
    {"double_quotes_removed", "Application", "quoted", "  kept blanks  "},
    {"single_quotes_removed", "Application", "single", "one"},
    {"unbalanced_quote_kept", "Application", "unbalanced", "\"open"},
    {"first_equals_splits", "Application", "equals", "a=b"},
    {"empty_value_is_present", "Application", "empty", ""},
    {"line_without_equals_ignored", "Application", "no equals sign", std::nullopt},
    {"comment_ignored", "Application", "; comment", std::nullopt},
    {"first_key_wins", "Application", "Dup", "first"},
    {"section_name_trimmed", "other section", "key", "other"},
    {"lone_cr_ends_line", "Other Section", "LoneCr", "after a lone CR"},
    {"lf_ends_line", "Other Section", "LfOnly", "after LF"},
    {"key_before_sections_ignored", "", "orphan", std::nullopt},
    {"first_section_of_a_name_only", "Application", "Second", std::nullopt},
    {"missing_section", "Absent", "Title", std::nullopt},
    {"key_of_another_section", "Application", "Key", std::nullopt},
};

TEST(IniFile, ReadingRules) {
  const IniFile ini = IniFile::Parse(kRulesFile);
  for (const auto& c : kReads) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ini.Read(c.section, c.key), c.value);
  }
}

TEST(IniFile, TextComesBackAsUtf8) {
  struct Case {
    std::string_view name, bytes, value;
  };
  // Each case gives raw file bytes and the text Read must return: UTF-8 comes back unchanged, a
  // leading byte-order mark is skipped, and bytes that are not valid UTF-8 are read as
  // Windows-1252.
  const Case cases[] = {
      {"utf8_kept", "[A]\nK=\xC2\xA9 2024 \xE2\x82\xAC", "\xC2\xA9 2024 \xE2\x82\xAC"},
      {"bom_skipped", "\xEF\xBB\xBF[A]\nK=v", "v"},
      {"windows_1252_converted", "[A]\nK=\xA9 2024 \x80 \x99", "\xC2\xA9 2024 \xE2\x82\xAC \xE2\x84\xA2"},
      {"undefined_1252_byte_kept_as_control", "[A]\nK=\x81", "\xC2\x81"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IniFile::Parse(c.bytes).Read("A", "K"), std::string(c.value));
  }
}

TEST(IniFile, Utf8Validation) {
  struct Case {
    std::string_view bytes;
    bool valid;
  };
  const Case cases[] = {
      {"plain", true},          {"\xC3\xA9", true},      {"\xF0\x9F\x93\xBB", true},
      {"\xC3", false},          {"\xC0\xAF", false},     {"\xE0\x80\xAF", false},
      {"\xED\xA0\x80", false},  {"\xF4\x90\x80\x80", false}, {"\xA9", false},
  };
  for (const auto& c : cases) {
    // PrintToString shows the bytes escaped, so the trace identifies the failing sequence.
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    EXPECT_EQ(files::IsValidUtf8(c.bytes), c.valid);
  }
}

// A missing file reads as empty, with every key absent, but a path that exists and cannot be read
// throws EIniReadError.
TEST(IniFile, MissingFileReadsEmptyUnreadableFileThrows) {
  testsupport::TempDir dir;
  EXPECT_EQ(IniFile::Load(dir.path() / "absent.INI").Read("A", "K"), std::nullopt);

  const auto file = dir.write("real.INI", "[A]\nK=v\n");
  EXPECT_EQ(IniFile::Load(file).Read("a", "k"), "v");

  // A folder named like an INI exists but cannot be read as a file.
  std::filesystem::create_directory(dir.path() / "folder.INI");
  EXPECT_THROW(IniFile::Load(dir.path() / "folder.INI"), files::EIniReadError);
  // The content is one comment line that would parse, so only the size, one byte over
  // kMaxFileSize, makes Load throw.
  const auto huge = dir.write("huge.INI", std::string(IniFile::kMaxFileSize + 1, ';'));
  EXPECT_THROW(IniFile::Load(huge), files::EIniReadError);
}

}  // namespace
