/*
 * Tests the routing-path helpers in RoutingPaths and the objects that keep paths and entries by
 * index. The helpers check typed path text, reporting an error position and message, parse stored
 * path text, find repeated addresses, and transform, print and compare paths. The objects are
 * TRoutingPathsObj, TStoredNumbersObj and TRoutingPathTreeViewObj. A default TRoutingPath is the
 * empty path. Most tests run tables of cases under SCOPED_TRACE and start each case from a known
 * old path or entry, so that a refused input can be seen to leave it unchanged.
 */
#include "model/routing/routing_paths.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/routing/routing_path_obj.h"
#include "model/routing/routing_tables.h"

namespace model {
namespace {

using namespace RoutingPaths;

// Writes the values into the path's slots from slot 0 with no bound check, so the list must not be
// longer than the path.
TRoutingPath Path(std::initializer_list<std::int32_t> addresses) {
  TRoutingPath path;
  std::size_t i = 0;
  for (std::int32_t a : addresses) path[i++] = a;
  return path;
}

// The starting path for every case, so a refused text shows up as this path unchanged.
const TRoutingPath kOld = Path({9, 8});

struct ValidateCase {
  std::string_view name;
  std::string_view text;
  int result;
  std::string_view message;
  TRoutingPath path;  // the path after the call (the old one when refused)
};
// result is -1 on success. Otherwise it is an error position: where the offending field starts,
// e.g. 2 for "200" in "1,200,3", or the offending character itself, e.g. 1 for the semicolon in
// "3;4". An empty field ends the path, so the 300 after "1,," is never checked.
const ValidateCase kTypedPaths[] = {
    {"fields_trimmed", "1, 2 ,3", -1, "", Path({1, 2, 3})},
    {"seven_hops", "1,2,3,4,5,6,7", -1, "", Path({1, 2, 3, 4, 5, 6, 7})},
    {"seventh_comma_alone", "1,2,3,4,5,6,7,", -1, "", Path({1, 2, 3, 4, 5, 6, 7})},
    {"eight_hops", "1,2,3,4,5,6,7,8", 12, kTooManyHops, kOld},
    {"rs485_destination", "3,200", -1, "", Path({3, 200})},
    {"rs485_bit_on_repeater", "200,3", 0, kInvalidAddress, kOld},
    {"rs485_bit_mid_path", "1,200,3", 2, kInvalidAddress, kOld},
    {"above_255", "3,256", 2, kInvalidDestination, kOld},
    {"semicolon", "3;4", 1, kInvalidCharacter, kOld},
    {"minus", "-3", 0, kInvalidCharacter, kOld},
    {"control_character", "3,\r4", 2, kInvalidCharacter, kOld},
    {"letters", "3,a", 2, kInvalidCharacter, kOld},
    {"blank_inside_field", "1,2 3", 2, kInvalidAddress, kOld},
    {"overflowing_number", "1,99999999999", 2, kInvalidAddress, kOld},
    {"empty_is_empty_path", "", -1, "", TRoutingPath{}},
    {"blanks_only", " \t ", -1, "", TRoutingPath{}},
    {"empty_field_ends_path", "1,,300", -1, "", Path({1})},
    {"overlong_text", std::string_view("1111111111111111111111111111111111111111111111111111"), 0,
     kInvalidAddress, kOld},
};

TEST(RoutingPaths, ValidateTypedPaths) {
  for (const auto& c : kTypedPaths) {
    SCOPED_TRACE(c.name);
    TRoutingPath path = kOld;
    std::string message = "stale";
    // message starts as "stale" so the test can see it overwritten, with an empty string on
    // success.
    EXPECT_EQ(ValidatePathText(c.text, path, message), c.result);
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(path, c.path);
  }
  TRoutingPath path;
  std::string message;
  // After a successful check, PathToText gives the canonical form without the blanks that were
  // typed.
  ASSERT_EQ(ValidatePathText("1, 2 ,3", path, message), -1);
  EXPECT_EQ(PathToText(path), "1,2,3");
}

TEST(RoutingPaths, ParseStoredPaths) {
  struct Case {
    std::string_view name;
    std::string_view text;
    bool ok;
    TRoutingPath path;
  };
  // ParsePath does no range checks, so 300 and -5 are kept. An empty field stores -1 in its slot
  // instead of ending the path. The seventh field takes the rest of the text, so in
  // "1,2,3,4,5,6,7,8" it is "7,8", which is not a number, and the whole parse fails. Any failure
  // leaves the path as it was.
  const Case cases[] = {
      {"plain", "3,12", true, Path({3, 12})},
      {"no_range_checks", "300,-5", true, Path({300, -5})},
      {"empty", "", true, TRoutingPath{}},
      {"empty_middle_field", "1,,3", true, Path({1, -1, 3})},
      {"seventh_field_keeps_commas", "1,2,3,4,5,6,7,8", false, kOld},
      {"junk_in_last_field", "1,2,x", false, kOld},
      {"plus_sign", "+4", true, Path({4})},
      // Plain digits are read in place, every other field the general way.
      {"seven_fields", "1,2,3,4,5,6,7", true, Path({1, 2, 3, 4, 5, 6, 7})},
      {"seventh_field_with_comma", "1,2,3,4,5,6,7,", false, kOld},
      {"trailing_comma", "1,", true, Path({1})},
      {"empty_first_field", ",5", true, Path({-1, 5})},
      {"blanks_around", " 3 , 4\t", true, Path({3, 4})},
      {"blank_after_digits", "3 ,4", true, Path({3, 4})},
      {"control_after_digits", "3\x01,4", true, Path({3, 4})},
      {"blank_between_digits", "3 4", false, kOld},
      {"ten_digits", "1234567890,5", true, Path({1234567890, 5})},
      {"overflowing", "5,9999999999", false, kOld},
      {"leading_zeros", "0003,0", true, Path({3, 0})},
      {"letter_after_digits", "3x,4", false, kOld},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TRoutingPath path = kOld;
    EXPECT_EQ(ParsePath(c.text, path), c.ok);
    EXPECT_EQ(path, c.path);
  }
}

TEST(RoutingPaths, RepeatedAddresses) {
  struct Case {
    TRoutingPath path;
    int result;
    std::string_view message;
  };
  // Returns -1 when no address repeats. Otherwise it returns the text position where the first
  // copy starts, e.g. 3 for 27 in "14,27,9,27". Addresses are compared masked, so 133 repeats 5,
  // and repeated zeros are not reported.
  const Case cases[] = {
      {Path({0, 5, 0}), -1, ""},
      {Path({5, 7, 133}), 0, "Warning: Repeated address 5"},
      {Path({14, 27, 9, 27}), 3, "Warning: Repeated address 27"},  // at the first comma
      {Path({1, 2, 3}), -1, ""},
      {Path({10, 1, 2, 3, 4, 5, 10}), 0, "Warning: Repeated address 10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(PathToText(c.path));
    std::string message;
    EXPECT_EQ(FindRepeatedAddress(c.path, message), c.result);
    EXPECT_EQ(message, c.message);
  }
}

TEST(RoutingPaths, PathOperations) {
  // PathDestination masks the last hop, 140 giving 12, and returns -1 for an empty path. MaskPath
  // drops 128 from 131 to give 3, while ReversePath keeps the unmasked values. PathToText stops at
  // the first value out of range: {3, 300, 4} prints "3".
  EXPECT_EQ(PathDestination(Path({3, 140})), 12);
  EXPECT_EQ(PathDestination(TRoutingPath{}), -1);
  EXPECT_EQ(ReversePath(Path({1, 2, 131})), Path({131, 2, 1}));
  EXPECT_EQ(MaskPath(Path({1, 2, 131})), Path({1, 2, 3}));
  EXPECT_EQ(PathLength(Path({1, 2, 3, 4, 5, 6, 7})), 7);
  EXPECT_EQ(LastUsedIndex(TRoutingPath{}), -1);
  EXPECT_TRUE(PathHasZero(Path({4, 0})));
  EXPECT_FALSE(PathHasZero(Path({4, -1, 0})));  // after the first -1 nothing counts
  EXPECT_EQ(PathToText(Path({3, 300, 4})), "3");
  EXPECT_EQ(PathToText(Path({-5, 3})), "");
}

// A path's text written in place, in the room of the longest, reads as PathToText gives it.
TEST(RoutingPaths, WrittenPathTextsAsPathToText) {
  // WritePathText returns the end of what it wrote into kPathTextRoom characters. Seven hops of
  // 255 give the longest text, 7 × 3 digits plus 6 commas = 27 characters, which must equal
  // kLongestPathText.
  for (const TRoutingPath& path :
       {TRoutingPath{}, Path({2, 5}), Path({3, 300, 4}), Path({-5, 3}), Path({0}),
        Path({255, 255, 255, 255, 255, 255, 255}), Path({9, 10, 99, 100, 999})}) {
    const std::string expected = PathToText(path);
    SCOPED_TRACE(expected);
    std::array<char, kPathTextRoom> room;
    const char* const end = WritePathText(room.data(), path);
    EXPECT_EQ(std::string_view(room.data(), end), expected);
    EXPECT_LE(expected.size(), kLongestPathText);
  }
  EXPECT_EQ(PathToText(Path({255, 255, 255, 255, 255, 255, 255})).size(), kLongestPathText);
}

// The empty path sorts before any other, and a prefix sorts before a longer path. Otherwise the
// first differing hop decides: 3 against 2 gives 1.
TEST(RoutingPaths, ComparePathsSortsEmptyFirst) {
  EXPECT_EQ(ComparePaths(Path({1, 2}), Path({1, 2})), 0);
  EXPECT_EQ(ComparePaths(TRoutingPath{}, Path({0})), -1);
  EXPECT_EQ(ComparePaths(Path({1}), Path({1, 0})), -1);
  EXPECT_EQ(ComparePaths(Path({1, 3}), Path({1, 2, 9})), 1);
}

TEST(RoutingPaths, AddressSetTexts) {
  TAddressSet set;
  set.set(5).set(1);
  // Addresses print in ascending order with \r\n between them. The flag adds a leading line break,
  // yet an empty set still gives an empty text.
  EXPECT_EQ(AddressSetToText(false, set), "1\r\n5");
  EXPECT_EQ(AddressSetToText(true, set), "\r\n1\r\n5");
  EXPECT_EQ(AddressSetToText(true, TAddressSet{}), "");
}

struct EntryCase {
  std::string_view name;
  std::string_view text;
  bool ok;
  std::string_view printed;  // the entry's text afterwards
};
// An entry reads as an address, an optional dash and last address, a colon, then hops. The printed
// form drops blanks and leading zeros and shows a colon with no hops as -1. A refused text leaves
// the old entry, 1:2.
const EntryCase kEntries[] = {
    {"range", "10-19:3,4", true, "10-19:3,4"},
    {"single_address", "5:3,12", true, "5:3,12"},
    {"no_hops", "7:", true, "7:-1"},
    {"no_address", ":2", true, ":2"},
    {"blanks", " 10 - 19 : 3 , 140 ", true, "10-19:3,140"},
    // Addresses of a few plain digits are read in place, others the general way: their borders.
    {"blank_before_colon", "5 :3", true, "5:3"},
    {"empty_second_address", "10-:3", true, "10:3"},
    {"ten_digit_address", "1234567890-0012:3", true, "1234567890-12:3"},
    {"leading_dash", "-5:3", true, ":3"},
    {"two_dashes", "5-6-7:3", false, "1:2"},
    {"address_too_long", "12345678901:3", false, "1:2"},
    {"no_colon", "10-19", false, "1:2"},
    {"bad_address", "x:3", false, "1:2"},
    {"bad_hop_keeps_old_entry", "10-19:3,x,5", false, "1:2"},
    {"eight_hops", "1:1,2,3,4,5,6,7,8", false, "1:2"},
    {"empty", "", false, "1:2"},
    // Written at once in the room of the longest text: the longest, and the border of the
    // numbers copied from a table.
    {"longest_text",
     "2147483647-2147483647:-2147483648,2147483647,2147483647,2147483647,2147483647,2147483647,"
     "2147483647",
     true,
     "2147483647-2147483647:-2147483648,2147483647,2147483647,2147483647,2147483647,2147483647,"
     "2147483647"},
    {"three_and_four_digits", "999-1000:999,1000", true, "999-1000:999,1000"},
};

TEST(TRoutingPathsObj, EntryTexts) {
  for (const auto& c : kEntries) {
    SCOPED_TRACE(c.name);
    TRoutingPathsObj table;
    // Each case starts from entry 42 set to 1:2, so the entry stays used whether the new text is
    // taken or refused.
    ASSERT_TRUE(table.SetPathText(42, "1:2"));
    EXPECT_EQ(table.SetPathText(42, c.text), c.ok);
    EXPECT_EQ(table.PathText(42), c.printed);
    EXPECT_TRUE(table.IsUsed(42));
  }
  // A fresh table prints an empty entry. Index 99 is valid, while 100 and -1 are refused.
  TRoutingPathsObj table;
  EXPECT_EQ(table.PathText(0), "");
  EXPECT_FALSE(table.SetPathText(100, "1:2"));
  EXPECT_FALSE(table.SetPathText(-1, "1:2"));
  EXPECT_FALSE(table.IsUsed(100));
  EXPECT_FALSE(table.SetPathText(3, "1:x"));
  EXPECT_FALSE(table.IsUsed(3));  // a failed parse never marks an entry used
}

// The entries in use are found across the border of the flags' two words, and an entry set
// but no longer used is passed over.
TEST(TRoutingPathsObj, NextUsedWalksTheEntriesInUse) {
  TRoutingPathsObj table;
  // NextUsed(i) returns the first used index at or after i, or kCount when none is left, which is
  // what ends the loop below.
  EXPECT_EQ(table.NextUsed(0), TRoutingPathsObj::kCount);
  for (const int i : {0, 5, 63, 64, 70, 99}) ASSERT_TRUE(table.SetPathText(i, "1:2"));
  // Clearing Used through SetEntry removes entry 5 from the walk while its other contents remain.
  TRoutingTableEntry unused = table.Entry(5);
  unused.Used = 0;
  table.SetEntry(5, unused);
  std::vector<int> walked;
  for (int i = table.NextUsed(0); i < TRoutingPathsObj::kCount; i = table.NextUsed(i + 1))
    walked.push_back(i);
  EXPECT_EQ(walked, (std::vector<int>{0, 63, 64, 70, 99}));
  EXPECT_EQ(table.NextUsed(65), 70);
  EXPECT_EQ(table.NextUsed(TRoutingPathsObj::kCount), TRoutingPathsObj::kCount);
}

// An entry counts whole: its used flag, both protocol addresses and its hops; what an unused
// entry still holds counts for nothing.
TEST(TRoutingPathsObj, EntriesCompareByTheirWholeContent) {
  const struct {
    std::string_view name, a, b;
    int order;
  } cases[] = {
      {"same_entry", "10-19:3,4", "10-19:3,4", 0},
      {"first_address", "10-19:3,4", "11-19:3,4", -1},
      {"last_address", "10-29:3,4", "10-19:3,4", 1},
      {"a_range_against_one_address", "10:3,4", "10-19:3,4", -1},
      {"no_address_against_an_address", ":3,4", "10:3,4", -1},
      {"hops", "10-19:3,4", "10-19:3,5", -1},
      {"a_hop_more", "10-19:3,4,140", "10-19:3,4", 1},
      {"unused_against_used", "", "10-19:3,4", -1},
      {"both_unused", "", "", 0},
  };
  // A difference in the used flag, either address or the hops decides the order, and a single
  // address sorts before a range that starts at it. Swapping the sides must negate the result, and
  // Equals must hold exactly when the result is 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    TRoutingPathsObj a;
    TRoutingPathsObj b;
    for (const auto& [table, text] : {std::pair{&a, c.a}, std::pair{&b, c.b}}) {
      // An empty text leaves entry 7 unset in that table.
      if (!text.empty()) {
        ASSERT_TRUE(table->SetPathText(7, text));
      }
    }
    EXPECT_EQ(a.ComparePath(7, b, 7), c.order);
    EXPECT_EQ(b.ComparePath(7, a, 7), -c.order);
    EXPECT_EQ(a.Equals(b), c.order == 0);
  }

  TRoutingPathsObj a;
  TRoutingPathsObj b;
  ASSERT_TRUE(a.SetPathText(7, "10-19:3,4"));
  TRoutingTableEntry unused = a.Entry(7);
  unused.Used = 0;
  // b gets a's entry with Used cleared. It differs from a yet equals a fresh table, so an unused
  // entry's contents don't count.
  b.SetEntry(7, unused);
  EXPECT_FALSE(a.Equals(b));
  EXPECT_TRUE(b.Equals(TRoutingPathsObj{}));

  // Two entries with the same hops that swapped priority.
  ASSERT_TRUE(a.SetPathText(8, "20-29:3,4"));
  ASSERT_TRUE(b.SetPathText(7, "20-29:3,4"));
  ASSERT_TRUE(b.SetPathText(8, "10-19:3,4"));
  EXPECT_FALSE(a.Equals(b));
  // Assign copies every entry, so the tables are then equal.
  b.Assign(a);
  EXPECT_TRUE(b.Equals(a));
}

// A table keeps only the entries that were set, in the order they came: every index must still
// reach its own entry after copies, moves and a clear, whatever the order of filling.
TEST(TRoutingPathsObj, EntriesSurviveCopyMoveAndClear) {
  // Text for entry i, e.g. 51 gives "51:3". Odd indices are filled downward and then even ones
  // upward, so lookups must not depend on the order in which entries were set.
  const auto text = [](int i) { return std::to_string(i) + ":" + std::to_string(i % 7 + 1); };
  TRoutingPathsObj table;
  for (int i = TRoutingPathsObj::kCount - 1; i >= 0; i -= 2)
    ASSERT_TRUE(table.SetPathText(i, text(i)));
  for (int i = 0; i < TRoutingPathsObj::kCount; i += 2) ASSERT_TRUE(table.SetPathText(i, text(i)));
  ASSERT_TRUE(table.SetPathText(51, "1-2:3"));  // an entry set again keeps its place
  TRoutingPathsObj copy(table);
  // The move empties table, and the loop and the SetPathText after it check that it still works.
  TRoutingPathsObj moved(std::move(table));
  for (int i = 0; i < TRoutingPathsObj::kCount; ++i) {
    const std::string expected = i == 51 ? "1-2:3" : text(i);
    EXPECT_EQ(copy.PathText(i), expected) << i;
    EXPECT_EQ(moved.PathText(i), expected) << i;
    EXPECT_FALSE(table.IsUsed(i)) << i;  // the table moved from is empty, and usable
  }
  ASSERT_TRUE(table.SetPathText(3, "4:5"));
  EXPECT_EQ(table.PathText(3), "4:5");
  // Move assignment replaces table's own entry 3 with the one from moved and leaves moved empty.
  table = std::move(moved);
  EXPECT_EQ(table.PathText(3), text(3));
  EXPECT_FALSE(moved.IsUsed(3));
  EXPECT_TRUE(table.Equals(copy));

  // An entry set unused keeps its hops but no longer counts as used, nor as the same entry.
  TRoutingTableEntry unused = copy.Entry(8);
  unused.Used = 0;
  copy.SetEntry(8, unused);
  EXPECT_FALSE(copy.IsUsed(8));
  // An unused entry prints nothing even though its hops remain.
  EXPECT_EQ(copy.PathText(8), "");
  EXPECT_EQ(copy.Entry(8).Hops, table.Entry(8).Hops);
  EXPECT_FALSE(copy.Equals(table));

  // Clear resets every entry to a default TRoutingTableEntry, not only the used flags.
  copy.Clear();
  for (int i = 0; i < TRoutingPathsObj::kCount; ++i) {
    EXPECT_FALSE(copy.IsUsed(i)) << i;
    EXPECT_EQ(copy.Entry(i), TRoutingTableEntry{}) << i;
  }
  EXPECT_FALSE(copy.Equals(table));
}

// A set entry compares above an unset one, giving 1. Index 4 is refused, and a failed parse keeps
// the old entry.
TEST(TStoredNumbersObj, EntriesAndComparison) {
  TStoredNumbersObj a;
  TStoredNumbersObj b;
  EXPECT_TRUE(a.Equals(b));
  ASSERT_TRUE(a.SetEntryText(3, "3,140"));
  EXPECT_EQ(a.EntryText(3), "3,140");
  EXPECT_FALSE(a.Equals(b));
  EXPECT_EQ(a.CompareEntry(3, b, 3), 1);
  EXPECT_FALSE(a.SetEntryText(3, "3,x"));
  EXPECT_EQ(a.EntryText(3), "3,140");  // unchanged by the failed parse
  EXPECT_FALSE(a.SetEntryText(4, "1"));
  EXPECT_EQ(a.EntryText(4), "");
  b.Assign(a);
  EXPECT_TRUE(b.Equals(a));
}

TEST(TRoutingPathObj, CarriesOnePath) {
  // AssociatedSerial starts at 0. Destination masks the last hop as PathDestination does, 140
  // giving 12, and a refused SetText keeps the old path.
  TRoutingPathTreeViewObj connection;
  EXPECT_EQ(connection.Length(), 0);
  EXPECT_EQ(connection.AssociatedSerial, 0);
  ASSERT_TRUE(connection.SetText("3,140"));
  EXPECT_EQ(connection.Destination(), 12);
  EXPECT_EQ(connection.AsText(), "3,140");
  EXPECT_FALSE(connection.SetText("3,,x"));
  EXPECT_EQ(connection.AsText(), "3,140");
  EXPECT_EQ(connection.Compare(Path({3, 140})), 0);
}

}  // namespace
}  // namespace model
