#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/xml_config_document.h"
#include "model/unit/unit_aes.h"
#include "temp_dir.h"
#include "xml_test_support.h"

namespace filestest {
namespace {

namespace fs = std::filesystem;
using files::TXMLConfigDocument;
using model::UnitAES::KeyToHex;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The password digest and the scrambled values of "secret1"; files in the field hold these.
constexpr std::string_view kSecret1Digest = "BDB53DF5FDC6749DB211355D38734B8ED7D7146F";
constexpr std::string_view kSequentialKeyUnderSecret1 = "1A99C6D0B7118FEF8A551D6BAB906F65";

model::TAESKey SequentialKey() {
  model::TAESKey key{};
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(i);
  return key;
}

files::TSystemSettings Settings(std::uint8_t mode, std::string password) {
  files::TSystemSettings settings;
  settings.SecurityMode = mode;
  settings.Password = std::move(password);
  settings.SystemAddress = 4660;
  settings.CommPort = 3;
  if (mode != 0) settings.Encryption = 2;
  if (mode == 1) settings.SystemString = "MySystem01";
  if (mode == 2) {
    settings.AESKey = SequentialKey();
    settings.AESKeyEntered = true;
  }
  return settings;
}

class SystemSecurity : public ::testing::Test {
 protected:
  // Saves a system of one unit with the settings; returns the "Details" attributes, in order.
  std::vector<std::string> Save(const files::TSystemSettings& settings) {
    PlainSystemTree tree;
    tree.settings = settings;
    tree.AddUnit("Unit_1");
    EXPECT_TRUE(TXMLConfigDocument().SaveSystemFile(file, tree));
    pugi::xml_document xml;
    xml.load_file(file.c_str());
    std::vector<std::string> attributes;
    for (pugi::xml_attribute a : xml.document_element().child("Details").attributes())
      attributes.push_back(std::string(a.name()) + "=" + a.value());
    return attributes;
  }
  // Loads the saved file into a tree holding a system of its own, answering the password
  // question with the entry (nullopt cancels).
  bool Load(PlainSystemTree& tree, std::optional<std::string> entry) {
    tree.settings = Settings(0, "");
    tree.settings.SystemAddress = 99;
    tree.passwords.push_back(entry);
    return document.OpenSystemFile(file, tree);
  }

  testsupport::TempDir dir;
  fs::path file = dir.path() / "security.762S";
  TXMLConfigDocument document;
};

TEST_F(SystemSecurity, StoredValuesOfEachMode) {
  const std::vector<std::string> plain = {"SoftwareVersion=" + model::GetFullVersion(),
                                          "FileVersion=Ver1.0.0.1"};
  struct Case {
    std::string name;
    files::TSystemSettings settings;
    std::vector<std::string> security;  // the attributes after "SysCFG"
  };
  const Case cases[] = {
      // A password set in mode 0 is not stored.
      {"individual",
       Settings(0, "secret1"),
       {"CommPort=3", "ST=0", "SA=4660", "AdvancedUser=False"}},
      {"string_unprotected",
       Settings(1, ""),
       {"CommPort=3", "ST=1", "SA=4660", "AdvancedUser=False", "PW=", "SO=2", "SS=MySystem01"}},
      {"key_unprotected",
       Settings(2, ""),
       {"CommPort=3", "ST=2", "SA=4660", "AdvancedUser=False", "PW=", "SO=2",
        "AK=000102030405060708090A0B0C0D0E0F"}},
      {"key_protected",
       Settings(2, "secret1"),
       {"CommPort=3", "ST=2", "SA=4660", "AdvancedUser=False", "PW=" + std::string(kSecret1Digest),
        "SO=2", "AK=" + std::string(kSequentialKeyUnderSecret1)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> attributes = Save(c.settings);
    ASSERT_GE(attributes.size(), 5u);
    EXPECT_EQ(attributes[4], "SysCFG=");
    EXPECT_EQ(std::vector<std::string>(attributes.begin() + 5, attributes.end()), c.security);
  }
}

TEST_F(SystemSecurity, ProtectedSystemStringIsScrambledAndComesBack) {
  const std::vector<std::string> attributes = Save(Settings(1, "secret1"));
  ASSERT_EQ(attributes.size(), 12u);
  EXPECT_EQ(attributes[9], "PW=" + std::string(kSecret1Digest));
  // 2 length bytes and the string padded to 34 bytes with random bytes.
  EXPECT_EQ(attributes[11].size(), std::string("SS=").size() + 72);
  EXPECT_EQ(attributes[11].find("MySystem01"), std::string::npos);

  PlainSystemTree tree;
  ASSERT_TRUE(Load(tree, "secret1"));
  EXPECT_EQ(tree.settings, Settings(1, "secret1"));
}

// The password question in modes 1 and 2: right, wrong, cancelled, and files without one.
TEST_F(SystemSecurity, PasswordOnLoad) {
  const std::string cyrillic =
      "\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C"
      "12";
  struct Case {
    std::string name;
    files::TSystemSettings saved;
    std::optional<std::string> entry;
    bool loaded;
    std::vector<std::string> messages;
    bool passwordAccepted;
  };
  const Case cases[] = {
      {"right", Settings(2, "secret1"), "secret1", true, {}, true},
      {"wrong", Settings(2, "secret1"), "wrong12", false, {"Incorrect password"}, false},
      {"too_short", Settings(2, "secret1"), "", false, {"Incorrect password"}, false},
      {"too_long",
       Settings(2, "secret1"),
       std::string(35, 's'),
       false,
       {"Incorrect password"},
       false},
      {"outside_windows_1252",
       Settings(1, "secret1"),
       cyrillic,
       false,
       {"Incorrect password\r\n\r\nThe character '\xD0\xBF' (U+043F) cannot be used here: only "
        "characters of the Windows-1252 (Western European) set are allowed."},
       false},
      {"cancelled", Settings(1, "secret1"), std::nullopt, false, {}, false},
      // An unprotected file takes its values as they stand, whatever was typed.
      {"unprotected_empty_entry", Settings(2, ""), "", true, {}, true},
      {"unprotected_short_entry", Settings(2, ""), "abc", true, {}, true},
      {"unprotected_valid_entry", Settings(2, ""), "secret1", true, {}, true},
      {"unprotected_string", Settings(1, ""), "typed-anyway", true, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Save(c.saved);
    PlainSystemTree tree;
    EXPECT_EQ(Load(tree, c.entry), c.loaded);
    EXPECT_EQ(tree.passwordQuestions, 1);
    EXPECT_EQ(tree.MessageTexts(), c.messages);
    EXPECT_EQ(document.PasswordAccepted, c.passwordAccepted);
    EXPECT_EQ(tree.settings.SystemAddress, c.loaded ? 4660 : 99);
    if (c.loaded) {
      EXPECT_EQ(tree.settings, c.saved);
      EXPECT_EQ(tree.nodes.size(), 1u);
    }
  }
}

// Damaged security values: the load goes on where the values can be done without. A system
// string stored unprotected that gives no key loads as it stands, the units with it, and one
// warning says a string or key must be entered before units are written.
TEST_F(SystemSecurity, DamagedValues) {
  struct Case {
    std::string name;
    files::TSystemSettings saved;
    std::string from, to;
    bool loaded;
    std::vector<std::string> messages;
    std::string keyHex;                       // the key loaded, when it matters
    std::optional<std::string> systemString;  // the system string loaded, when it matters
  };
  const std::string details = "Error loading configuration file details";
  const std::string noKey =
      "The system string in the file gives no encryption key. A system string or key must be "
      "entered before units are written.\r\n\r\n";
  const std::string wrongLength = "The system string must be 6 to 34 characters long";
  const std::string cyrillic =
      "\xD0\x9F\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C"
      "12";
  const Case cases[] = {
      {"mode_5",
       Settings(2, ""),
       "ST=\"2\"",
       "ST=\"5\"",
       true,
       {"File has been corrupted\r\n\r\nIgnoring security settings"},
       "",
       std::nullopt},
      // The key is then left empty, but counts as entered.
      {"key_of_30_digits",
       Settings(2, ""),
       "0F\"",
       "\"",
       true,
       {"AESKey data corrupted\r\n\r\nContinuing to load"},
       std::string(32, '0'),
       std::nullopt},
      {"protected_key_not_hex",
       Settings(2, "secret1"),
       "AK=\"1A",
       "AK=\"ZZ",
       true,
       {"AESKey data corrupted\r\n\r\nContinuing to load"},
       std::string(32, '0'),
       std::nullopt},
      {"string_not_hex",
       Settings(1, "secret1"),
       "SS=\"1",
       "SS=\"Q",
       false,
       {"Error in system string data\r\n\r\nInvalid hexadecimal character: Q", details},
       "",
       std::nullopt},
      // A protected string that deciphers to no valid string is refused; the previous system
      // stays.
      {"string_cut_short",
       Settings(1, "secret1"),
       "SS=\"",
       "SS=\"00",
       false,
       {"Error in system string data\r\n\r\n" + wrongLength, details},
       "",
       std::nullopt},
      {"unprotected_string_too_short",
       Settings(1, ""),
       "SS=\"MySystem01\"",
       "SS=\"abc\"",
       true,
       {noKey + wrongLength},
       "",
       "abc"},
      {"unprotected_string_too_long",
       Settings(1, ""),
       "SS=\"MySystem01\"",
       "SS=\"" + std::string(35, 's') + "\"",
       true,
       {noKey + wrongLength},
       "",
       std::string(35, 's')},
      {"unprotected_string_outside_windows_1252",
       Settings(1, ""),
       "SS=\"MySystem01\"",
       "SS=\"" + cyrillic + "\"",
       true,
       {noKey + "The system string: The character '\xD0\x9F' (U+041F) cannot be used here: only "
                "characters of the Windows-1252 (Western European) set are allowed."},
       "",
       cyrillic},
      {"unprotected_string_empty",
       Settings(1, ""),
       "SS=\"MySystem01\"",
       "SS=\"\"",
       true,
       {noKey + wrongLength},
       "",
       ""},
      // An attribute that cannot be read holds no string at all.
      {"string_missing",
       Settings(1, ""),
       "SS=",
       "XX=",
       false,
       {"Error in system string data\r\n\r\nDetails: SS is missing", details},
       "",
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Save(c.saved);
    std::string text = dir.read(file.filename());
    text.replace(text.find(c.from), c.from.size(), c.to);
    dir.write(file.filename(), text);
    PlainSystemTree tree;
    EXPECT_EQ(Load(tree, "secret1"), c.loaded);
    EXPECT_EQ(tree.MessageTexts(), c.messages);
    EXPECT_EQ(tree.settings.SystemAddress, c.loaded ? 4660 : 99);
    EXPECT_EQ(tree.nodes.size(), c.loaded ? 1u : 0u);
    if (!c.keyHex.empty()) {
      EXPECT_EQ(KeyToHex(tree.settings.AESKey), c.keyHex);
      EXPECT_TRUE(tree.settings.AESKeyEntered);
    }
    if (c.systemString) {
      EXPECT_EQ(tree.settings.SecurityMode, 1);
      EXPECT_EQ(tree.settings.SystemString, *c.systemString);
    }
  }
}

// What an unprotected system file holds it saves again as it stands, a system string that gives
// no key included, and that loads back with the warning.
TEST_F(SystemSecurity, AnUnprotectedStringThatGivesNoKeySavesAsItStands) {
  for (const std::string systemString : {"", "abc"}) {
    SCOPED_TRACE("'" + systemString + "'");
    files::TSystemSettings settings = Settings(1, "");
    settings.SystemString = systemString;
    EXPECT_EQ(Save(settings).back(), "SS=" + systemString);
    PlainSystemTree tree;
    ASSERT_TRUE(Load(tree, ""));
    EXPECT_EQ(tree.settings, settings);
    EXPECT_EQ(tree.nodes.size(), 1u);
    EXPECT_EQ(tree.messages.size(), 1u);
  }
}

TEST(SystemPassword, SixToThirtyFourWindows1252Characters) {
  EXPECT_FALSE(files::IsValidSystemPassword("abcde"));
  EXPECT_TRUE(files::IsValidSystemPassword("abcdef"));
  EXPECT_TRUE(files::IsValidSystemPassword(std::string(34, 'x')));
  EXPECT_FALSE(files::IsValidSystemPassword(std::string(35, 'x')));
  EXPECT_TRUE(
      files::IsValidSystemPassword("Gr\xC3\xB6\xC3\x9F"
                                   "e1"));  // 6 characters, 8 bytes
  EXPECT_FALSE(files::IsValidSystemPassword("\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C"));
}

}  // namespace
}  // namespace filestest
