// The parsers of a unit's identification: the firmware version, the key lines and the radio
// board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/unit/unit_model.h"
#include "turkish_character_types.h"

namespace model {
namespace {

// A version is "V" or "v" followed by major.minor, valued major*256+minor. The first such pair
// whose parts are both below 255 is taken, so "V255.1 V2.5" gives 2*256+5 = 517, and a part too
// long to be a number is passed over. -1 means none was found, empty text included.
TEST(ParseFirmwareVersion, FirstVersionWithBothPartsBelow255) {
  const struct {
    std::string_view text;
    int version;
  } cases[] = {
      {"-M V3.10", 3 * 256 + 10},
      {"V3.0", 768},
      {"  v3.0  ", 768},
      {"V255.1 V2.5", 2 * 256 + 5},
      {"V2.255 V1.1", 257},
      {"V254.254", 254 * 256 + 254},
      {"XV12.34Y", 12 * 256 + 34},
      {"V99999999999999999999.1 V1.2", 258},
      {"V3. V.5 V V3 3.10", -1},
      {"no version", -1},
      {"", -1},
  };
  for (const auto& c : cases) {
    // The text is streamed into any failure so the failing case is named, even the empty one.
    EXPECT_EQ(TK762Runit::ParseFirmwareVersion(c.text), c.version) << c.text;
  }
}

// Each case starts from a reset record (SerialEmpty and SerialInvalid cleared, as an
// identification starts) and feeds its lines in order.
TEST(ParseIdentificationLine, KeyLines) {
  const struct {
    std::string_view name;
    std::vector<std::string_view> lines;
    bool lastUnderstood;
    std::int64_t serial;
    // Holds the text after the colon as it stands, with any leading space kept.
    std::string serialText;
    // "EMPTY" sets both flags, while a non-number such as "12AB" sets only SerialInvalid; either
    // way SerialNumber stays 0.
    bool serialEmpty, serialInvalid;
    std::string radio;
  } cases[] = {
      {"serial",
       {"Serial Number: 01234567890"},
       true,
       1234567890,
       " 01234567890",
       false,
       false,
       ""},
      {"serial_key_in_any_case", {" SERIAL NUMBER :12345"}, true, 12345, "12345", false, false, ""},
      {"empty_serial", {"Serial Number: EMPTY"}, false, 0, " EMPTY", true, true, ""},
      {"serial_not_a_number", {"Serial Number: 12AB"}, false, 0, " 12AB", false, true, ""},
      {"misspelt_radio_key", {"Radio Frmware: Q20V V1.0"}, true, 0, "", false, false, " Q20V V1.0"},
      {"hardware_revision_later_wins",
       {"Radio Firmware: Q310W V1.07", "Hardware Rev: C"},
       true,
       0,
       "",
       false,
       false,
       " C"},
      {"radio_firmware_later_wins",
       {"Hardware Rev: C", "Radio Firmware: Q310W V1.07"},
       true,
       0,
       "",
       false,
       false,
       " Q310W V1.07"},
      {"no_colon_is_ignored", {"Date 2011-03-14"}, false, 0, "", false, false, ""},
      {"other_keys_are_ignored", {"Date: 2011-03-14"}, true, 0, "", false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    TUnitIdentification record;
    record.SerialEmpty = false;
    record.SerialInvalid = false;
    bool understood = false;
    // Only the last line's result is checked, but every line edits the record: in
    // hardware_revision_later_wins the "Hardware Rev" line overwrites RadioFirmware with " C".
    for (const auto line : c.lines) understood = TK762Runit::ParseIdentificationLine(line, record);
    EXPECT_EQ(understood, c.lastUnderstood);
    EXPECT_EQ(record.SerialNumber, c.serial);
    EXPECT_EQ(record.SerialText, c.serialText);
    EXPECT_EQ(record.SerialEmpty, c.serialEmpty);
    EXPECT_EQ(record.SerialInvalid, c.serialInvalid);
    EXPECT_EQ(record.RadioFirmware, c.radio);
  }
}

// The keys are read in any letter case, the same in every locale: under Turkish character types,
// where tolower() keeps 'I', a unit's "SERIAL NUMBER" and "RADIO FIRMWARE" are still its keys.
TEST(ParseIdentificationLine, KeysInCapitalsUnderEveryLocale) {
  const testsupport::TurkishCharacterTypes turkish;
  // The test is skipped, not failed, where the host cannot build the locale, since the check means
  // nothing under the default character types.
  if (!turkish.active()) GTEST_SKIP() << "no Turkish locale could be made (localedef, locales)";
  TUnitIdentification record;
  EXPECT_TRUE(TK762Runit::ParseIdentificationLine("SERIAL NUMBER: 01234567890", record));
  EXPECT_EQ(record.SerialNumber, 1234567890);
  EXPECT_TRUE(TK762Runit::ParseIdentificationLine("RADIO FIRMWARE: Q310W V1.07", record));
  EXPECT_EQ(record.RadioFirmware, " Q310W V1.07");
}

// Matching is case-sensitive: "Q310" gives board type 0 and "Q20V" gives type 2. Anything else
// gives type 1, lower-case "q310w" and empty text included. The variant is 1 only for "Q310W".
TEST(ClassifyRadioBoard, BoardTypeAndVariantFromTheRadioText) {
  const struct {
    std::string_view radio;
    int boardType, variant;
  } cases[] = {
      {" Q310W V1.07", 0, 1}, {"Q310 V1.00", 0, 0}, {"Q20V V2", 2, 0},
      {"Q110 V2", 1, 0},      {"q310w", 1, 0},      {"", 1, 0},
  };
  for (const auto& c : cases) {
    TUnitIdentification record;
    record.RadioFirmware = c.radio;
    // Preset to 7 so each case shows the classifier sets the variant itself, to 0 where nothing
    // matches.
    record.RadioVariant = 7;
    TK762Runit::ClassifyRadioBoard(record);
    EXPECT_EQ(record.RadioBoardType, c.boardType) << c.radio;
    EXPECT_EQ(record.RadioVariant, c.variant) << c.radio;
  }
}

}  // namespace
}  // namespace model
