/*
 * Tests loading of system files: the stored samples of each security mode, a file declared as
 * windows-1252, a unit file read as a system file, a file with neither address nor units, files of
 * other versions whose question the tree answers, and unit frequency ranges kept or replaced by
 * the board's. Most tests go through the fixture's Open, which writes the text to in.762S in the
 * test's folder and queues any password on the tree before the document opens it. Each then checks
 * what the tree was handed: settings, nodes, messages, and the counts of password questions and
 * replacements.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "model/link/serial_link.h"
#include "model/program/version.h"
#include "model/unit/unit_aes.h"
#include "system_file_fixture.h"

namespace filestest {
namespace {

namespace fs = std::filesystem;
using files::TXMLConfigDocument;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Sample files of the stored file format, of every version the reader takes.
TEST_F(SystemFile, SampleFilesLoad) {
  // One sample per security mode: the password queued for its question (null queues none), and the
  // mode, system string, key in hex and advanced flag the load must leave.
  struct Case {
    std::string file;
    const char* password;
    std::uint8_t mode;
    std::string systemString;
    std::string keyHex;
    bool advanced;
  };
  const Case cases[] = {
      {"mode0.762S", nullptr, 0, "", "00000000000000000000000000000000", false},
      {"mode1.762S", "", 1, "MySystem01", "00000000000000000000000000000000", false},
      {"mode1-pw.762S", "secret1", 1, "MySystem01", "00000000000000000000000000000000", true},
      {"mode2-nopw.762S", "", 2, "", "000102030405060708090A0B0C0D0E0F", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    PlainSystemTree tree;
    // The tree's messages are printed when a sample is refused, so the failure shows why.
    ASSERT_TRUE(Open(Sample(c.file), tree, c.password))
        << ::testing::PrintToString(tree.MessageTexts());
    EXPECT_THAT(tree.messages, IsEmpty());
    // Only mode 0 asks no password; modes 1 and 2 ask once, even when the queued answer is the
    // empty text.
    EXPECT_EQ(tree.passwordQuestions, c.mode == 0 ? 0 : 1);
    EXPECT_EQ(tree.settings.SecurityMode, c.mode);
    EXPECT_EQ(tree.settings.SystemString, c.systemString);
    EXPECT_EQ(model::UnitAES::KeyToHex(tree.settings.AESKey), c.keyHex);
    // Only mode 1 keeps the answer as its password: mode1-pw keeps secret1 and mode1 keeps the
    // empty answer, while mode 0 (null password) and mode 2 keep none.
    EXPECT_EQ(tree.settings.Password, c.password && c.mode == 1 ? c.password : "");
    // Every secured mode reads as encryption 2, mode 0 as 0.
    EXPECT_EQ(tree.settings.Encryption, c.mode == 0 ? 0 : 2);
    // 4660 is 0x1234, the SA every sample carries.
    EXPECT_EQ(tree.settings.SystemAddress, 4660);
    EXPECT_EQ(tree.settings.CommPort, 3);
    EXPECT_EQ(tree.advanced, c.advanced);
    ASSERT_EQ(tree.nodes.size(), 2u);
    const model::TK762Runit& first = *tree.nodes[0].unit;
    EXPECT_EQ(first.Name, "Unit_1");
    EXPECT_EQ(first.StoredIdentity.SerialNumber, 1000000001);
    EXPECT_EQ(first.StoredIdentity.RadioFirmware, "Q310 V1.2");
    EXPECT_EQ(first.OwnLink->CommPort, 3);
    EXPECT_EQ(first.Edited.Configuration.Encryption, 2);
    // The address held in the unit's own registers from 24 on agrees with the file's SA.
    EXPECT_EQ(first.GetSystemAddress(24), 4660);
    EXPECT_EQ(first.Edited.Configuration.RoutingPaths.PathText(1), "10-19:3,4");
    ASSERT_EQ(tree.nodes[0].connections.size(), 1u);
    // The first unit's single connection has path 2 and names the second unit; the second unit has
    // none.
    EXPECT_EQ(tree.nodes[0].connections[0].AsText(), "2");
    EXPECT_EQ(tree.nodes[0].connections[0].AssociatedName, "Unit_2");
    EXPECT_EQ(tree.nodes[1].unit->Name, "Unit_2");
    EXPECT_EQ(tree.nodes[1].unit->OwnLink->CommPort, 4);
    EXPECT_THAT(tree.nodes[1].connections, IsEmpty());
  }
}

// The declared encoding is changed and two single bytes go into the second unit's name; a file
// declared UTF-8 would refuse them as not UTF-8 text, so they must be converted instead.
TEST_F(SystemFile, FileDeclaredAsWindows1252IsReadAsSuch) {
  std::string text = Sample("mode0.762S");
  text.replace(text.find("UTF-8"), 5, "windows-1252");
  // Six characters replace Unit_2 exactly, leaving the quote and the following attribute in place.
  text.replace(text.find("Unit_2\" S"), 6,
               "S\xFC"
               "d\x80");
  PlainSystemTree tree;
  ASSERT_TRUE(Open(text, tree));
  EXPECT_EQ(tree.nodes[1].unit->Name,
            "S\xC3\xBC"
            "d\xE2\x82\xAC");  // "Süd€" in UTF-8
}

// A single-unit file has no system details, so both the security settings and the address are
// reported as unreadable, and the address comes from the one unit's registers.
TEST_F(SystemFile, UnitFileReadAsSystemFile) {
  std::string text = Sample("unit.762");
  // Eleven is the length of the replaced text; S24 and S25 become 18 and 52.
  text.replace(text.find("S24=0 S25=0"), 11, "S24=18 S25=52");
  PlainSystemTree tree;
  ASSERT_TRUE(Open(text, tree));
  EXPECT_THAT(tree.MessageTexts(),
              ElementsAre("File has been corrupted\r\n\r\nIgnoring security settings",
                          "Error reading system address\r\n\r\nSystem address will be set to "
                          "the value in first configuration or a new value"));
  ASSERT_EQ(tree.nodes.size(), 1u);
  EXPECT_EQ(tree.nodes[0].unit->Name, "Unit");
  // S24 is the high byte: 18 * 256 + 52 = 4660.
  EXPECT_EQ(tree.settings.SystemAddress, 18 * 256 + 52);
  EXPECT_EQ(tree.settings.SecurityMode, 0);
}

// With no SA and no units there is no configuration to take an address from, so the document draws
// one through RandomSystemAddress, fixed here at 777, and sets AddressMissing.
TEST_F(SystemFile, MissingAddressWithoutUnitsIsDrawn) {
  std::string text = Sample("mode0.762S");
  // Ten characters: the leading space, SA=, and the quoted 4660.
  text.replace(text.find(" SA=\"4660\""), 10, "");
  // Removes everything from the Units element up to the closing root tag, leaving a root without
  // units.
  text.erase(text.find("  <Units>"), text.find("</_762RMConfig>") - text.find("  <Units>"));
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
  const std::string earlier = own.substr(0, own.rfind('.'));  // a prefix is the earlier
  model::TVersionObj program;
  ASSERT_TRUE(program.Parse(own));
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
  // Each case answers the question with c.answer; the program's own version asks nothing, and a
  // Cancel loads nothing and sets Cancelled.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sample + " " + c.version);
    PlainSystemTree tree;
    tree.questionAnswer = c.answer;
    // The second argument to Sample gives the version the sample is written with; the empty
    // password answers any mode 2 question.
    EXPECT_EQ(Open(Sample(c.sample, c.version), tree, ""), c.loaded);
    EXPECT_EQ(tree.MessageTexts(), c.messages);
    EXPECT_EQ(document.Cancelled, !c.loaded);
    // A load that goes ahead replaces the tree's contents once; a cancelled one leaves it alone.
    EXPECT_EQ(tree.replacements, c.loaded ? 1 : 0);
  }
}

// A file of an earlier version brings no security settings and asks no password.
TEST_F(SystemFile, EarlierVersionLoadsWithoutSecurity) {
  // No password is queued: an earlier version skips the question, so the load needs none.
  PlainSystemTree tree;
  ASSERT_TRUE(Open(Sample("mode1-pw.762S", "0.9"), tree));
  EXPECT_TRUE(document.UpgradeFile);
  EXPECT_EQ(tree.passwordQuestions, 0);
  // Only the name and the address survive from the file; every security field stays at its
  // default.
  files::TSystemSettings expected;
  expected.SystemName = "System";
  expected.SystemAddress = 4660;
  EXPECT_EQ(tree.settings, expected);
  EXPECT_EQ(tree.nodes.size(), 2u);
}

// Each unit keeps the transmit and receive ranges its text gives when they lie inside its board's
// range (Q310: 300 to 512 MHz); a range outside it, or one the text leaves out, gets the board's.
TEST_F(SystemFile, EachUnitKeepsItsOwnRangeInsideItsBoards) {
  // Each case gives the saved transmit and receive ranges and those the load must hold.
  struct Range {
    double min, max;
  };
  // upside_down has its transmit minimum above its maximum, so only that range falls back to the
  // board's; below_and_above leaves the board on one side each.
  const struct {
    std::string name;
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
    // Every unit gets the same board type and variant, so all cases are checked against one board
    // range.
    model::TK762Runit& unit = original.AddUnit(c.name);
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
  // A fresh document reads the file, so nothing the saving document held can reach the loaded
  // tree.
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
  // Dropping the parenthesised range from FR leaves the receive range to the board, while FT keeps
  // its 450 to 470.
  const std::string withRange = "FR=460 (450-470)";
  text.replace(text.find(withRange), withRange.size(), "FR=460");
  PlainSystemTree tree;
  ASSERT_TRUE(Open(text, tree)) << ::testing::PrintToString(tree.MessageTexts());
  const model::TRadioSettings& radio = tree.nodes.at(0).unit->Read.Radio;
  EXPECT_DOUBLE_EQ(radio.TxMin, 450.0);
  EXPECT_DOUBLE_EQ(radio.TxMax, 470.0);
  EXPECT_DOUBLE_EQ(radio.RxMin, 300.0);
  EXPECT_DOUBLE_EQ(radio.RxMax, 512.0);
}

}  // namespace
}  // namespace filestest
