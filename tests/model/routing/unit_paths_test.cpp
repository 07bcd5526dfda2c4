/*
 * Checks how FindPathBetween fills a path from unit A (address 12) to unit B (address 20), given
 * each unit's stored numbers, routing table entries and operating mode. Each case builds two fresh
 * units on one shared host, edits only their Edited configuration through the small setters, and
 * compares the path as text. An empty expected text means no path was found.
 */
#include <gtest/gtest.h>

#include <functional>

#include "model/unit/unit_model.h"

namespace model {
namespace {

NullUnitHost& Host() {
  static NullUnitHost host;
  return host;
}

constexpr int kAddressA = 12;
constexpr int kAddressB = 20;

// ASSERT_TRUE in a void helper returns from the helper only, so a refused text fails the case but
// the test goes on.
void Z(TK762Runit& unit, int n, std::string_view text) {
  ASSERT_TRUE(unit.Edited.Configuration.StoredNumbers.SetEntryText(n, text));
}

// Leaves the path text in place but clears Used, so the entry exists yet must be ignored.
void P(TK762Runit& unit, int i, std::string_view text, bool used = true) {
  ASSERT_TRUE(unit.Edited.Configuration.RoutingPaths.SetPathText(i, text));
  if (!used) {
    TRoutingTableEntry entry = unit.Edited.Configuration.RoutingPaths.Entry(i);
    entry.Used = 0;
    unit.Edited.Configuration.RoutingPaths.SetEntry(i, entry);
  }
}

void Mode(TK762Runit& unit, int mode) { unit.Edited.Configuration.OperatingMode = mode; }

struct PathCase {
  std::string_view name;
  std::function<void(TK762Runit& a, TK762Runit& b)> setUp;
  std::string_view path;  // the path from A to B
};
// The expectations agree with the last hop being masked to seven bits: 140 gives 12, A's address,
// and 148 gives 20.
const PathCase kPaths[] = {
    {"b_stored_number_0_reversed", [](auto&, auto& b) { Z(b, 0, "3,140"); }, "3,20"},
    {"b_direct", [](auto&, auto& b) { Z(b, 0, "12"); }, "20"},
    {"b_zero_skipped_then_number_3",
     [](auto&, auto& b) {
       Z(b, 0, "0,12");
       Z(b, 3, "5,7,12");
     },
     "7,5,20"},
    {"numbers_1_and_2_not_consulted",
     [](auto& a, auto& b) {
       Z(b, 1, "12");
       Z(a, 2, "20");
     },
     ""},
    {"b_routing_table_in_mode_2",
     [](auto&, auto& b) {
       // In mode 2, B's stored number 0 is passed over for its table: unused entry 3 is skipped,
       // and entry 8 gives 4,20.
       Mode(b, 2);
       Z(b, 0, "9,12");
       P(b, 3, "1:4,6,12", false);
       P(b, 8, "1:4,12");
     },
     "4,20"},
    {"a_stored_number_forward_masked", [](auto& a, auto&) { Z(a, 3, "6,148"); }, "6,20"},
    {"a_routing_table_forward",
     [](auto& a, auto&) {
       Mode(a, 5);
       P(a, 0, "1:9,0,20");
       P(a, 1, ":9,20");
     },
     "9,20"},
    {"b_reverse_before_a_forward",
     [](auto& a, auto& b) {
       // Both sides have a path; B's reversed one (2,20) is taken over A's forward one (1,20).
       Z(a, 0, "1,20");
       Z(b, 0, "2,12");
     },
     "2,20"},
    {"wrong_destinations",
     [](auto& a, auto& b) {
       Z(a, 0, "12");
       Z(b, 0, "20");
     },
     ""},
    {"negative_mode_consults_nothing",
     [](auto& a, auto& b) {
       Mode(a, -1);
       Mode(b, -1);
       Z(a, 0, "20");
       Z(b, 0, "12");
     },
     ""},
};

TEST(TK762Runit, FindPathBetween) {
  for (const auto& c : kPaths) {
    SCOPED_TRACE(c.name);
    TK762Runit a(Host());
    TK762Runit b(Host());
    a.Edited.Configuration.UnitAddress = kAddressA;
    b.Edited.Configuration.UnitAddress = kAddressB;
    c.setUp(a, b);
    TRoutingPath path;
    // A stale value, so an empty result shows the path was overwritten.
    path[0] = 99;  // whatever the path held before
    TK762Runit::FindPathBetween(a, b, path);
    EXPECT_EQ(RoutingPaths::PathToText(path), c.path);
  }
}

}  // namespace
}  // namespace model
