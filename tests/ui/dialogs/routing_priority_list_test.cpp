/*
 * Tests the row helpers behind the routing list without any widget. They act on TItemObject rows,
 * each an entry with its priority, through RoutingRows, a vector of pointers, so every change
 * lands in the caller's vector. The checks cover picking a free priority, shifting rows to make
 * room, renumbering, moving a row by one, formatting and ordering rows, and converting between a
 * table and the list. Priority 99 stays out of the shifting and renumbering.
 */
#include "ui/dialogs/routing_priority_list.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "routing_test_support.h"

namespace {

namespace List = ui::RoutingPriorityList;
using ui::TItemObject;
using uitest::Path;

// Rows at the priorities, each with its own destination (its priority + 1) to tell them apart.
std::vector<TItemObject> RowsAt(std::initializer_list<int> priorities) {
  std::vector<TItemObject> rows;
  // Each row holds Used 1, first address p, no last address and Path({p + 1}), at priority p.
  for (int p : priorities) rows.push_back({{1, p, -1, Path({p + 1})}, p});
  return rows;
}

// The pointers point into rows, so the vector must not grow or be destroyed while they are in use.
ui::RoutingRows Pointers(std::vector<TItemObject>& rows) {
  ui::RoutingRows pointers;
  for (TItemObject& row : rows) pointers.push_back(&row);
  return pointers;
}

std::vector<int> Priorities(const std::vector<TItemObject>& rows) {
  std::vector<int> priorities;
  for (const TItemObject& row : rows) priorities.push_back(row.Priority);
  return priorities;
}

std::vector<TItemObject> Full(int count) {
  std::vector<TItemObject> rows;
  for (int p = 0; p < count; ++p) rows.push_back({{}, p});
  return rows;
}

TEST(RoutingPriorityList, FindsTheFirstFreePriorityBelow99) {
  std::vector<TItemObject> empty;
  // An empty list gets 0, the gap at 2 is found, and with 0 to 98 taken -1 means none is free.
  EXPECT_EQ(List::FindFreePriority(Pointers(empty)), 0);
  std::vector<TItemObject> gap = RowsAt({0, 1, 3});
  EXPECT_EQ(List::FindFreePriority(Pointers(gap)), 2);
  std::vector<TItemObject> full = Full(99);
  EXPECT_EQ(List::FindFreePriority(Pointers(full)), -1) << "99 is never given out";
}

struct RoomCase {
  const char* name;
  std::initializer_list<int> before;
  int at;
  bool made;
  std::vector<int> after;
};

// Shifting runs from the insert point to the first gap. With 3, 4, 6, inserting at 3 moves 3 and 4
// to 4 and 5 and stops before 6. A shift that would push 98 onto 99, or move 99, is refused and
// nothing moves.
TEST(RoutingPriorityList, MakesRoomForAnInsert) {
  const RoomCase cases[] = {
      {"rows_up_to_the_gap_move_down", {3, 4, 6}, 3, true, {4, 5, 6}},
      {"a_free_priority_needs_nothing", {3, 4, 6}, 5, true, {3, 4, 6}},
      {"rows_above_stay", {0, 1, 2}, 1, true, {0, 2, 3}},
      {"row_98_may_move_to_99_never", {97, 98}, 97, false, {97, 98}},
      {"row_99_cannot_move", {99}, 99, false, {99}},
  };
  for (const RoomCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TItemObject> rows = RowsAt(c.before);
    EXPECT_EQ(List::MakeRoomAt(Pointers(rows), c.at), c.made);
    EXPECT_EQ(Priorities(rows), c.after);
  }
}

TEST(RoutingPriorityList, RenumberClosesTheGapsInOrderAndLeaves99) {
  std::vector<TItemObject> rows = RowsAt({7, 2, 5, 99, 0});
  // Rows are renumbered in priority order, not list order: 0, 2, 5 and 7 become 0, 1, 2 and 3, so
  // rows[0] goes from 7 to 3, while 99 stays.
  List::Renumber(Pointers(rows));
  EXPECT_EQ(Priorities(rows), (std::vector<int>{3, 1, 2, 99, 0}));
  EXPECT_EQ(rows[0].Entry.Hops, Path({8})) << "the entries stay with their rows";
}

// rows[2] at 4 has no row at 3, so Increase moves it alone. Holding the largest priority, it then
// cannot be decreased.
TEST(RoutingPriorityList, IncreaseAndDecreaseExchangeWithTheNeighbour) {
  std::vector<TItemObject> rows = RowsAt({0, 1, 4});
  ui::RoutingRows pointers = Pointers(rows);
  EXPECT_TRUE(List::Increase(pointers, rows[1]));
  EXPECT_EQ(Priorities(rows), (std::vector<int>{1, 0, 4}));
  EXPECT_FALSE(List::Increase(pointers, rows[1])) << "0 is the highest";
  EXPECT_TRUE(List::Increase(pointers, rows[2]));
  EXPECT_EQ(Priorities(rows), (std::vector<int>{1, 0, 3})) << "into a gap the row moves alone";
  EXPECT_FALSE(List::Decrease(pointers, rows[2])) << "nothing below to exchange with";
  EXPECT_TRUE(List::Decrease(pointers, rows[1]));
  EXPECT_EQ(Priorities(rows), (std::vector<int>{0, 1, 3}));
}

struct FormatCase {
  const char* name;
  model::TRoutingTableEntry entry;
  std::string protocol;
  std::array<std::string, 6> repeaters;
  std::string destination;
  std::string port;
};

// Hops before the last are repeaters and the last is the destination, so seven hops fill all six
// repeater columns. The range 100 to 120 spreads destination 110 to 110 to 130. A -1 first address
// leaves the protocol and destination empty.
TEST(RoutingPriorityList, FormatsARow) {
  const FormatCase cases[] = {
      {"destination_alone", {1, 5, -1, Path({9})}, "5", {}, "9", "RS232"},
      {"repeaters_then_rs485_destination", {1, 5, -1, Path({3, 12, 130})}, "5",
       {"3", "12", "", "", "", ""}, "2", "RS485"},
      {"six_repeaters", {1, 0, -1, Path({1, 2, 3, 4, 5, 6, 7})}, "0",
       {"1", "2", "3", "4", "5", "6"}, "7", "RS232"},
      {"a_range_spreads_over_the_destinations", {1, 100, 120, Path({110})}, "100 to 120", {},
       "110 to 130", "RS232"},
      {"no_first_address_no_path", {1, -1, -1, Path({})}, "", {}, "", "RS232"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    const List::RowTexts texts = List::FormatPath(c.entry);
    EXPECT_EQ(texts.Protocol, c.protocol);
    EXPECT_EQ(texts.Repeaters, c.repeaters);
    EXPECT_EQ(texts.Destination, c.destination);
    EXPECT_EQ(texts.Port, c.port);
  }
}

TEST(RoutingPriorityList, OrdersRowsByPriorityOrByAColumn) {
  const TItemObject a{{1, 10, 20, Path({9})}, 2};      // protocol "10 to 20", not a number
  const TItemObject b{{1, 9, -1, Path({3, 130})}, 1};  // protocol 9, port RS485
  const TItemObject c{{1, 100, -1, Path({5})}, 0};
  // After the two rows come whether priority is forced, the column and whether the order is
  // ascending. Forcing ignores the column, and a row is never less than itself.
  EXPECT_TRUE(List::RowLess(c, b, true, List::kProtocolColumn, true)) << "forced: by priority";
  EXPECT_TRUE(List::RowLess(b, c, false, List::kProtocolColumn, true)) << "9 before 100";
  EXPECT_TRUE(List::RowLess(a, b, false, List::kProtocolColumn, true)) << "a range counts as -1";
  EXPECT_TRUE(List::RowLess(c, b, false, List::kProtocolColumn, false)) << "descending";
  EXPECT_TRUE(List::RowLess(c, b, false, List::kPortColumn, true)) << "RS232 before RS485";
  EXPECT_TRUE(List::RowLess(b, a, false, List::kFirstRepeaterColumn, false)) << "3 above none";
  EXPECT_FALSE(List::RowLess(a, a, false, List::kDestinationColumn, true));
}

TEST(RoutingPriorityList, TableAndListConvert) {
  model::TRoutingPathsObj table;
  table.SetEntry(99, {1, 4, -1, Path({5})});
  table.SetEntry(3, {1, 1, 2, Path({7, 8})});
  table.SetEntry(50, {0, 6, -1, Path({1})});  // unused: not listed
  // Only used entries are listed, in priority order, so the one at 50 with Used 0 is left out.
  std::vector<TItemObject> rows = List::PathsToList(table);
  EXPECT_EQ(Priorities(rows), (std::vector<int>{3, 99}));
  rows[0].Priority = 0;
  rows[0].Entry.Used = 0;
  // rows[0], renumbered to 0 and with Used cleared, is still stored at 0 as used, and its old
  // priority 3 is left empty.
  const model::TRoutingPathsObj back = List::ListToPaths(Pointers(rows));
  EXPECT_TRUE(back.IsUsed(0)) << "every listed entry is stored as used";
  EXPECT_EQ(back.Entry(0).Hops, Path({7, 8}));
  EXPECT_FALSE(back.IsUsed(3));
  EXPECT_FALSE(back.IsUsed(50));
  EXPECT_EQ(back.Entry(99).SourceAddress, 4);
}

}  // namespace
