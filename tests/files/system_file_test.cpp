/*
 * Tests how TXMLConfigDocument saves system files (SaveSystemFile) and opens them
 * (OpenSystemFile). A PlainSystemTree stands in for the tree: it records messages, password
 * questions, answers and tree replacements. BuildSystem and AddReadUnit build a three-unit system
 * whose settings differ from their defaults. Sample files from the support code are edited by
 * string replacement to make each older, damaged or hostile input. The SystemFile fixture writes
 * every opened text to in.762S in a temporary directory and keeps one document across the cases of
 * a test, so later cases also show that a failure leaves the file name and the loaded tree as they
 * were. The last test changes the global configuration tag and restores the default at its end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/xml_config_document.h"
#include "files/xml_config_tag.h"
#include "files/xml_file_text.h"
#include "files/xml_messages.h"
#include "model/link/serial_link.h"
#include "model/unit/unit_aes.h"
#include "temp_dir.h"
#include "xml_test_support.h"

namespace filestest {
namespace {

namespace fs = std::filesystem;
using files::TXMLConfigDocument;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The application title the fixture gives its document; file-type messages are worded with this
// title, as the wrong-root and tag tests show.
constexpr std::string_view kTitle = "762RM Configuration Utility";

// A unit as a read leaves it: its identity, the product's frequency range, and settings away
// from their defaults. Unit 3 has the third board type, which must come back as it was.
model::TK762Runit& AddReadUnit(PlainSystemTree& tree, const std::string& name, int index) {
  // AddUnit returns a reference the caller fills in place. Every field below is set on the tree's
  // own unit, and the same reference is returned.
  model::TK762Runit& unit = tree.AddUnit(name);
  model::TUnitIdentification& id = unit.StoredIdentity;
  // Serial numbers 1000000001 to 1000000003 keep each unit distinct when ExpectSameSystem compares
  // a reload against the original.
  id.SerialNumber = 1000000000 + index;
  id.ModemFirmware = "-M V3.10";
  id.Date = "Jan 10 2020";
  id.RadioFirmware = index == 3 ? "Q20V V1.0" : "Q310W V1.2";
  // Board type 2 and variant 0 for unit 3 only, so a save and reload must carry a board other than
  // the default one.
  id.RadioBoardType = index == 3 ? 2 : 0;
  id.RadioVariant = index == 3 ? 0 : 1;
  unit.ConfigurationRead = true;
  unit.Firmware3Features = index != 2;
  // Units 1 to 3 get ports 4, 5 and 6. The file stores a port one lower, as the expected text in
  // the next test shows with port 3 written as Port="2".
  unit.OwnLink->CommPort = 3 + index;
  unit.RetryLimitOverRadio = index;
  // Called once the board type and variant are set. The frequencies written next lie inside each
  // board's span: 460.5 and 461.25 MHz for the Q310 boards (300 to 512 MHz), and 50.0125 and 50.0
  // for unit 3.
  unit.LoadProductRange();
  unit.Read.Radio.TxFrequency = index == 3 ? 50.0125 : 460.5;
  unit.Read.Radio.RxFrequency = index == 3 ? 50.0 : 461.25;
  model::TUnitConfiguration& settings = unit.Edited.Configuration;
  settings.UnitAddress = index;
  settings.Encryption = 2;
  settings.StoredNumbers.SetEntryText(0, "3,140");
  // Two routing paths, at the first and at index 99, so both ends of the path table take part in
  // the round trip.
  settings.RoutingPaths.SetPathText(0, "5:3,12");
  settings.RoutingPaths.SetPathText(99, "10-19:3,4");
  // 0x1234 is 4660, the same address the system settings use in BuildSystem.
  unit.SetSystemAddress(24, 0x1234);
  return unit;
}

// Three units named as a user might name them, with 2, 0 and 4 connections.
void BuildSystem(PlainSystemTree& tree) {
  // Security mode 2 with a password and an entered AES key. Reopening this system takes the queued
  // password "secret1".
  tree.settings.SecurityMode = 2;
  tree.settings.Password = "secret1";
  tree.settings.SystemAddress = 0x1234;
  tree.settings.Encryption = 2;
  tree.settings.AESKeyEntered = true;
  tree.settings.CommPort = 7;
  // For a 16-byte key, the length the 32-digit hex keys in the sample cases show, i * 17 gives
  // 0x00, 0x11, … 0xFF, which fits each byte.
  for (std::size_t i = 0; i < tree.settings.AESKey.size(); ++i)
    tree.settings.AESKey[i] = static_cast<std::uint8_t>(i * 17);
  tree.advanced = true;
  AddReadUnit(tree, "North pump", 1);
  // AddConnection attaches to the unit added last. These two belong to "North pump", and the
  // second has an empty association.
  tree.AddConnection("2", "South & <east>");
  tree.AddConnection("4,3,140", "");
  // The name holds '&', '<' and '>', which the writer must escape and the reader must restore.
  AddReadUnit(tree, "South & <east>", 2);
  AddReadUnit(tree, "Tower", 3);
  // "South & <east>" gets no connections here. Tower gets these four, so the unit counts are 2, 0
  // and 4.
  for (const char* path : {"1", "2,1", "7", "2,200"}) tree.AddConnection(path, "North pump");
}

class SystemFile : public ::testing::Test {
 protected:
  // Every test in the fixture shares this title unless it sets its own document.
  SystemFile() { document.ApplicationTitle = std::string(kTitle); }

  fs::path WriteSample(const std::string& name, const std::string& text) {
    // TempDir::write puts the text under the test's temporary directory and returns the full path,
    // which is passed straight to OpenSystemFile.
    return dir.write(name, text);
  }
  // Opens the text as a file into the tree, the password queued.
  bool Open(const std::string& text, PlainSystemTree& tree, const char* password = nullptr) {
    // Nothing is queued when the password is null. A file that asks for one then gets no answer,
    // which the password_cancelled case relies on.
    if (password) tree.passwords.push_back(password);
    // Every call writes the same in.762S, so each Open replaces the text the previous one left
    // there.
    return document.OpenSystemFile(WriteSample("in.762S", text), tree);
  }

  // Declared before the document, so the directory outlives it during destruction.
  testsupport::TempDir dir;
  TXMLConfigDocument document;
};

TEST_F(SystemFile, SavedThenLoadedIsTheSameSystemAndSavesToTheSameBytes) {
  PlainSystemTree original;
  BuildSystem(original);
  const fs::path first = dir.path() / "first.762S";
  // On failure the recorded message texts are printed, showing why the save was refused.
  ASSERT_TRUE(document.SaveSystemFile(first, original))
      << ::testing::PrintToString(original.MessageTexts());

  PlainSystemTree loaded;
  // The saved file has security mode 2, so opening it asks for this password.
  loaded.passwords.push_back("secret1");
  TXMLConfigDocument reader;
  ASSERT_TRUE(reader.OpenSystemFile(first, loaded))
      << ::testing::PrintToString(loaded.MessageTexts());
  EXPECT_THAT(loaded.messages, IsEmpty());
  // A successful open records the path it read as the document's file name.
  EXPECT_EQ(reader.FileName, first.string());
  ExpectSameSystem(original, loaded);

  const fs::path second = dir.path() / "second.762S";
  ASSERT_TRUE(reader.SaveSystemFile(second, loaded));
  const std::string text = dir.read("first.762S");
  // MaskDate hides the save-time Date attribute, so two saves made moments apart compare byte for
  // byte.
  EXPECT_EQ(MaskDate(dir.read("second.762S")), MaskDate(text));
  // Units are numbered in tree order whatever their names; a unit without connections still has
  // its element.
  EXPECT_THAT(text, HasSubstr("<Unit1 Name=\"North pump\""));
  // '&' and '<' are escaped in the attribute while '>' is left as it is.
  EXPECT_THAT(text, HasSubstr("<Unit2 Name=\"South &amp; &lt;east>\""));
  EXPECT_THAT(text, HasSubstr("<Unit3 Name=\"Tower\""));
  // Unit2 has no connections, yet an empty Connections element still closes just before its end
  // tag.
  EXPECT_THAT(text, HasSubstr("<Connections />\n    </Unit2>"));
  // The fourth connection of Unit1 is the last path added in BuildSystem, numbered Con4 in tree
  // order.
  EXPECT_THAT(text, HasSubstr("<Con4 Path=\"2,200\" Association=\"North pump\" />"));
}

TEST_F(SystemFile, WritesEveryElementAndAttributeInItsPlace) {
  PlainSystemTree tree;
  tree.settings.SecurityMode = 1;
  tree.settings.SystemString = "MySystem01";
  tree.settings.Encryption = 2;
  tree.settings.SystemAddress = 4660;
  tree.settings.CommPort = 3;
  // A unit left mostly at its defaults, so the expected text below spells out the default value of
  // each attribute.
  model::TK762Runit& unit = tree.AddUnit("Unit_1");
  unit.StoredIdentity.SerialNumber = 1000000001;
  unit.StoredIdentity.RadioFirmware = "Q310 V1.2";
  unit.OwnLink->CommPort = 3;
  tree.AddConnection("2", "Unit_2");
  // The file is read back whole and compared with the exact text below, fixing element order,
  // attribute order, indentation and escaping.
  ASSERT_TRUE(document.SaveSystemFile(dir.path() / "s.762S", tree));
  // ST, SA, SO and SS carry security mode 1, address 4660, encryption 2 and "MySystem01". The
  // system CommPort 3 is written unchanged, while the unit's port 3 becomes Port="2". Date appears
  // as "*" because MaskDate is applied to the file before comparing.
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
  // Only the date is masked; every other byte of the file must match.
  EXPECT_EQ(MaskDate(dir.read("s.762S")), expected);
}

// Sample files of the stored file format, of every version the reader takes.
TEST_F(SystemFile, SampleFilesLoad) {
  // One sample per security mode. The password is what the test queues, and the other fields are
  // what the load must produce.
  struct Case {
    std::string file;
    const char* password;
    std::uint8_t mode;
    std::string systemString;
    std::string keyHex;
    bool advanced;
  };
  // Each case expects the same two units: Unit_1 with one connection and Unit_2 with none.
  const Case cases[] = {
      {"mode0.762S", nullptr, 0, "", "00000000000000000000000000000000", false},
      {"mode1.762S", "", 1, "MySystem01", "00000000000000000000000000000000", false},
      {"mode1-pw.762S", "secret1", 1, "MySystem01", "00000000000000000000000000000000", true},
      {"mode2-nopw.762S", "", 2, "", "000102030405060708090A0B0C0D0E0F", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    PlainSystemTree tree;
    ASSERT_TRUE(Open(Sample(c.file), tree, c.password))
        << ::testing::PrintToString(tree.MessageTexts());
    EXPECT_THAT(tree.messages, IsEmpty());
    // Mode 0 files ask no password; every other mode asks exactly once.
    EXPECT_EQ(tree.passwordQuestions, c.mode == 0 ? 0 : 1);
    EXPECT_EQ(tree.settings.SecurityMode, c.mode);
    EXPECT_EQ(tree.settings.SystemString, c.systemString);
    EXPECT_EQ(model::UnitAES::KeyToHex(tree.settings.AESKey), c.keyHex);
    // The loaded password is kept only in mode 1. In mode 2 the password answered still leaves the
    // settings' password empty.
    EXPECT_EQ(tree.settings.Password, c.password && c.mode == 1 ? c.password : "");
    // Every protected sample uses encryption 2, while mode 0 has none.
    EXPECT_EQ(tree.settings.Encryption, c.mode == 0 ? 0 : 2);
    EXPECT_EQ(tree.settings.SystemAddress, 4660);
    EXPECT_EQ(tree.settings.CommPort, 3);
    EXPECT_EQ(tree.advanced, c.advanced);
    ASSERT_EQ(tree.nodes.size(), 2u);
    const model::TK762Runit& first = *tree.nodes[0].unit;
    EXPECT_EQ(first.Name, "Unit_1");
    EXPECT_EQ(first.StoredIdentity.SerialNumber, 1000000001);
    EXPECT_EQ(first.StoredIdentity.RadioFirmware, "Q310 V1.2");
    // Port="2" in the sample loads as port 3.
    EXPECT_EQ(first.OwnLink->CommPort, 3);
    EXPECT_EQ(first.Edited.Configuration.Encryption, 2);
    // System address register 24 of the unit holds 4660 (0x1234) after the load.
    EXPECT_EQ(first.GetSystemAddress(24), 4660);
    EXPECT_EQ(first.Edited.Configuration.RoutingPaths.PathText(1), "10-19:3,4");
    ASSERT_EQ(tree.nodes[0].connections.size(), 1u);
    EXPECT_EQ(tree.nodes[0].connections[0].AsText(), "2");
    EXPECT_EQ(tree.nodes[0].connections[0].AssociatedName, "Unit_2");
    EXPECT_EQ(tree.nodes[1].unit->Name, "Unit_2");
    EXPECT_EQ(tree.nodes[1].unit->OwnLink->CommPort, 4);
    EXPECT_THAT(tree.nodes[1].connections, IsEmpty());
  }
}

TEST_F(SystemFile, FileDeclaredAsWindows1252IsReadAsSuch) {
  std::string text = Sample("mode0.762S");
  // Declaring the file as windows-1252 makes the reader convert the single-byte text to UTF-8
  // itself.
  text.replace(text.find("UTF-8"), 5, "windows-1252");
  // Finds the unit name Unit_2 by the SerialNumber attribute that follows it, not the connection's
  // association. The six characters are replaced by four windows-1252 bytes.
  text.replace(text.find("Unit_2\" S"), 6,
               "S\xFC"
               "d\x80");
  PlainSystemTree tree;
  ASSERT_TRUE(Open(text, tree));
  EXPECT_EQ(tree.nodes[1].unit->Name,
            "S\xC3\xBC"
            "d\xE2\x82\xAC");  // "Süd€" in UTF-8
}

TEST_F(SystemFile, UnitFileReadAsSystemFile) {
  std::string text = Sample("unit.762");
  // Register 24 holds 18 and register 25 holds 52 (11 characters replaced), so the address
  // expected below is 18 * 256 + 52 = 4660.
  text.replace(text.find("S24=0 S25=0"), 11, "S24=18 S25=52");
  PlainSystemTree tree;
  ASSERT_TRUE(Open(text, tree));
  // A unit file has no security settings or system address section. The reader warns twice, then
  // loads the one unit and takes the address from its registers.
  EXPECT_THAT(tree.MessageTexts(),
              ElementsAre("File has been corrupted\r\n\r\nIgnoring security settings",
                          "Error reading system address\r\n\r\nSystem address will be set to "
                          "the value in first configuration or a new value"));
  ASSERT_EQ(tree.nodes.size(), 1u);
  EXPECT_EQ(tree.nodes[0].unit->Name, "Unit");
  EXPECT_EQ(tree.settings.SystemAddress, 18 * 256 + 52);
  EXPECT_EQ(tree.settings.SecurityMode, 0);
}

TEST_F(SystemFile, MissingAddressWithoutUnitsIsDrawn) {
  std::string text = Sample("mode0.762S");
  // Removes the SA attribute (10 characters including its leading space), so the system address is
  // missing.
  text.replace(text.find(" SA=\"4660\""), 10, "");
  // Cuts everything from the Units element up to the closing root tag, leaving no unit to take an
  // address from.
  text.erase(text.find("  <Units>"), text.find("</_762RMConfig>") - text.find("  <Units>"));
  // Replaces the random draw with a fixed 777, so the address the document picks can be checked.
  document.RandomSystemAddress = [] { return std::uint16_t{777}; };
  PlainSystemTree tree;
  ASSERT_TRUE(Open(text, tree));
  EXPECT_TRUE(document.AddressMissing);
  EXPECT_EQ(tree.settings.SystemAddress, 777);
  EXPECT_THAT(tree.nodes, IsEmpty());
}

// The program's own version is compared part by part with the file's; another version asks first.
TEST_F(SystemFile, FilesOfOtherVersionsAsk) {
  const std::string own = model::GetFullVersion();
  // With own as "1.2.3", earlier is "1.2".
  const std::string earlier = own.substr(0, own.rfind('.'));  // a prefix is the earlier
  model::TVersionObj program;
  ASSERT_TRUE(program.Parse(own));
  // Later has a higher first part than the program, e.g. "2.0" for a program at 1.x.
  const std::string later = std::to_string(program.Parts[0] + 1) + ".0";
  struct Case {
    std::string sample;
    std::string version;
    model::MessageAnswer answer;
    std::vector<std::string> messages;
    bool loaded;
  };
  // The upgrade clears the security settings of a file that holds them, and the question says so.
  const Case cases[] = {
      {"mode2-nopw.762S", own, model::MessageAnswer::Ok, {}, true},
      {"mode2-nopw.762S",
       earlier,
       model::MessageAnswer::Ok,
       {"This file was created with an earlier version (V" + earlier +
        ") of configuration software.\r\n\r\nIts security settings will be cleared and must be "
        "entered again.\r\n\r\nContinue load and upgrade project version?"},
       true},
      {"mode1-pw.762S",
       "0.9",
       model::MessageAnswer::Cancel,
       {"This file was created with an earlier version (V0.9) of configuration "
        "software.\r\n\r\nIts security settings will be cleared and must be entered "
        "again.\r\n\r\nContinue load and upgrade project version?"},
       false},
      {"mode0.762S",
       "0.9",
       model::MessageAnswer::Ok,
       {"This file was created with an earlier version (V0.9) of configuration "
        "software.\r\n\r\nContinue load and upgrade project version?"},
       true},
      {"mode2-nopw.762S",
       later,
       model::MessageAnswer::Ok,
       {"This file was created with a later version (V" + later +
        ") of configuration software.\r\n\r\nProceed to load this file at you own risk"},
       true},
      {"mode2-nopw.762S",
       "99",
       model::MessageAnswer::Cancel,
       {"This file was created with a later version (V99) of configuration "
        "software.\r\n\r\nProceed to load this file at you own risk"},
       false},
  };
  // One shared document opens all cases, so Cancelled must follow each case's answer and not keep
  // an earlier value.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sample + " " + c.version);
    PlainSystemTree tree;
    // The answer the tree gives to the version question. Cancel must stop the load before the tree
    // is replaced.
    tree.questionAnswer = c.answer;
    // Each case writes the sample with the given SoftwareVersion. The empty password answers the
    // question that the mode-1 and mode-2 samples ask when they load.
    EXPECT_EQ(Open(Sample(c.sample, c.version), tree, ""), c.loaded);
    EXPECT_EQ(tree.MessageTexts(), c.messages);
    EXPECT_EQ(document.Cancelled, !c.loaded);
    // A loaded file replaces the tree once; a cancelled one never does.
    EXPECT_EQ(tree.replacements, c.loaded ? 1 : 0);
  }
}

// A file of an earlier version brings no security settings and asks no password.
TEST_F(SystemFile, EarlierVersionLoadsWithoutSecurity) {
  PlainSystemTree tree;
  // No password is queued. The test passes only because an upgraded file never asks for one.
  ASSERT_TRUE(Open(Sample("mode1-pw.762S", "0.9"), tree));
  EXPECT_TRUE(document.UpgradeFile);
  EXPECT_EQ(tree.passwordQuestions, 0);
  // Only the name and address survive. Security mode, password, system string, key and encryption
  // all stay at their defaults.
  files::TSystemSettings expected;
  expected.SystemName = "System";
  expected.SystemAddress = 4660;
  EXPECT_EQ(tree.settings, expected);
  EXPECT_EQ(tree.nodes.size(), 2u);
}

// Each unit keeps the transmit and receive ranges its text gives when they lie inside its board's
// range (Q310: 300 to 512 MHz); a range outside it, or one the text leaves out, gets the board's.
TEST_F(SystemFile, EachUnitKeepsItsOwnRangeInsideItsBoards) {
  struct Range {
    double min, max;
  };
  const struct {
    std::string name;
    // Each case is saved as a unit of its own, named after the case, and read back in the same
    // order.
    Range tx, rx;          // saved
    Range txHeld, rxHeld;  // after the load
  } cases[] = {
      {"narrower", {450.0, 470.0}, {455.5, 465.0}, {450.0, 470.0}, {455.5, 465.0}},
      {"the_boards", {300.0, 512.0}, {300.0, 512.0}, {300.0, 512.0}, {300.0, 512.0}},
      {"below_and_above", {250.0, 470.0}, {450.0, 600.0}, {300.0, 512.0}, {300.0, 512.0}},
      {"upside_down", {470.0, 450.0}, {455.0, 465.0}, {300.0, 512.0}, {455.0, 465.0}},
  };
  PlainSystemTree original;
  for (const auto& c : cases) {
    model::TK762Runit& unit = original.AddUnit(c.name);
    // Board type 0 with variant 1 is the Q310 board, whose 300 to 512 MHz span the held values are
    // checked against.
    unit.StoredIdentity.RadioBoardType = 0;
    unit.StoredIdentity.RadioVariant = 1;
    model::TRadioSettings& radio = unit.Read.Radio;
    radio.TxMin = c.tx.min;
    radio.TxMax = c.tx.max;
    radio.RxMin = c.rx.min;
    radio.RxMax = c.rx.max;
  }
  const fs::path file = dir.path() / "ranges.762S";
  ASSERT_TRUE(document.SaveSystemFile(file, original));
  PlainSystemTree loaded;
  // A fresh document with no queued password reads the saved file, whose default security needs
  // none.
  ASSERT_TRUE(TXMLConfigDocument().OpenSystemFile(file, loaded))
      << ::testing::PrintToString(loaded.MessageTexts());
  ASSERT_EQ(loaded.nodes.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const model::TRadioSettings& radio = loaded.nodes[i].unit->Read.Radio;
    EXPECT_DOUBLE_EQ(radio.TxMin, cases[i].txHeld.min);
    EXPECT_DOUBLE_EQ(radio.TxMax, cases[i].txHeld.max);
    EXPECT_DOUBLE_EQ(radio.RxMin, cases[i].rxHeld.min);
    EXPECT_DOUBLE_EQ(radio.RxMax, cases[i].rxHeld.max);
  }

  // A receive range left out of the text.
  std::string text = Sample("mode0.762S");
  const std::string withRange = "FR=460 (450-470)";
  // Drops the "(450-470)" receive range from the FR item, so only the receive frequency remains.
  text.replace(text.find(withRange), withRange.size(), "FR=460");
  PlainSystemTree tree;
  ASSERT_TRUE(Open(text, tree)) << ::testing::PrintToString(tree.MessageTexts());
  const model::TRadioSettings& radio = tree.nodes.at(0).unit->Read.Radio;
  EXPECT_DOUBLE_EQ(radio.TxMin, 450.0);
  EXPECT_DOUBLE_EQ(radio.TxMax, 470.0);
  // With no receive range in the text, the board's 300 to 512 MHz is used, while the transmit
  // range 450 to 470 is kept.
  EXPECT_DOUBLE_EQ(radio.RxMin, 300.0);
  EXPECT_DOUBLE_EQ(radio.RxMax, 512.0);
}

// Values the reader mends rather than refuses. Each value it replaces is named in one warning
// after the load (the unit, the attribute, the value found and the value used); a missing value
// takes its default without a word.
TEST_F(SystemFile, ReaderFallbacks) {
  // Each case replaces the text from with to in the mode-0 sample, then checks the loaded tree and
  // the lines of the single warning.
  struct Case {
    std::string name, from, to;
    std::function<void(const PlainSystemTree&)> check;
    std::vector<std::string> warning;  // the lines after the warning's first
  };
  // Returns the first loaded unit. at() throws if nothing loaded, instead of reading past an empty
  // list.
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
    // Guards the replace below: a search that finds nothing returns npos, and replace at npos
    // throws std::out_of_range.
    ASSERT_NE(text.find(c.from), std::string::npos);
    text.replace(text.find(c.from), c.from.size(), c.to);
    // The no-units case opens an Ignored element in place of Units, so its closing tag is renamed
    // too and the file stays well formed.
    if (c.name == "no_units_is_empty_system") text.replace(text.find("</Units>"), 8, "</Ignored>");
    PlainSystemTree tree;
    ASSERT_TRUE(Open(text, tree)) << ::testing::PrintToString(tree.MessageTexts());
    c.check(tree);
    // Replacements that need no report, and missing values, must leave no message at all.
    if (c.warning.empty()) {
      EXPECT_THAT(tree.messages, IsEmpty());
      continue;
    }
    // The warning is the kReplacedValues heading, CRLF, then each line preceded by CRLF, giving
    // one blank line after the heading.
    std::string warning = std::string(files::XMLMessages::kReplacedValues) + "\r\n";
    for (const std::string& line : c.warning) warning += "\r\n" + line;
    // All replacements in the file share one message of kind Warning, never one each.
    ASSERT_EQ(tree.messages.size(), 1u);
    EXPECT_EQ(tree.messages[0].kind, model::MessageKind::Warning);
    EXPECT_EQ(tree.messages[0].text, warning);
  }
}

TEST_F(SystemFile, ConnectionsThatCannotBeReadAreLeftOutWithAWarning) {
  std::string text = Sample("mode0.762S");
  // Adds four connections after Con1. Con2's path is not a routing path and Con3 has none; both
  // are dropped and reported. Con4 has no association and Con5 is valid, so both are kept.
  text.replace(
      text.find("<Con1 Path=\"2\" Association=\"Unit_2\"/>"), 38,
      "<Con1 Path=\"2\" Association=\"Unit_2\"/><Con2 Path=\"a,b\" Association=\"\"/>"
      "<Con3 Association=\"x\"/><Con4 Path=\"7\"/><Con5 Path=\"3,4\" Association=\"Unit_1\"/>");
  PlainSystemTree tree;
  ASSERT_TRUE(Open(text, tree));
  std::vector<std::string> paths;
  for (const auto& connection : tree.nodes[0].connections)
    paths.push_back(connection.AsText() + ">" + connection.AssociatedName);
  // The kept connections keep their order; Con4 loads with an empty association name.
  EXPECT_THAT(paths, ElementsAre("2>Unit_2", "7>", "3,4>Unit_1"));
  EXPECT_THAT(tree.MessageTexts(),
              ElementsAre("These connections could not be read and were left out:\r\n"
                          "Unit_1, Con2: Path 'a,b' is not a routing path\r\n"
                          "Unit_1, Con3: Path is missing"));
}

// Untrusted files: each gives its message and leaves the system, the document's file name and
// the file that failed as they were, so a later save cannot overwrite anything with less. A unit
// that does not load is named by its name where that could be read, else by its element.
TEST_F(SystemFile, BadInputKeepsWhatWasLoaded) {
  const std::string good = Sample("mode2-nopw.762S");
  const std::string goodName = WriteSample("good.762S", good).string();
  // Makes a damaged copy of the good mode-2 sample by replacing the first occurrence of from.
  const auto edit = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // Parse and file errors start with this prefix and the failing path. Where a case lists it
  // alone, the rest of the message is not compared.
  const std::string errorOpening =
      "Error Opening File: " + (dir.path() / "in.762S").string() + ": ";
  // Unit-level read errors follow this heading and a blank line, then name the unit and the field.
  const std::string errorReading = "Error reading configuration File\r\n\r\n";
  struct Case {
    std::string name, text;
    const char* password;
    std::vector<std::string> messages;  // the last one may be a beginning only
  };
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
  // The same document opens the good file, then each bad one, so every case checks that the
  // failure keeps the state the good load produced.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlainSystemTree tree;
    // The good file asks a password, so one answer is queued before it is opened.
    tree.passwords.push_back("");
    ASSERT_TRUE(document.OpenSystemFile(goodName, tree));
    // Clears the good load's messages so only the bad file's messages are compared.
    tree.messages.clear();
    // A null password queues no second answer. password_cancelled then fails only because the
    // question goes unanswered.
    if (c.password) tree.passwords.push_back(c.password);
    const fs::path bad = WriteSample("in.762S", c.text);
    EXPECT_FALSE(document.OpenSystemFile(bad, tree));
    std::vector<std::string> shown = tree.MessageTexts();
    // If the last message starts with the expected text, it is cut to that text, so the expected
    // value may be just a beginning.
    if (!shown.empty() && !c.messages.empty() && shown.back().rfind(c.messages.back(), 0) == 0)
      shown.back() = c.messages.back();
    EXPECT_EQ(shown, c.messages) << ::testing::PrintToString(tree.MessageTexts());
    // Only the good load replaced the tree; the failed open must not.
    EXPECT_EQ(tree.replacements, 1);
    EXPECT_EQ(tree.nodes.size(), 2u);
    EXPECT_EQ(tree.settings.SecurityMode, 2);
    EXPECT_EQ(document.FileName, goodName);
    // Saving after the failure goes to the good file's name, and must leave the bad in.762S with
    // the bytes the case wrote.
    ASSERT_TRUE(document.SaveSystemFile(document.FileName, tree));
    EXPECT_EQ(dir.read("in.762S"), c.text);
  }
}

TEST_F(SystemFile, FilesThatCannotBeReadAreRefused) {
  PlainSystemTree tree;
  // A missing file and a directory are both refused before any parsing.
  EXPECT_FALSE(document.OpenSystemFile(dir.path() / "missing.762S", tree));
  EXPECT_FALSE(document.OpenSystemFile(dir.path(), tree));
  const fs::path huge = dir.path() / "huge.762S";
  // resize_file makes the file one byte over the limit. It is refused by its size, with the limit
  // shown as 67108864 bytes.
  fs::resize_file(WriteSample("huge.762S", ""), files::kMaxConfigurationFileSize + 1);
  EXPECT_FALSE(document.OpenSystemFile(huge, tree));
  EXPECT_THAT(tree.MessageTexts(),
              ElementsAre("Error Opening File: " + (dir.path() / "missing.762S").string() +
                              ": No such file or directory",
                          "Error Opening File: " + dir.path().string() + ": not a regular file",
                          "Error Opening File: " + huge.string() + ": larger than 67108864 bytes"));
  // No refused open replaces the tree.
  EXPECT_EQ(tree.replacements, 0);
}

// A save that cannot write every part writes nothing, says so, and keeps the previous file.
TEST_F(SystemFile, PartialSaveWritesNothing) {
  // The file each spoiled save targets. Its contents must stay exactly "previous contents".
  const fs::path file = WriteSample("kept.762S", "previous contents");
  struct Case {
    std::string name;
    std::function<void(PlainSystemTree&)> spoil;
    std::string message;
  };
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
         // Twelve bytes of two-byte UTF-8 characters, none in windows-1252, so the password cannot
         // be written; only the start of the message is compared.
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
         // 30000 characters of three bytes each make a 90000-byte name. The message is compared up
         // to its first two characters only.
         std::string name;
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
         // In mode 1 with no password, the password length check does not stop the save first, so
         // the system string check is reached.
         t.settings.SecurityMode = 1;
         t.settings.Password.clear();
         // Split so the hex escape ends at 1B, or "\x1BA" would take the 'A' as a hex digit. The
         // escape character sits at byte 5, after the five bytes of "Plant".
         t.settings.SystemString = "Plant\x1B" "Alpha";
       },
       "Error Saving file, the system string holds the control character 27 at byte 5"},
      // No key can come from it: scrambled under a password, the reader would refuse it.
      {"protected_system_string_too_short",
       [](PlainSystemTree& t) {
         // With a password set, a three-character system string fails the 6 to 34 length rule.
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
         // Each association is as long as an attribute may be. n = file limit / that length
         // connections make association text alone nearly reach the limit, and the markup around
         // them takes the file over it.
         const std::string association(files::kMaxAttributeLength, 'x');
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
    // The case without a spoil saves into a folder that does not exist.
    const fs::path target = c.spoil ? file : dir.path() / "no" / "kept.762S";
    // A known earlier name, so a failed save can be shown not to change it.
    document.FileName = "earlier.762S";
    EXPECT_FALSE(document.SaveSystemFile(target, tree));
    // One message per failed save, checked by its beginning only.
    ASSERT_EQ(tree.messages.size(), 1u);
    EXPECT_THAT(tree.messages[0].text, ::testing::StartsWith(c.message));
    EXPECT_EQ(document.FileName, "earlier.762S");
    EXPECT_EQ(dir.read("kept.762S"), "previous contents");
    std::vector<std::string> entries;
    // Only kept.762S may remain: a failed save leaves no temporary file behind.
    for (const auto& entry : fs::directory_iterator(dir.path()))
      entries.push_back(entry.path().filename().string());
    EXPECT_THAT(entries, ElementsAre("kept.762S"));
  }
}

TEST_F(SystemFile, SaveReplacesTheFileThroughATemporary) {
  PlainSystemTree tree;
  BuildSystem(tree);
  const fs::path file = WriteSample("system.762S", "old");
  // Zero-initialised stat buffers, filled by stat below.
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  const fs::path link = dir.path() / "hard-link";
  // A second name for the same inode. Writing through the original file in place would change what
  // this link reads too.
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
  std::string escapes;
  // Each "\"&" in the name is written as &quot;&amp;, so 2 bytes become 11. The 500 pairs expected
  // here total 5500 bytes.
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
         // A 1000-byte name that escaping grows to 5500 bytes, far more than a count made before
         // escaping allows for.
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
    // Set before NewDocument, so the document is built as a system file rather than a unit file.
    built.SystemFile = true;
    // Builds the document in memory without writing a file. LastError holds the reason if either
    // step fails.
    ASSERT_TRUE(built.NewDocument() && built.SaveSystem(tree)) << built.LastError;
    const std::string text = built.SaveToText();
    EXPECT_NE(text.find("<Unit3 Name=\"" + c.written + "\" SerialNumber="), std::string::npos);
    if (c.withinCount) {
      // A text that grew by doubling could hold up to twice its size. A capacity within a quarter
      // over the size shows it was reserved once from the count.
      EXPECT_LE(text.capacity(), text.size() + text.size() / 4);
    }

    std::string error;
    TXMLConfigDocument loaded;
    // A document loaded from the saved text must give the unit name back exactly as it was before
    // escaping.
    ASSERT_TRUE(loaded.LoadFromText(text, error)) << error;
    // The first unit node's second following sibling is Unit3, the unit whose name was changed.
    EXPECT_EQ(files::ReadAttributeText(loaded.FirstUnitNode().next_sibling().next_sibling(),
                                       "Name"),
              c.unitName);
    // A loaded document reserves exactly the bytes it came from, so the capacity equals the size
    // of the text.
    EXPECT_EQ(loaded.SaveToText().capacity(), text.size());
  }
}

TEST(XMLUnit, ConfigTagMustBeAnXMLName) {
  EXPECT_EQ(files::XML_Unit::GetConfigTag(), "_762RMConfig");
  // Bad tags: an empty one, one starting with a digit, one with a space, one with '<', and a byte
  // that is not UTF-8. Each is refused and leaves the tag as it was.
  for (const char* bad : {"", "1Config", "two words", "a<b", "\xFF"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(files::XML_Unit::SetConfigTag(bad));
    EXPECT_EQ(files::XML_Unit::GetConfigTag(), "_762RMConfig");
  }

  // The tag is shared by every document: once set, it applies to both saving and opening.
  ASSERT_TRUE(files::XML_Unit::SetConfigTag("PlantConfig"));
  testsupport::TempDir dir;
  PlainSystemTree tree;
  tree.AddUnit("Unit_1");
  TXMLConfigDocument document;
  // Refusals are worded with this title, as the message at the end shows.
  document.ApplicationTitle = "Plant";
  ASSERT_TRUE(document.SaveSystemFile(dir.path() / "p.762S", tree));
  EXPECT_THAT(dir.read("p.762S"), HasSubstr("\n<PlantConfig>\n"));
  PlainSystemTree loaded;
  EXPECT_TRUE(document.OpenSystemFile(dir.path() / "p.762S", loaded));
  // A file under the default tag is now another program's.
  const fs::path other = dir.write("o.762S", Sample("mode0.762S"));
  // A sample under the default tag no longer matches the tag in use, so it is refused as another
  // program's file.
  EXPECT_FALSE(document.OpenSystemFile(other, loaded));
  EXPECT_THAT(loaded.MessageTexts(),
              ElementsAre("'" + other.string() + "' is not a Plant configuration file"));
  // Restores the default tag, which later tests and samples rely on. It runs only if every
  // assertion before it passed.
  ASSERT_TRUE(files::XML_Unit::SetConfigTag(files::XML_Unit::kDefaultConfigTag));
}

}  // namespace
}  // namespace filestest
