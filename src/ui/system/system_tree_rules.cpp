/*
 * Works out the system tree's rules without any widget: the lowest free unit address, a new unit's
 * name, and whether each context menu item is visible and enabled. ContextItemFor looks up the
 * item's row in kItems by its enum value. It first checks the session, then the node kind, then
 * item-specific conditions from ContextMenuState.
 */
#include "ui/system/system_tree_rules.h"

#include <algorithm>
#include <array>

#include "model/program/unique_name.h"

namespace ui::systemtree {

// The vector is taken by value, so removing, sorting and de-duplicating leave the caller's list
// alone. For example, {3, 1, 2, 2, 0, 5} becomes {1, 2, 3, 5}; the walk stops at 5 because it is
// not 4, so the result is 4.
int NextFreeUnitAddress(std::vector<int> addresses) {
  std::erase_if(addresses, [](int address) { return address <= 0; });
  std::sort(addresses.begin(), addresses.end());
  addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
  int candidate = 1;
  for (int address : addresses) {
    if (address != candidate) break;
    ++candidate;
  }
  // Only when 1 through 127 are all present does the candidate reach 128, which gives -1.
  return candidate > kMaxUnitAddress ? -1 : candidate;
}

std::string NewUnitName(int address, const std::function<bool(const std::string&)>& taken,
                        std::int32_t& unitNameCounter) {
  // The counter is the caller's and only ever grows, even past names that turn out to be taken.
  // NewSystem resets it to 0, so "Unit(1)" is tried first again after New.
  if (address >= 1) return model::UniqueName("Unit_" + std::to_string(address), taken);
  std::string name;
  do {
    name = "Unit(" + std::to_string(++unitNameCounter) + ")";
  } while (taken(name));
  return name;
}

namespace {

// Which nodes show an item when no session runs: none, root, unit, connection.
struct ItemRow {
  bool duringSession;
  std::array<bool, 4> shownOn;
};

// The rows must follow ContextItem's order, one row per enumerator, because they are indexed by
// its value. The four shownOn columns are indexed by TreeNodeKind's values 0 to 3.
constexpr std::array<ItemRow, static_cast<std::size_t>(ContextItem::Count)> kItems = {{
    /* AddUnit */ {false, {true, true, true, false}},
    /* Sort */ {true, {true, true, true, true}},
    /* EditUnitName */ {false, {false, false, true, false}},
    /* Report */ {false, {false, true, true, false}},
    /* CopyConfiguration */ {false, {false, false, true, false}},
    /* PasteConfiguration */ {false, {false, false, true, false}},
    /* AddConnection */ {false, {false, false, true, false}},
    /* EditConnection */ {false, {false, false, false, true}},
    /* RSSI */ {false, {false, false, true, false}},
    /* BER */ {false, {false, false, false, true}},
    /* RemoteConfig */ {false, {false, false, false, true}},
    /* Disconnect */ {true, {false, false, false, false}},
    /* Remove */ {false, {false, false, true, true}},
    /* ClearSerialNumber */ {false, {false, false, true, false}},
    /* ExchangeSerialNumber */ {false, {false, false, true, false}},
}};

}  // namespace

ContextItemState ContextItemFor(ContextItem item, const ContextMenuState& state) {
  const ItemRow& row = kItems[static_cast<std::size_t>(item)];
  // During a session, the node and every other condition are ignored: only Sort and Disconnect
  // show, and always enabled.
  if (state.session) return {row.duringSession, true};
  if (!row.shownOn[static_cast<std::size_t>(state.node)]) return {false, true};
  switch (item) {
    // Paste stays visible on a unit node with an empty clipboard but is disabled. RemoteConfig,
    // ClearSerialNumber and ExchangeSerialNumber are hidden instead; for example, with a single
    // unit, Exchange does not show.
    case ContextItem::PasteConfiguration: return {true, state.clipboardHoldsConfiguration};
    case ContextItem::RemoteConfig: return {state.connectionAssociated, true};
    case ContextItem::ClearSerialNumber: return {state.unitHasSerial, true};
    case ContextItem::ExchangeSerialNumber: return {state.unitCount > 1, true};
    default: return {true, true};
  }
}

}  // namespace ui::systemtree
