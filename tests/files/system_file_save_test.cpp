/*
 * Tests writing system files: a built three-unit system saved, loaded and saved again to the same
 * bytes; the exact text of a minimal file; saves refused as a whole when any value would not load;
 * replacement through a new file renamed over the old one; the reserve made for the saved text;
 * and the configurable root tag. AddReadUnit and BuildSystem build the tree most tests start from,
 * with names that need escaping and connections spread unevenly. Saved dates differ between runs,
 * so texts are compared through MaskDate, which the expected text shows as Date="*".
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "files/xml_attributes.h"
#include "files/xml_config_tag.h"
#include "files/xml_file_text.h"
#include "model/link/serial_link.h"
#include "system_file_fixture.h"
#include "temp_dir.h"

namespace filestest {
namespace {

namespace fs = std::filesystem;
using files::TXMLConfigDocument;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A unit as a read leaves it: its identity, the product's frequency range, and settings away
// from their defaults. Unit 3 has the third board type, which must come back as it was.
model::TK762Runit& AddReadUnit(PlainSystemTree& tree, const std::string& name, int index) {
  model::TK762Runit& unit = tree.AddUnit(name);
  model::TUnitIdentification& id = unit.StoredIdentity;
  // Serial numbers follow the index: 1000000001, 1000000002, 1000000003.
  id.SerialNumber = 1000000000 + index;
  id.ModemFirmware = "-M V3.10";
  id.Date = "Jan 10 2020";
  // Only unit 3 gets board type 2, variant 0 and a 50 MHz radio.
  id.RadioFirmware = index == 3 ? "Q20V V1.0" : "Q310W V1.2";
  id.RadioBoardType = index == 3 ? 2 : 0;
  id.RadioVariant = index == 3 ? 0 : 1;
  unit.ConfigurationRead = true;
  // Unit 2 alone lacks firmware 3 features, so both kinds are saved.
  unit.Firmware3Features = index != 2;
  unit.OwnLink->CommPort = 3 + index;
  unit.RetryLimitOverRadio = index;
  // The product range is loaded before the frequencies are set, so they sit within it.
  unit.LoadProductRange();
  unit.Read.Radio.TxFrequency = index == 3 ? 50.0125 : 460.5;
  unit.Read.Radio.RxFrequency = index == 3 ? 50.0 : 461.25;
  model::TUnitConfiguration& settings = unit.Edited.Configuration;
  settings.UnitAddress = index;
  settings.Encryption = 2;
  settings.StoredNumbers.SetEntryText(0, "3,140");
  settings.RoutingPaths.SetPathText(0, "5:3,12");
  // Paths 0 and 99 are both set, so the first and last slots are both written.
  settings.RoutingPaths.SetPathText(99, "10-19:3,4");
  // The unit's registers from 24 on hold the same address as the system settings.
  unit.SetSystemAddress(24, 0x1234);
  return unit;
}

// Three units named as a user might name them, with 2, 0 and 4 connections.
void BuildSystem(PlainSystemTree& tree) {
  tree.settings.SecurityMode = 2;
  tree.settings.Password = "secret1";
  tree.settings.SystemAddress = 0x1234;
  tree.settings.Encryption = 2;
  tree.settings.AESKeyEntered = true;
  tree.settings.CommPort = 7;
  // Key byte i is i * 17: 0, 17, 34 and so on.
  for (std::size_t i = 0; i < tree.settings.AESKey.size(); ++i)
    tree.settings.AESKey[i] = static_cast<std::uint8_t>(i * 17);
  tree.advanced = true;
  AddReadUnit(tree, "North pump", 1);
  // AddConnection adds to the unit added last, so North pump gets these two and Tower the four
  // below.
  tree.AddConnection("2", "South & <east>");
  tree.AddConnection("4,3,140", "");
  AddReadUnit(tree, "South & <east>", 2);
  AddReadUnit(tree, "Tower", 3);
  for (const char* path : {"1", "2,1", "7", "2,200"}) tree.AddConnection(path, "North pump");
}

TEST_F(SystemFile, SavedThenLoadedIsTheSameSystemAndSavesToTheSameBytes) {
  PlainSystemTree original;
  BuildSystem(original);
  const fs::path first = dir.path() / "first.762S";
  ASSERT_TRUE(document.SaveSystemFile(first, original))
      << ::testing::PrintToString(original.MessageTexts());

  PlainSystemTree loaded;
  // The system is mode 2 with password secret1, which the reader's question must be given.
  loaded.passwords.push_back("secret1");
  TXMLConfigDocument reader;
  ASSERT_TRUE(reader.OpenSystemFile(first, loaded))
      << ::testing::PrintToString(loaded.MessageTexts());
  EXPECT_THAT(loaded.messages, IsEmpty());
  EXPECT_EQ(reader.FileName, first.string());
  ExpectSameSystem(original, loaded);

  const fs::path second = dir.path() / "second.762S";
  ASSERT_TRUE(reader.SaveSystemFile(second, loaded));
  const std::string text = dir.read("first.762S");
  // The loaded system must save to the very bytes of the first save once dates are masked.
  EXPECT_EQ(MaskDate(dir.read("second.762S")), MaskDate(text));
  // Units are numbered in tree order whatever their names; a unit without connections still has
  // its element.
  EXPECT_THAT(text, HasSubstr("<Unit1 Name=\"North pump\""));
  // Ampersand and less-than are escaped in the attribute; greater-than is written as it is.
  EXPECT_THAT(text, HasSubstr("<Unit2 Name=\"South &amp; &lt;east>\""));
  EXPECT_THAT(text, HasSubstr("<Unit3 Name=\"Tower\""));
  // South & <east> has no connections but still gets an empty Connections element.
  EXPECT_THAT(text, HasSubstr("<Connections />\n    </Unit2>"));
  EXPECT_THAT(text, HasSubstr("<Con4 Path=\"2,200\" Association=\"North pump\" />"));
}

TEST_F(SystemFile, WritesEveryElementAndAttributeInItsPlace) {
  PlainSystemTree tree;
  tree.settings.SecurityMode = 1;
  tree.settings.SystemString = "MySystem01";
  tree.settings.Encryption = 2;
  tree.settings.SystemAddress = 4660;
  tree.settings.CommPort = 3;
  model::TK762Runit& unit = tree.AddUnit("Unit_1");
  unit.StoredIdentity.SerialNumber = 1000000001;
  unit.StoredIdentity.RadioFirmware = "Q310 V1.2";
  unit.OwnLink->CommPort = 3;
  tree.AddConnection("2", "Unit_2");
  ASSERT_TRUE(document.SaveSystemFile(dir.path() / "s.762S", tree));
  // AT holds the unit's configuration text with each ampersand escaped; the date is masked.
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<_762RMConfig>\n"
      "  <Details SoftwareVersion=\"" +
      model::GetFullVersion() +
      "\" FileVersion=\"Ver1.0.0.1\" "
      "Date=\"*\" Name=\"System\" SysCFG=\"\" CommPort=\"3\" ST=\"1\" SA=\"4660\" "
      "AdvancedUser=\"False\" PW=\"\" SO=\"2\" SS=\"MySystem01\" />\n"
      "  <Units>\n"
      "    <Unit1 Name=\"Unit_1\" SerialNumber=\"1000000001\" PM=\"0\" AT=\"" +
      std::regex_replace(unit.ConfigurationText(), std::regex("&"), "&amp;") +
      "\" RadioDetailsInit=\"False\" DutyCycleInit=\"False\" Port=\"2\" Retries=\"5\">\n"
      "      <DeviceDetails ModemFirmware=\"\" Date=\"\" RadioFirmware=\"Q310 V1.2\" "
      "FrequencyModel=\"0\" />\n"
      "      <Connections>\n"
      "        <Con1 Path=\"2\" Association=\"Unit_2\" />\n"
      "      </Connections>\n"
      "    </Unit1>\n"
      "  </Units>\n"
      "</_762RMConfig>\n";
  EXPECT_EQ(MaskDate(dir.read("s.762S")), expected);
}

// A save that cannot write every part writes nothing, says so, and keeps the previous file.
TEST_F(SystemFile, PartialSaveWritesNothing) {
  const fs::path file = WriteSample("kept.762S", "previous contents");
  struct Case {
    std::string name;
    std::function<void(PlainSystemTree&)> spoil;
    std::string message;
  };
  // Each case spoils one thing in a built system; the save must fail with a message starting with
  // the case's text.
  const Case cases[] = {
      {"unit_node_without_page",
       [](PlainSystemTree& t) { t.nodes.insert(t.nodes.begin() + 1, PlainSystemTree::Node{}); },
       "Error Saving file, unit node 2 of the tree has no unit page"},
      {"password_too_long", [](PlainSystemTree& t) { t.settings.Password = std::string(35, 'p'); },
       "Error Saving file, the password must be 6 to 34 characters long"},
      {"password_too_short", [](PlainSystemTree& t) { t.settings.Password = "abcde"; },
       "Error Saving file, the password must be 6 to 34 characters long"},
      {"password_outside_windows_1252",
       [](PlainSystemTree& t) {
         t.settings.Password = "\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C";
       },
       "Error Saving file, the password: The character"},
      // Values the reader would refuse: the save fails rather than write a file that loads nothing.
      {"name_with_a_control_character",
       [](PlainSystemTree& t) { t.nodes[1].unit->Name = "Pump\x1BStation"; },
       "Error Saving file, unit 'Pump?Station': Unit2: Name holds the control character 27 at "
       "byte 4"},
      {"name_longer_than_a_file_takes",
       [](PlainSystemTree& t) {
         std::string name;
         // 30000 repetitions of a three-byte sequence make a 90000-byte name.
         for (int i = 0; i < 30000; ++i) name += "\xE4\xB8\xAD";
         t.nodes[0].unit->Name = name;
       },
       "Error Saving file, unit '\xE4\xB8\xAD\xE4\xB8\xAD"},
      {"name_not_utf8", [](PlainSystemTree& t) { t.nodes[2].unit->Name = "Tow\xFFr"; },
       "Error Saving file, unit 'Tow?r': Unit3: Name is not UTF-8 text"},
      {"association_with_a_control_character",
       [](PlainSystemTree& t) { t.nodes[0].connections[1].AssociatedName = "a\x01"; },
       "Error Saving file, the connections of unit 'North pump': Con2: Association holds the "
       "control character 1 at byte 1"},
      {"system_string_with_a_control_character",
       [](PlainSystemTree& t) {
         t.settings.SecurityMode = 1;
         t.settings.Password.clear();
         t.settings.SystemString = "Plant\x1B" "Alpha";
       },
       "Error Saving file, the system string holds the control character 27 at byte 5"},
      // No key can come from it: scrambled under a password, the reader would refuse it.
      {"protected_system_string_too_short",
       [](PlainSystemTree& t) {
         t.settings.SecurityMode = 1;
         t.settings.Password = "secret1";
         t.settings.SystemString = "abc";
       },
       "Error Saving file, the system string must be 6 to 34 characters long"},
      {"retries_out_of_range", [](PlainSystemTree& t) { t.nodes[1].unit->RetryLimitOverRadio = 9; },
       "Error Saving file, the retries of unit 'South & <east>': Unit2: Retries 9 is not a whole "
       "number from 0 to 8"},
      {"port_below_com1", [](PlainSystemTree& t) { t.nodes[0].unit->OwnLink->CommPort = 0; },
       "Error Saving file, the port of unit 'North pump': Unit1: Port 0 is not a whole number"},
      {"larger_than_a_file_opens",
       [](PlainSystemTree& t) {
         const std::string association(files::kMaxAttributeLength, 'x');
         // Floor division gives as many maximum-length associations as fit in the file size limit;
         // the rest of the markup then pushes the text past it.
         for (std::size_t n = files::kMaxConfigurationFileSize / association.size(); n > 0; --n)
           t.AddConnection("2", association);
       },
       "Error Saving file, Cannot write " + file.string() + ": larger than the 67108864 bytes"},
      {"folder_missing", nullptr,
       "Error Saving file, Cannot create " + (dir.path() / "no" / "kept.762S").string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlainSystemTree tree;
    BuildSystem(tree);
    if (c.spoil) c.spoil(tree);
    // A case without spoil saves a sound system into a folder that does not exist.
    const fs::path target = c.spoil ? file : dir.path() / "no" / "kept.762S";
    // FileName is set beforehand so a failed save can be shown to leave it alone.
    document.FileName = "earlier.762S";
    EXPECT_FALSE(document.SaveSystemFile(target, tree));
    ASSERT_EQ(tree.messages.size(), 1u);
    EXPECT_THAT(tree.messages[0].text, ::testing::StartsWith(c.message));
    EXPECT_EQ(document.FileName, "earlier.762S");
    // The previous file is intact and no temporary is left in the folder.
    EXPECT_EQ(dir.read("kept.762S"), "previous contents");
    std::vector<std::string> entries;
    for (const auto& entry : fs::directory_iterator(dir.path()))
      entries.push_back(entry.path().filename().string());
    EXPECT_THAT(entries, ElementsAre("kept.762S"));
  }
}

TEST_F(SystemFile, SaveReplacesTheFileThroughATemporary) {
  PlainSystemTree tree;
  BuildSystem(tree);
  const fs::path file = WriteSample("system.762S", "old");
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  const fs::path link = dir.path() / "hard-link";
  // A hard link shares the file's inode, so it shows whether the save rewrote that inode or
  // replaced the name.
  fs::create_hard_link(file, link);
  ASSERT_TRUE(document.SaveSystemFile(file, tree));
  struct stat after {};
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  // A new file was renamed over the old one: the other link still holds the old bytes.
  EXPECT_NE(after.st_ino, before.st_ino);
  EXPECT_EQ(dir.read("hard-link"), "old");
  EXPECT_THAT(dir.read("system.762S"), HasSubstr("<Unit3 "));
}

// The saved text is reserved once, from the length the writers counted as they built the
// document, or from the bytes a loaded document came from: a text grown by doubling holds up to
// twice its length. A value with more escapes than counted outgrows the reserve; the text then
// grows, with the same bytes.
TEST_F(SystemFile, SavedTextIsReservedOnceFromTheCountedLength) {
  // Each of the 500 names' quote and ampersand pairs escapes to &quot;&amp;, two characters
  // becoming eleven.
  std::string escapes;
  for (int i = 0; i < 500; ++i) escapes += "&quot;&amp;";
  struct Case {
    std::string name;
    std::string unitName;
    std::string written;
    bool withinCount;
  };
  const Case cases[] = {
      {"plain_names", "Tower", "Tower", true},
      {"names_beyond_the_count", [] {
         std::string name;
         for (int i = 0; i < 500; ++i) name += "\"&";
         return name;
       }(), escapes, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlainSystemTree tree;
    BuildSystem(tree);
    tree.nodes.back().unit->Name = c.unitName;
    TXMLConfigDocument built;
    // SystemFile is set before NewDocument so the built document is a system file's.
    built.SystemFile = true;
    ASSERT_TRUE(built.NewDocument() && built.SaveSystem(tree)) << built.LastError;
    const std::string text = built.SaveToText();
    EXPECT_NE(text.find("<Unit3 Name=\"" + c.written + "\" SerialNumber="), std::string::npos);
    if (c.withinCount) {
      // A text reserved from the counted length stays within a quarter over its size; doubling
      // could leave it at up to twice.
      EXPECT_LE(text.capacity(), text.size() + text.size() / 4);
    }

    std::string error;
    TXMLConfigDocument loaded;
    ASSERT_TRUE(loaded.LoadFromText(text, error)) << error;
    // The third unit node is reached from the first through two siblings.
    EXPECT_EQ(files::ReadAttributeText(loaded.FirstUnitNode().next_sibling().next_sibling(),
                                       "Name"),
              c.unitName);
    // A loaded document reserves exactly the bytes it came from.
    EXPECT_EQ(loaded.SaveToText().capacity(), text.size());
  }
}

TEST(XMLUnit, ConfigTagMustBeAnXMLName) {
  EXPECT_EQ(files::XML_Unit::GetConfigTag(), "_762RMConfig");
  // Empty, starting with a digit, with a space, with a less-than, and a lone byte are all refused,
  // and the tag stays as it was.
  for (const char* bad : {"", "1Config", "two words", "a<b", "\xFF"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(files::XML_Unit::SetConfigTag(bad));
    EXPECT_EQ(files::XML_Unit::GetConfigTag(), "_762RMConfig");
  }

  // The tag is set through a static member, so it holds beyond this document; the default is set
  // back at the end.
  ASSERT_TRUE(files::XML_Unit::SetConfigTag("PlantConfig"));
  testsupport::TempDir dir;
  PlainSystemTree tree;
  tree.AddUnit("Unit_1");
  TXMLConfigDocument document;
  // The title goes into the refusal message below.
  document.ApplicationTitle = "Plant";
  ASSERT_TRUE(document.SaveSystemFile(dir.path() / "p.762S", tree));
  EXPECT_THAT(dir.read("p.762S"), HasSubstr("\n<PlantConfig>\n"));
  PlainSystemTree loaded;
  EXPECT_TRUE(document.OpenSystemFile(dir.path() / "p.762S", loaded));
  // A file under the default tag is now another program's.
  const fs::path other = dir.write("o.762S", Sample("mode0.762S"));
  EXPECT_FALSE(document.OpenSystemFile(other, loaded));
  EXPECT_THAT(loaded.MessageTexts(),
              ElementsAre("'" + other.string() + "' is not a Plant configuration file"));
  ASSERT_TRUE(files::XML_Unit::SetConfigTag(files::XML_Unit::kDefaultConfigTag));
}

}  // namespace
}  // namespace filestest
