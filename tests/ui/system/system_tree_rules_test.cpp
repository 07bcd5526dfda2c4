// The system tree's rules without a window: the lowest free unit address, the names of new units,
// the context menu's items for each node, and the modified state.
#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "ui/system/system_tree.h"
#include "ui/system/system_tree_rules.h"

namespace {

using namespace ui::systemtree;

// Fills a vector of last - first + 1 numbers counting up from first, both ends included: Range(1,
// 3) gives {1, 2, 3}.
std::vector<int> Range(int first, int last) {
  std::vector<int> numbers(static_cast<std::size_t>(last - first + 1));
  std::iota(numbers.begin(), numbers.end(), first);
  return numbers;
}

// Addresses run from 1 to 127; the lowest one missing from the list comes back, or -1 once all 127
// are taken. Values outside that range, and repeats, neither block nor fill a slot: {4, 2, 2, 1}
// still leaves 3 as the first gap.
TEST(SystemTreeRules, NextFreeUnitAddress) {
  struct Case {
    const char* name;
    std::vector<int> addresses;
    int expected;
  };
  // Only 127 is left free here, so this case shows that the top of the range is itself a usable
  // address.
  std::vector<int> allButLast = Range(1, 126);
  const Case cases[] = {
      {"empty_system_starts_at_1", {}, 1},
      {"gap_is_filled", {1, 2, 4}, 3},
      {"order_and_repeats_do_not_matter", {4, 2, 2, 1}, 3},
      {"zero_and_negative_are_not_addresses", {0, -1, 1}, 2},
      {"above_the_range_does_not_block", {200, 1}, 2},
      {"last_free_is_127", allButLast, 127},
      {"all_taken_is_minus_one", Range(1, 127), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NextFreeUnitAddress(c.addresses), c.expected);
  }
}

// With an address, the name is Unit_<address>, plus a suffix _(n) counting from 1 past taken
// names, and the counter is left alone. With -1, the counter is raised and gives Unit(n). Taken
// names are skipped, so from 0 with Unit(1) and Unit(2) taken the result is Unit(3) and the
// counter ends at 3.
TEST(SystemTreeRules, NewUnitNames) {
  struct Case {
    const char* name;
    int address;
    std::set<std::string> taken;
    int counterBefore;
    std::string expected;
    int counterAfter;
  };
  const Case cases[] = {
      {"address_names_the_unit", 3, {}, 0, "Unit_3", 0},
      {"taken_name_gets_a_suffix", 3, {"Unit_3"}, 0, "Unit_3_(1)", 0},
      {"suffixes_count_on", 3, {"Unit_3", "Unit_3_(1)"}, 0, "Unit_3_(2)", 0},
      {"no_address_counts", -1, {}, 0, "Unit(1)", 1},
      {"counter_runs_on", -1, {}, 4, "Unit(5)", 5},
      {"counter_skips_taken_names", -1, {"Unit(1)", "Unit(2)"}, 0, "Unit(3)", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // NewUnitName changes the counter through its reference, so each case starts from its own copy
    // of counterBefore.
    std::int32_t counter = c.counterBefore;
    const std::string name = NewUnitName(
        c.address, [&](const std::string& text) { return c.taken.count(text) > 0; }, counter);
    EXPECT_EQ(name, c.expected);
    EXPECT_EQ(counter, c.counterAfter);
  }
}

// One row per item: visible on no node, the root, a unit and a connection without a session, and
// during a session (on a unit).
TEST(SystemTreeRules, ContextMenuVisibility) {
  struct Row {
    ContextItem item;
    const char* name;
    // The five flags are the expected visibility on no node, the root, a unit, a connection, and a
    // unit during a session, in that order.
    bool none, root, unit, connection, session;
  };
  const Row rows[] = {
      {ContextItem::AddUnit, "AddUnit", true, true, true, false, false},
      {ContextItem::Sort, "Sort", true, true, true, true, true},
      {ContextItem::EditUnitName, "EditUnitName", false, false, true, false, false},
      {ContextItem::Report, "Report", false, true, true, false, false},
      {ContextItem::CopyConfiguration, "Copy", false, false, true, false, false},
      {ContextItem::PasteConfiguration, "Paste", false, false, true, false, false},
      {ContextItem::AddConnection, "AddConnection", false, false, true, false, false},
      {ContextItem::EditConnection, "EditConnection", false, false, false, true, false},
      {ContextItem::RSSI, "RSSI", false, false, true, false, false},
      {ContextItem::BER, "BER", false, false, false, true, false},
      {ContextItem::RemoteConfig, "RemoteConfig", false, false, false, true, false},
      {ContextItem::Disconnect, "Disconnect", false, false, false, false, true},
      {ContextItem::Remove, "Delete", false, false, true, true, false},
      {ContextItem::ClearSerialNumber, "ClearSerial", false, false, true, false, false},
      {ContextItem::ExchangeSerialNumber, "ExchangeSerial", false, false, true, false, false},
  };
  // Every condition an item may depend on holds, so each row shows the node kinds alone.
  ContextMenuState state;
  // Every condition that can hide an item is made true here, so only the node kind and the session
  // flag decide what each row shows.
  state.connectionAssociated = true;
  state.unitHasSerial = true;
  state.unitCount = 2;
  state.clipboardHoldsConfiguration = true;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The lambda writes into the one shared state, so every call sets both node and session before
    // it asks.
    const auto visible = [&](TreeNodeKind node, bool session) {
      state.node = node;
      state.session = session;
      return ContextItemFor(row.item, state).visible;
    };
    EXPECT_EQ(visible(TreeNodeKind::None, false), row.none);
    EXPECT_EQ(visible(TreeNodeKind::Root, false), row.root);
    EXPECT_EQ(visible(TreeNodeKind::Unit, false), row.unit);
    EXPECT_EQ(visible(TreeNodeKind::Connection, false), row.connection);
    // The session column is checked on a unit node only.
    EXPECT_EQ(visible(TreeNodeKind::Unit, true), row.session);
  }
}

TEST(SystemTreeRules, ContextMenuConditions) {
  ContextMenuState unit;
  unit.node = TreeNodeKind::Unit;
  unit.unitCount = 1;
  // ContextItemState compares as {visible, enabled}: with nothing copied, paste stays in the menu
  // but cannot be chosen.
  EXPECT_EQ(ContextItemFor(ContextItem::PasteConfiguration, unit), (ContextItemState{true, false}))
      << "paste is shown but disabled with nothing copied";
  EXPECT_FALSE(ContextItemFor(ContextItem::ClearSerialNumber, unit).visible) << "no serial";
  // Exchanging serial numbers needs a second unit: hidden at unitCount 1, shown at 2.
  EXPECT_FALSE(ContextItemFor(ContextItem::ExchangeSerialNumber, unit).visible) << "one unit";
  unit.clipboardHoldsConfiguration = true;
  unit.unitHasSerial = true;
  unit.unitCount = 2;
  EXPECT_EQ(ContextItemFor(ContextItem::PasteConfiguration, unit), (ContextItemState{true, true}));
  EXPECT_TRUE(ContextItemFor(ContextItem::ClearSerialNumber, unit).visible);
  EXPECT_TRUE(ContextItemFor(ContextItem::ExchangeSerialNumber, unit).visible);

  ContextMenuState connection;
  connection.node = TreeNodeKind::Connection;
  // Remote configuration on a connection needs the connection to be tied to a unit.
  EXPECT_FALSE(ContextItemFor(ContextItem::RemoteConfig, connection).visible);
  connection.connectionAssociated = true;
  EXPECT_TRUE(ContextItemFor(ContextItem::RemoteConfig, connection).visible);
}

// new -> unsaved -> saved, with the settings page's own unsaved changes counted.
TEST(SystemTreeRules, ModifiedState) {
  // The bool passed to IsModified and IsSaved says whether the settings page holds unsaved changes
  // of its own.
  SystemModifiedState state;
  EXPECT_FALSE(state.IsModified(false));
  EXPECT_FALSE(state.IsSaved(false));
  EXPECT_TRUE(state.IsModified(true)) << "an unsaved address in a new system is work to save";
  state.SetModified();
  EXPECT_TRUE(state.IsModified(false));
  EXPECT_FALSE(state.IsSaved(false));
  // SetSaved leaves the modified flag set; only Clear resets it. A true page flag still makes
  // IsSaved false.
  state.SetSaved();
  EXPECT_TRUE(state.IsModified(false));
  EXPECT_TRUE(state.IsSaved(false));
  EXPECT_FALSE(state.IsSaved(true)) << "a settings change after the save";
  state.Clear();
  EXPECT_FALSE(state.IsModified(false));
}

}  // namespace
