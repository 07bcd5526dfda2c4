// The fake modem's own parts without a pty: the item parser, the store's items and its reports.

#include "at_items.h"

#include <gtest/gtest.h>

#include "command_table.h"
#include "fake_unit.h"

namespace testsupport {
namespace {

// Parameters run name, text, index, op while AtItem's fields run name, index, op, text. Cases
// therefore give the text second.
AtItem item(std::string name, std::string text = "", int index = -1, char op = 0) {
  return AtItem{std::move(name), index, op, std::move(text)};
}

// An items value of nullopt means the line is refused.
struct ParseCase {
  std::string_view name;
  std::string_view text;
  std::optional<std::vector<AtItem>> items;
};

// Packed items need no blanks. Lower-case names are upper-cased. A bad item anywhere, even after
// good ones, refuses the whole line, and a leading digit is no name.
TEST(AtItems, SplitsPackedAndSpacedItems) {
  const ParseCase cases[] = {
      {"status_query_packed", "S31?S9?S32?",
       std::vector{item("S", "", 31, '?'), item("S", "", 9, '?'), item("S", "", 32, '?')}},
      {"power_then_store_no_blank", "\\P2&W", std::vector{item("\\P", "2"), item("&W")}},
      {"letters_packed", "E1Q0V1X0",
       std::vector{item("E", "1"), item("Q", "0"), item("V", "1"), item("X", "0")}},
      {"register_write", " S7=9  S0=1",
       std::vector{item("S", "9", 7, '='), item("S", "1", 0, '=')}},
      {"stored_numbers_empty_and_set", "&Z0= &Z1=3,12&Z2=",
       std::vector{item("&Z", "", 0, '='), item("&Z", "3,12", 1, '='), item("&Z", "", 2, '=')}},
      {"routing_clear_then_entries", "S30=5 &P= &P0=5:3,12 &P7=10-19:3,4,140 &P8=",
       std::vector{item("S", "5", 30, '='), item("&P", "", -1, '='), item("&P", "5:3,12", 0, '='),
                   item("&P", "10-19:3,4,140", 7, '='), item("&P", "", 8, '=')}},
      {"routing_query", "&P?", std::vector{item("&P", "", -1, '?')}},
      {"radio_line", " \\C6 FT=460.0063 FR=460.0125 \\P0 &W",
       std::vector{item("\\C", "6"), item("FT", "460.0063", -1, '='),
                   item("FR", "460.0125", -1, '='), item("\\P", "0"), item("&W")}},
      {"lower_case_names", "i4&v", std::vector{item("I", "4"), item("&V")}},
      {"empty_line", "", std::vector<AtItem>{}},
      {"unknown_ampersand_item", "&Q0", std::nullopt},
      {"register_without_index", "S=5", std::nullopt},
      {"register_without_value", "S7=", std::nullopt},
      {"frequency_without_equals", "FT460", std::nullopt},
      {"routing_index_without_equals", "&P5", std::nullopt},
      {"stray_digit", "1", std::nullopt},
      {"unknown_after_good_items", "E1 &M0 &Q", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(parseItems(c.text, commandArgumentKind), c.items);
  }
}

// When txHz is nullopt the line is refused, and the unit keeps the 460,000,000 it starts with.
struct FrequencyCase {
  std::string_view name;
  std::string_view board;
  std::string_view items;
  std::optional<std::int64_t> txHz;  // nullopt: refused
};

// The unit truncates to 100 Hz and floors onto its channel grid, so the 50 Hz that the program
// adds to odd 6.25 kHz channels is taken off again.
TEST(FakeUnitFrequency, TruncatesAndFloorsOntoTheGrid) {
  // Example: "460.0063" is 460,006,300 after truncating to 100 Hz, which floors onto the 6.25 kHz
  // grid at 460,006,250. "460.00625" truncates to 460,006,200 and floors to 460,000,000. Under
  // \C5, 460,003,300 floors to the 5 kHz point 460,000,000. 450 is accepted, while 449.99375 and
  // 470.0125 fall outside the range.
  const FrequencyCase cases[] = {
      {"odd_channel_plus_50hz", "Q310W V1.07", "\\C6 FT=460.0063", 460'006'250},
      // Without the 50 Hz the truncation to 100 Hz drops an odd channel to the one below.
      {"odd_channel_without_50hz", "Q310W V1.07", "FT=460.00625", 460'000'000},
      {"even_channel", "Q310W V1.07", "FT=460.0125", 460'012'500},
      {"below_100hz_dropped", "Q310W V1.07", "FT=460.01259999", 460'012'500},
      {"five_khz_grid", "Q310W V1.07", "\\C5 FT=460.0033", 460'000'000},
      {"whole_mhz", "Q310W V1.07", "FT=450", 450'000'000},
      {"q20v_grid_from_zero", "Q20V V1.00", "FT=460.0063", 460'006'250},
      {"above_range", "Q310W V1.07", "FT=470.0125", std::nullopt},
      {"below_range", "Q310W V1.07", "FT=449.99375", std::nullopt},
      {"not_a_number", "Q310W V1.07", "FT=46.0.1", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeUnit unit;
    unit.identity.radioBoard = c.board;
    bool ok = applyItems(unit, c.items);
    EXPECT_EQ(ok, c.txHz.has_value());
    EXPECT_EQ(unit.settings.txHz, c.txHz.value_or(460'000'000));
  }
  // frequencyText cuts rather than rounds, so 460,006,250 prints as "460.0062".
  EXPECT_EQ(frequencyText(460'006'250), "460.0062");
  EXPECT_EQ(frequencyText(450'000'000), "450.0000");
}

struct RefusalCase {
  std::string_view name;
  std::string_view firmware;
  std::string_view items;
};

// A refused item makes the whole line an error and leaves the unit as it was.
TEST(FakeUnitItems, RefusedItemsChangeNothing) {
  // Firmware "2.50" is below 3.0, which refuses the version-3 items. In "S7=9 S31=1" the good S7
  // write is also undone.
  const RefusalCase cases[] = {
      {"value_above_bounds", "3.10", "&M0 S7=9 &U128"},
      {"register_above_255", "3.10", "S7=256"},
      {"status_register_write", "3.10", "S7=9 S31=1"},
      {"register_past_36", "3.10", "S37=1"},
      {"rs485_automatic_baud", "3.10", "R0"},
      {"step_other_than_5_or_6", "3.10", "\\C7"},
      {"host_protocol_mode_on_old_firmware", "2.50", "&M2"},
      {"dual_redundancy_on_old_firmware", "2.50", "#O3"},
      {"duty_cycle_on_old_firmware", "2.50", "#D50"},
      {"standby_on_old_firmware", "2.50", "#O5"},
      {"channel_step_on_old_firmware_outside_protected_mode", "2.50", "\\C5"},
      {"s36_query_on_old_firmware", "2.50", "S36?"},
      {"stored_number_index_4", "3.10", "&Z4=3"},
      {"path_of_eight_hops", "3.10", "&Z0=1,2,3,4,5,6,7,8"},
      {"path_address_256", "3.10", "&Z0=3,256"},
      {"entry_without_colon", "3.10", "&P0=5"},
      {"entry_index_100", "3.10", "&P100=5:3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeUnit unit;
    unit.identity.firmware = c.firmware;
    // Settings are copied before applying so that a refused line can be shown to leave them
    // unchanged.
    FakeUnit before = unit;
    EXPECT_FALSE(applyItems(unit, c.items));
    EXPECT_EQ(unit.settings, before.settings);
  }
}

// A default unit takes version-3 items. "#O5" succeeds without being stored, so #O keeps 4.
TEST(FakeUnitItems, NewFirmwareTakesVersion3Items) {
  FakeUnit unit;
  ASSERT_TRUE(applyItems(unit, "&M2 #O4 #D50 #T30 #O5"));
  EXPECT_EQ(unit.settings.get("&M"), 2);
  EXPECT_EQ(unit.settings.get("#O"), 4);  // #O5 forces standby, it is not a setting
  EXPECT_EQ(unit.settings.get("#D"), 50);
  EXPECT_EQ(unit.settings.get("#T"), 30);
}

// Below V3.0 the channel step needs protected mode; the frequencies and the power level do not
// (they go over the radio and to the power-level write without it).
TEST(FakeUnitItems, OldFirmwareTakesTheChannelStepInProtectedMode) {
  FakeUnit unit;
  unit.identity.firmware = "2.50";
  ASSERT_TRUE(applyItems(unit, "FT=455.0125 FR=465.0125 \\P2"));
  EXPECT_EQ(unit.settings.txHz, 455'012'500);
  EXPECT_EQ(unit.settings.get("\\P"), 2);
  // protectedMode is set directly before retrying the channel step.
  unit.protectedMode = true;
  ASSERT_TRUE(applyItems(unit, "\\C5"));
  EXPECT_EQ(unit.settings.get("\\C"), 5);
}

// S13 is read-only but a full write sends it: taken without effect.
TEST(FakeUnitItems, ReadOnlyS13IsTakenAndKept) {
  FakeUnit unit;
  // The write is accepted, but S13 keeps its value 1.
  EXPECT_TRUE(applyItems(unit, "S13=7"));
  EXPECT_EQ(unit.settings.registers[13], 1);
}

TEST(FakeUnitItems, RoutingEntriesAndStoredNumbers) {
  FakeUnit unit;
  // The listing shows "&P3=7:-1" as "&P3=7:".
  ASSERT_TRUE(applyItems(unit, "&P0=5:3,12 &P1=10-19:3,4,140 &P2=:2 &P3=7:-1 &Z1=3,12"));
  EXPECT_EQ(unit.routingLines(),
            (std::vector<std::string>{"&P0=5:3,12", "&P1=10-19:3,4,140", "&P2=:2", "&P3=7:"}));
  // "&P1=" clears one entry, leaving three. "&P=" clears every entry but leaves the stored numbers
  // alone.
  ASSERT_TRUE(applyItems(unit, "&P1="));
  EXPECT_EQ(unit.routingLines().size(), 3u);
  ASSERT_TRUE(applyItems(unit, "&P="));
  EXPECT_TRUE(unit.routingLines().empty());
  EXPECT_EQ(unit.settings.storedNumbers[1], (RadioPath{3, 12}));
}

// The number is major times 256 plus the minor part read as a decimal number: "3.10" is 3*256+10 =
// 778, and "2.05" is 517. "255.1" and a version without a dot give -1.
TEST(FakeUnitIdentity, FirmwareNumber) {
  const std::pair<std::string_view, int> cases[] = {{"3.10", 778}, {"3.0", 768},  {"2.05", 517},
                                                    {"2.50", 562}, {"255.1", -1}, {"3", -1}};
  for (const auto& [text, number] : cases) {
    SCOPED_TRACE(text);
    UnitIdentity id;
    id.firmware = text;
    EXPECT_EQ(id.firmwareNumber(), number);
  }
}

}  // namespace
}  // namespace testsupport
