/*
 * Tests that a system file which cannot be opened, parsed or validated is refused with its
 * messages, while the tree, the document's FileName and the refused file on disk stay as they
 * were. Each case first loads a good mode 2 file, clears the messages, then opens the bad text
 * over in.762S and compares what is shown. It then saves the tree to the document's file name; the
 * bad file's bytes on disk must be unchanged, so that name still points at the good file. A second
 * test refuses a missing path, a folder and a file over the size limit.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "files/xml_file_text.h"
#include "system_file_fixture.h"

namespace filestest {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Untrusted files: each gives its message and leaves the system, the document's file name and
// the file that failed as they were, so a later save cannot overwrite anything with less. A unit
// that does not load is named by its name where that could be read, else by its element.
TEST_F(SystemFile, BadInputKeepsWhatWasLoaded) {
  // The mode 2 sample without a password, the base every bad text is edited from.
  const std::string good = Sample("mode2-nopw.762S");
  const std::string goodName = WriteSample("good.762S", good).string();
  // Replaces only the first occurrence; the searched text must be in the sample, or replace throws
  // std::out_of_range.
  const auto edit = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // Parser failures name the file they were opening; failures inside a unit come after
  // errorReading instead.
  const std::string errorOpening =
      "Error Opening File: " + (dir.path() / "in.762S").string() + ": ";
  const std::string errorReading = "Error reading configuration File\r\n\r\n";
  struct Case {
    std::string name, text;
    const char* password;
    std::vector<std::string> messages;  // the last one may be a beginning only
  };
  // Each text changes one thing in the good file. A unit whose Name is missing or unreadable is
  // named by its element (Unit1), any other by its name (Unit_1). Register and item values beyond
  // their width are refused with the item's text. password_cancelled is the good file with no
  // answer queued, so it fails without a message.
  const Case cases[] = {
      {"not_xml",
       "this is not a file of ours",
       "",
       {errorOpening + "No document element found at byte 0"}},
      {"truncated", good.substr(0, good.size() / 2), "", {errorOpening}},
      {"empty", "", "", {errorOpening + "No document element found at byte 0"}},
      {"wrong_root",
       std::regex_replace(good, std::regex("_762RMConfig"), "Other"),
       "",
       {"'" + (dir.path() / "in.762S").string() +
        "' is not a 762RM Configuration Utility configuration file"}},
      {"no_version", edit("SoftwareVersion", "Version"), "", {"Error reading version information"}},
      {"software_version_not_a_version",
       edit("SoftwareVersion=\"", "SoftwareVersion=\"1..2"),
       "",
       {"Error reading software version"}},
      {"file_version_not_a_version",
       edit("Ver1.0.0.1", "Ver1.x"),
       "",
       {"Error reading file version"}},
      {"serial_not_a_number",
       edit("SerialNumber=\"1000000002\"", "SerialNumber=\"abc\""),
       "",
       {errorReading + "Unit_2: SerialNumber 'abc' is not a whole number from "
                       "-9223372036854775808 to 9223372036854775807"}},
      {"name_missing", edit("Name=\"Unit_1\"", ""), "", {errorReading + "Unit1: Name is missing"}},
      {"name_binary",
       edit("Name=\"Unit_1\"", "Name=\"Unit&#7;1\""),
       "",
       {errorReading + "Unit1: Name holds the control character 7 at byte 4"}},
      {"name_cut_by_a_reference_to_nul",
       edit("Name=\"Unit_1\"", "Name=\"Unit&#0;1\""),
       "",
       {errorOpening + "Character reference to the control character 0 at byte " +
        std::to_string(edit("Name=\"Unit_1\"", "Name=\"Unit&#0;1\"").find("&#0;"))}},
      {"name_with_a_c1_control",
       edit("Name=\"Unit_1\"", "Name=\"Unit\xC2\x85" "1\""),
       "",
       {errorReading + "Unit1: Name holds the control character 133 at byte 4"}},
      {"name_not_utf8",
       edit("Name=\"Unit_1\"", "Name=\"Unit\xFF\""),
       "",
       {errorReading + "Unit1: Name is not UTF-8 text"}},
      {"at_overlong",
       edit("AT=\" ", "AT=\"" + std::string(70000, ' ')),
       "",
       {errorReading + "Unit_1: AT is longer than 65536 bytes"}},
      {"at_unknown_item",
       edit("#O0", "#O0 Z9=1"),
       "",
       {errorReading + "Unit_1: AT item 'Z9=1' is not understood"}},
      {"at_range_that_does_not_read",
       edit("FT=460 (450-470)", "FT=460 (abc-470)"),
       "",
       {errorReading + "Unit_1: AT item '(abc-470)' is not understood"}},
      // A value beyond what its item holds is refused, never wrapped into a byte (S7=999 read as
      // 231, S7=-3 as 253) nor clamped.
      {"at_register_beyond_a_byte",
       edit("S7=5", "S7=999"),
       "",
       {errorReading + "Unit_1: AT item 'S7=999' is out of range"}},
      {"at_negative_register",
       edit("S7=5", "S7=-3"),
       "",
       {errorReading + "Unit_1: AT item 'S7=-3' is out of range"}},
      {"at_register_past_255",
       edit("S0=1", "S0=300"),
       "",
       {errorReading + "Unit_1: AT item 'S0=300' is out of range"}},
      {"at_byte_item_beyond_a_byte",
       edit("\\T60", "\\T99999"),
       "",
       {errorReading + "Unit_1: AT item '\\T99999' is out of range"}},
      {"at_item_beyond_32_bits",
       edit("&amp;U1 ", "&amp;U2147483648 "),
       "",
       {errorReading + "Unit_1: AT item '&U2147483648' is out of range"}},
      {"at_routing_hop_beyond_32_bits",
       edit("&amp;P1=10-19:3,4", "&amp;P1=10-19:3,99999999999"),
       "",
       {errorReading + "Unit_1: AT item '&P1=10-19:3,99999999999' is out of range"}},
      {"at_missing", edit("AT=\"", "ATX=\""), "", {errorReading + "Unit_1: AT is missing"}},
      {"device_details_missing",
       edit("<DeviceDetails", "<Other"),
       "",
       {errorReading + "Unit_1: DeviceDetails is missing"}},
      {"password_missing",
       edit("PW=\"\" ", ""),
       "",
       {"Error processing password\r\n\r\nDetails: PW is missing",
        "Error loading configuration file details"}},
      {"password_cancelled", good, nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlainSystemTree tree;
    // The empty answer is taken by the good file's mode 2 password question.
    tree.passwords.push_back("");
    ASSERT_TRUE(document.OpenSystemFile(goodName, tree));
    // Only the bad open's messages are compared.
    tree.messages.clear();
    // The bad file's answer is queued after the good one has been used.
    if (c.password) tree.passwords.push_back(c.password);
    // Each case overwrites the same in.762S, so its bytes can be compared after the save.
    const fs::path bad = WriteSample("in.762S", c.text);
    EXPECT_FALSE(document.OpenSystemFile(bad, tree));
    std::vector<std::string> shown = tree.MessageTexts();
    // The last expected message may be just a beginning, as in truncated, which expects
    // errorOpening alone; a shown message starting with it is cut back to it so the comparison
    // holds.
    if (!shown.empty() && !c.messages.empty() && shown.back().rfind(c.messages.back(), 0) == 0)
      shown.back() = c.messages.back();
    EXPECT_EQ(shown, c.messages) << ::testing::PrintToString(tree.MessageTexts());
    // The single replacement is the good load's; the refused open made none.
    EXPECT_EQ(tree.replacements, 1);
    EXPECT_EQ(tree.nodes.size(), 2u);
    EXPECT_EQ(tree.settings.SecurityMode, 2);
    EXPECT_EQ(document.FileName, goodName);
    // FileName still names good.762S, so this save must not touch in.762S, whose text must still
    // be the case's.
    ASSERT_TRUE(document.SaveSystemFile(document.FileName, tree));
    EXPECT_EQ(dir.read("in.762S"), c.text);
  }
}

// Each path is refused before any parsing: one that does not exist, a folder, and a file one byte
// over kMaxConfigurationFileSize, which resize_file grows with zero bytes.
TEST_F(SystemFile, FilesThatCannotBeReadAreRefused) {
  PlainSystemTree tree;
  EXPECT_FALSE(document.OpenSystemFile(dir.path() / "missing.762S", tree));
  EXPECT_FALSE(document.OpenSystemFile(dir.path(), tree));
  const fs::path huge = dir.path() / "huge.762S";
  fs::resize_file(WriteSample("huge.762S", ""), files::kMaxConfigurationFileSize + 1);
  EXPECT_FALSE(document.OpenSystemFile(huge, tree));
  EXPECT_THAT(tree.MessageTexts(),
              ElementsAre("Error Opening File: " + (dir.path() / "missing.762S").string() +
                              ": No such file or directory",
                          "Error Opening File: " + dir.path().string() + ": not a regular file",
                          "Error Opening File: " + huge.string() + ": larger than 67108864 bytes"));
  // No refusal handed the tree anything to replace.
  EXPECT_EQ(tree.replacements, 0);
}

}  // namespace
}  // namespace filestest
