#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "files/attribute_rules.h"
#include "files/xml_messages.h"
#include "model/link/serial_link.h"
#include "system_file_fixture.h"

namespace filestest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Values the reader mends rather than refuses. Each value it replaces is named in one warning
// after the load (the unit, the attribute, the value found and the value used); a missing value
// takes its default without a word.
TEST_F(SystemFile, ReaderFallbacks) {
  struct Case {
    std::string name, from, to;
    std::function<void(const PlainSystemTree&)> check;
    std::vector<std::string> warning;  // the lines after the warning's first
  };
  const auto first = [](const PlainSystemTree& t) -> const model::TK762Runit& {
    return *t.nodes.at(0).unit;
  };
  const Case cases[] = {
      {"retries_above_8", "Retries=\"5\"", "Retries=\"9\"",
       [&](auto& t) { EXPECT_EQ(first(t).RetryLimitOverRadio, 5); },
       {"Unit_1, Retries: '9' replaced with 5"}},
      {"retries_negative", "Retries=\"5\"", "Retries=\"-1\"",
       [&](auto& t) { EXPECT_EQ(first(t).RetryLimitOverRadio, 5); },
       {"Unit_1, Retries: '-1' replaced with 5"}},
      {"retries_kept", "Retries=\"5\"", "Retries=\" 8 \"",
       [&](auto& t) { EXPECT_EQ(first(t).RetryLimitOverRadio, 8); }, {}},
      {"port_0_is_com1", "Port=\"2\"", "Port=\"0\"",
       [&](auto& t) { EXPECT_EQ(first(t).OwnLink->CommPort, 1); }, {}},
      // A unit without a listed port is written with -1.
      {"port_negative_is_com1", "Port=\"2\"", "Port=\"-3\"",
       [&](auto& t) { EXPECT_EQ(first(t).OwnLink->CommPort, 1); }, {}},
      {"port_beyond_32_bits_below_is_com1", "Port=\"2\"", "Port=\"-99999999999\"",
       [&](auto& t) { EXPECT_EQ(first(t).OwnLink->CommPort, 1); },
       {"Unit_1, Port: '-99999999999' replaced with 0"}},
      {"port_beyond_32_bits_is_com1", "Port=\"2\"", "Port=\"99999999999\"",
       [&](auto& t) { EXPECT_EQ(first(t).OwnLink->CommPort, 1); },
       {"Unit_1, Port: '99999999999' replaced with 0"}},
      // The highest COM number there is; one past it would be no COM number at all.
      {"port_of_the_highest_com_number", "Port=\"2\"", "Port=\"2147483646\"",
       [&](auto& t) { EXPECT_EQ(first(t).OwnLink->CommPort, 2147483647); }, {}},
      {"port_past_the_highest_com_number_is_com1", "Port=\"2\"", "Port=\"2147483647\"",
       [&](auto& t) { EXPECT_EQ(first(t).OwnLink->CommPort, 1); },
       {"Unit_1, Port: '2147483647' replaced with 0"}},
      {"port_unreadable_is_com1", "Port=\"2\"", "Port=\"two\"",
       [&](auto& t) { EXPECT_EQ(first(t).OwnLink->CommPort, 1); },
       {"Unit_1, Port: 'two' replaced with 0"}},
      {"frequency_model_2_kept", "FrequencyModel=\"0\"", "FrequencyModel=\"2\"",
       [&](auto& t) { EXPECT_EQ(first(t).StoredIdentity.RadioBoardType, 2); }, {}},
      {"frequency_model_9_is_0", "FrequencyModel=\"0\"", "FrequencyModel=\"9\"",
       [&](auto& t) { EXPECT_EQ(first(t).StoredIdentity.RadioBoardType, 0); },
       {"Unit_1, FrequencyModel: '9' replaced with 0"}},
      {"pm_out_of_byte_is_0", "PM=\"0\"", "PM=\"300\"",
       [&](auto& t) { EXPECT_EQ(first(t).StoredIdentity.RadioVariant, 0); },
       {"Unit_1, PM: '300' replaced with 0"}},
      {"missing_flag_is_true", "RadioDetailsInit=\"True\"", "",
       [&](auto& t) { EXPECT_TRUE(first(t).ConfigurationRead); }, {}},
      {"numeric_flag", "DutyCycleInit=\"True\"", "DutyCycleInit=\"0\"",
       [&](auto& t) { EXPECT_FALSE(first(t).Firmware3Features); }, {}},
      {"unreadable_flag_is_true", "DutyCycleInit=\"True\"", "DutyCycleInit=\"maybe\"",
       [&](auto& t) { EXPECT_TRUE(first(t).Firmware3Features); },
       {"Unit_1, DutyCycleInit: 'maybe' replaced with True"}},
      {"unreadable_radio_details_flag_is_true", "RadioDetailsInit=\"True\"",
       "RadioDetailsInit=\"yes\"", [&](auto& t) { EXPECT_TRUE(first(t).ConfigurationRead); },
       {"Unit_1, RadioDetailsInit: 'yes' replaced with True"}},
      // A text of the identification that no file holds is left empty.
      {"firmware_with_a_control_character_is_empty", "ModemFirmware=\"-M V3.10\"",
       "ModemFirmware=\"-M V3.10&#1;\"",
       [&](auto& t) { EXPECT_EQ(first(t).StoredIdentity.ModemFirmware, ""); },
       {"Unit_1, ModemFirmware: '-M V3.10?' replaced with ''"}},
      {"date_with_a_c1_character_is_empty", "Date=\"Jan 10 2020\"", "Date=\"Jan 10 2020&#x8D;\"",
       [&](auto& t) { EXPECT_EQ(first(t).StoredIdentity.Date, ""); },
       {"Unit_1, Date: 'Jan 10 2020?' replaced with ''"}},
      {"advanced_missing_is_true", "AdvancedUser=\"False\"", "",
       [&](auto& t) { EXPECT_TRUE(t.advanced); }, {}},
      {"advanced_unreadable_is_true", "AdvancedUser=\"False\"", "AdvancedUser=\"sometimes\"",
       [&](auto& t) { EXPECT_TRUE(t.advanced); },
       {"System settings, AdvancedUser: 'sometimes' replaced with True"}},
      // A system without a chosen port is written with 0.
      {"comm_port_0_is_1", "CommPort=\"3\"", "CommPort=\"0\"",
       [&](auto& t) { EXPECT_EQ(t.settings.CommPort, 1); }, {}},
      {"comm_port_not_a_number_is_1", "CommPort=\"3\"", "CommPort=\"COM3\"",
       [&](auto& t) { EXPECT_EQ(t.settings.CommPort, 1); },
       {"System settings, CommPort: 'COM3' replaced with 1"}},
      // Names are unique among the units: a repeated one gets the suffix a new unit would get.
      {"repeated_name_gets_a_suffix", "Name=\"Unit_2\"", "Name=\"Unit_1\"",
       [&](auto& t) {
         EXPECT_EQ(first(t).Name, "Unit_1");
         EXPECT_EQ(t.nodes.at(1).unit->Name, "Unit_1_(1)");
       },
       {"Unit_1, Name: 'Unit_1' replaced with 'Unit_1_(1)'"}},
      {"no_units_is_empty_system", "<Units>", "<Units/><Ignored>",
       [&](auto& t) { EXPECT_THAT(t.nodes, IsEmpty()); }, {}},
      // One warning for the whole file, in the order the values were read; the port the program
      // writes itself adds no line.
      {"several_in_one_warning", "DutyCycleInit=\"True\" Port=\"2\" Retries=\"5\"",
       "DutyCycleInit=\"maybe\" Port=\"-1\" Retries=\"12\"",
       [&](auto& t) { EXPECT_EQ(first(t).OwnLink->CommPort, 1); },
       {"Unit_1, DutyCycleInit: 'maybe' replaced with True",
        "Unit_1, Retries: '12' replaced with 5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = Sample("mode0.762S");
    ASSERT_NE(text.find(c.from), std::string::npos);
    text.replace(text.find(c.from), c.from.size(), c.to);
    if (c.name == "no_units_is_empty_system") text.replace(text.find("</Units>"), 8, "</Ignored>");
    PlainSystemTree tree;
    ASSERT_TRUE(Open(text, tree)) << ::testing::PrintToString(tree.MessageTexts());
    c.check(tree);
    if (c.warning.empty()) {
      EXPECT_THAT(tree.messages, IsEmpty());
      continue;
    }
    std::string warning = std::string(files::XMLMessages::kReplacedValues) + "\r\n";
    for (const std::string& line : c.warning) warning += "\r\n" + line;
    ASSERT_EQ(tree.messages.size(), 1u);
    EXPECT_EQ(tree.messages[0].kind, model::MessageKind::Warning);
    EXPECT_EQ(tree.messages[0].text, warning);
  }
}

// Units of one name in a file load with names as unique as the tree keeps them, each repeat with
// the next suffix that no unit or connection of the file names. Every connection stays with the
// unit it reached in the file: of the units of its name, the one whose address its path ends at,
// else the first. The system then saves and loads again as it is.
TEST_F(SystemFile, RepeatedUnitNamesAreMadeUniqueAndConnectionsKeepTheirUnits) {
  PlainSystemTree original;
  const auto addUnit = [&original](const std::string& name, int address) {
    original.AddUnit(name).Edited.Configuration.UnitAddress = address;
  };
  addUnit("Base", 1);
  for (const char* path : {"2", "3", "4", "5,3", "6"}) original.AddConnection(path, "Relay Hill");
  original.AddConnection("7", "Relay Hill_(1)");
  addUnit("Relay Hill", 2);
  addUnit("Relay Hill", 3);
  original.AddConnection("1", "Base");
  addUnit("Relay Hill", 4);
  const std::filesystem::path file = dir.path() / "repeated.762S";
  ASSERT_TRUE(document.SaveSystemFile(file, original));

  PlainSystemTree tree;
  ASSERT_TRUE(Open(dir.read("repeated.762S"), tree));
  std::vector<std::string> connections;  // unit: path>associated unit
  for (const auto& node : tree.nodes) {
    for (const auto& connection : node.connections)
      connections.push_back(node.unit->Name + ": " + connection.AsText() + ">" +
                            connection.AssociatedName);
  }
  EXPECT_THAT(connections,
              ElementsAre("Base: 2>Relay Hill", "Base: 3>Relay Hill_(2)", "Base: 4>Relay Hill_(3)",
                          "Base: 5,3>Relay Hill_(2)", "Base: 6>Relay Hill",
                          "Base: 7>Relay Hill_(1)", "Relay Hill_(2): 1>Base"));
  EXPECT_THAT(tree.MessageTexts(),
              ElementsAre(std::string(files::XMLMessages::kReplacedValues) +
                          "\r\n\r\nRelay Hill, Name: 'Relay Hill' replaced with 'Relay Hill_(2)'"
                          "\r\nRelay Hill, Name: 'Relay Hill' replaced with 'Relay Hill_(3)'"));

  ASSERT_TRUE(document.SaveSystemFile(file, tree));
  PlainSystemTree again;
  ASSERT_TRUE(Open(dir.read("repeated.762S"), again));
  EXPECT_THAT(again.messages, IsEmpty());
  ExpectSameSystem(tree, again);
}

// A name as long as a file holds is cut, at a character, to leave room for its suffix.
TEST_F(SystemFile, RepeatedNameOfTheLongestLengthIsCutForItsSuffix) {
  std::string longest = "a";
  while (longest.size() < files::kMaxAttributeLength) longest += "\xE4\xB8\xAD";
  ASSERT_EQ(longest.size(), files::kMaxAttributeLength);
  PlainSystemTree original;
  original.AddUnit(longest);
  original.AddUnit(longest);
  const std::filesystem::path file = dir.path() / "long.762S";
  ASSERT_TRUE(document.SaveSystemFile(file, original));

  PlainSystemTree tree;
  ASSERT_TRUE(Open(dir.read("long.762S"), tree));
  ASSERT_EQ(tree.nodes.size(), 2u);
  // Compared whole, but not printed: the names are 64 KiB long.
  const std::string& cut = tree.nodes[1].unit->Name;
  EXPECT_EQ(cut.size(), files::kMaxAttributeLength - 15 + 4);
  EXPECT_TRUE(cut == longest.substr(0, files::kMaxAttributeLength - 15) + "_(1)");
  tree.messages.clear();
  EXPECT_TRUE(document.SaveSystemFile(file, tree));
  EXPECT_THAT(tree.messages, IsEmpty());
}

TEST_F(SystemFile, ConnectionsThatCannotBeReadAreLeftOutWithAWarning) {
  std::string text = Sample("mode0.762S");
  text.replace(
      text.find("<Con1 Path=\"2\" Association=\"Unit_2\"/>"), 38,
      "<Con1 Path=\"2\" Association=\"Unit_2\"/><Con2 Path=\"a,b\" Association=\"\"/>"
      "<Con3 Association=\"x\"/><Con4 Path=\"7\"/><Con5 Path=\"3,4\" Association=\"Unit_1\"/>");
  PlainSystemTree tree;
  ASSERT_TRUE(Open(text, tree));
  std::vector<std::string> paths;
  for (const auto& connection : tree.nodes[0].connections)
    paths.push_back(connection.AsText() + ">" + connection.AssociatedName);
  EXPECT_THAT(paths, ElementsAre("2>Unit_2", "7>", "3,4>Unit_1"));
  EXPECT_THAT(tree.MessageTexts(),
              ElementsAre("These connections could not be read and were left out:\r\n"
                          "Unit_1, Con2: Path 'a,b' is not a routing path\r\n"
                          "Unit_1, Con3: Path is missing"));
}

}  // namespace
}  // namespace filestest
