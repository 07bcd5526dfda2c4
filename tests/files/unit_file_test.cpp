/*
 * Tests saving a unit to a unit file with TXMLConfigDocument and reading it back. The fixture
 * fills one unit with a name that needs escaping, a serial number, radio firmware, an address, a
 * routing path and a read frequency, and keeps a second blank unit to read into. Files go to a
 * temporary folder. Reads go through ReadInto, which loads the file into the fixture's shared
 * document and then reads its first unit, so LastError and FileName checked afterwards belong to
 * that document. Texts are compared only after MaskDate, because the Details date changes from
 * save to save.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "files/xml_config_document.h"
#include "model/link/serial_link.h"
#include "temp_dir.h"
#include "xml_test_support.h"

namespace filestest {
namespace {

namespace fs = std::filesystem;
using files::TXMLConfigDocument;

class UnitFile : public ::testing::Test {
 protected:
  // The '&' in the name must reach the file as "&amp;", and the routing path gives the
  // configuration text a routing entry to carry through the round trip.
  UnitFile() : unit(host), other(host) {
    unit.Name = "Pump & valve";
    unit.StoredIdentity.SerialNumber = 1234567890;
    unit.StoredIdentity.RadioFirmware = "Q310 V1.2";
    unit.Edited.Configuration.UnitAddress = 17;
    unit.Edited.Configuration.RoutingPaths.SetPathText(3, "5:3,12");
    unit.Read.Radio.TxFrequency = 460.5;
  }

  // The page's way of reading a unit file: the document, its first unit, the unit read.
  bool ReadInto(model::TK762Runit& target, const fs::path& path, bool readIdentity) {
    // The load's message is dropped here, so callers see only false; a read failure leaves its
    // message in document.LastError.
    std::string error;
    if (!document.LoadFromFile(path, error)) return false;
    return document.ReadUnitIdentity(target, document.FirstUnitNode(), readIdentity);
  }

  testsupport::TempDir dir;
  model::NullUnitHost host;
  model::TK762Runit unit;
  model::TK762Runit other;
  TXMLConfigDocument document;
};

TEST_F(UnitFile, WritesOneUnitElement) {
  std::string error;
  ASSERT_TRUE(document.SaveUnitFile(dir.path() / "u.762", unit, error)) << error;
  EXPECT_EQ(document.FileName, (dir.path() / "u.762").string());
  // "Date=\"*\"" is what MaskDate leaves of the saved date, and the AT value is the unit's own
  // configuration text with each '&' escaped as the writer escapes it.
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<_762RMConfig>\n"
      "  <Details SoftwareVersion=\"" +
      model::GetFullVersion() +
      "\" FileVersion=\"Ver1.0.0.1\" Date=\"*\" Name=\"System\" />\n"
      "  <Units>\n"
      "    <Unit Name=\"Pump &amp; valve\" SerialNumber=\"1234567890\" PM=\"0\" AT=\"" +
      std::regex_replace(unit.ConfigurationText(), std::regex("&"), "&amp;") +
      "\" RadioDetailsInit=\"False\" DutyCycleInit=\"False\">\n"
      "      <DeviceDetails ModemFirmware=\"\" Date=\"\" RadioFirmware=\"Q310 V1.2\" "
      "FrequencyModel=\"0\" />\n"
      "    </Unit>\n"
      "  </Units>\n"
      "</_762RMConfig>\n";
  EXPECT_EQ(MaskDate(dir.read("u.762")), expected);
}

// A new unit element takes its attributes with their values in one step; an element that
// AddUnitNode built empty takes them by name. Both must give the same bytes.
TEST_F(UnitFile, ValuesSetInAnAddedElementGiveTheSameFile) {
  std::string error;
  ASSERT_TRUE(document.SaveUnitFile(dir.path() / "u.762", unit, error)) << error;
  TXMLConfigDocument added;
  ASSERT_TRUE(added.NewDocument());
  ASSERT_TRUE(added.AddUnitNode(unit.Name));
  pugi::xml_node node = added.CurrentUnitNode;
  ASSERT_TRUE(added.WriteUnit(node, false, unit));
  // Both texts are masked, since the two saves were made at different times and their dates can
  // differ.
  EXPECT_EQ(MaskDate(added.SaveToText()), MaskDate(dir.read("u.762")));
}

TEST_F(UnitFile, SavedThenReadGivesTheSameConfiguration) {
  std::string error;
  ASSERT_TRUE(document.SaveUnitFile(dir.path() / "u.762", unit, error)) << error;
  ASSERT_TRUE(ReadInto(other, dir.path() / "u.762", true));
  EXPECT_EQ(other.ConfigurationText(), unit.ConfigurationText());
  EXPECT_EQ(other.StoredIdentity.SerialNumber, 1234567890);
  // A unit file does not give its unit a name, nor its radio identity.
  EXPECT_EQ(other.Name, "Unit");
  EXPECT_EQ(other.StoredIdentity.RadioFirmware, "");

  // Read with readIdentity false, the serial number stays at the fresh unit's 0, while the
  // configuration still loads in full.
  model::TK762Runit third(host);
  ASSERT_TRUE(ReadInto(third, dir.path() / "u.762", false));
  EXPECT_EQ(third.StoredIdentity.SerialNumber, 0);
  EXPECT_EQ(third.ConfigurationText(), unit.ConfigurationText());
}

TEST_F(UnitFile, SampleLoads) {
  const fs::path path = dir.write("unit.762", Sample("unit.762"));
  ASSERT_TRUE(ReadInto(other, path, true));
  EXPECT_EQ(other.StoredIdentity.SerialNumber, 1234567890);
  EXPECT_EQ(other.Edited.Configuration.UnitAddress, 1);
  EXPECT_EQ(other.Read.Radio.TxMin, 450.0);
}

// A unit file that cannot be read whole leaves the unit as it was, edits included.
TEST_F(UnitFile, BadFileLeavesTheUnitAsItWas) {
  other.Name = "Kept";
  other.StoredIdentity.SerialNumber = 1000000007;
  other.Edited.Configuration.UnitAddress = 99;  // an edit not yet written anywhere
  const std::string before = UnitRecord(other, {});
  const std::string good = Sample("unit.762");
  struct Case {
    std::string name, from, to, error;
  };
  // Each case replaces the first occurrence of `from` in the good sample with `to`. For example,
  // "AT=\"" becoming "XT=\"" renames the attribute, so the unit has no AT to read.
  const Case cases[] = {
      {"unknown_item", "S30=5", "S30=5 Z9=1", "Unit: AT item 'Z9=1' is not understood"},
      {"serial_not_a_number", "1234567890", "12345x",
       "Unit: SerialNumber '12345x' is not a whole "
       "number from -9223372036854775808 to "
       "9223372036854775807"},
      {"no_configuration", "AT=\"", "XT=\"", "Unit: AT is missing"},
      {"answer_in_place_of_configuration", "AT=\"", "AT=\"ERROR\" X=\"",
       "Unit: AT holds no configuration"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = good;
    text.replace(text.find(c.from), c.from.size(), c.to);
    // The same bad.762 path is rewritten on every pass, so each case reads only its own text.
    EXPECT_FALSE(ReadInto(other, dir.write("bad.762", text), true));
    EXPECT_EQ(document.LastError, c.error);
    // UnitRecord covers the name, the serial number and the unsaved address 99, so a partial read
    // of any of them would show here.
    EXPECT_EQ(UnitRecord(other, {}), before);
  }
}

TEST_F(UnitFile, TextThatIsNotXMLLeavesTheDocumentAsItWas) {
  std::string error;
  ASSERT_TRUE(document.LoadFromText(Sample("unit.762"), error));
  document.FileName = "kept.762";
  // A start tag that is never closed fails to parse. The sample loaded before, its unit and the
  // FileName set by hand must all stay in place.
  EXPECT_FALSE(document.LoadFromText("<_762RMConfig><Details>", error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(document.FileName, "kept.762");
  std::int64_t serial = 0;
  ASSERT_TRUE(document.ReadSerialNumber(document.FirstUnitNode(), serial));
  EXPECT_EQ(serial, 1234567890);
}

}  // namespace
}  // namespace filestest
