#pragma once
// The rules of the system tree that need no window: the lowest free unit address and the name a
// new unit gets, the context menu's items for the node it opens on, and the system's modified
// state. Plain C++; the tree reads them, tests check them as tables.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ui::systemtree {

// Unit addresses new units take: 1 to 127.
inline constexpr int kMaxUnitAddress = 127;

// The lowest address in 1..127 that no unit has (addresses of 0 and below are not counted);
// -1 when every one is taken.
int NextFreeUnitAddress(std::vector<int> addresses);

// The name of a new unit: "Unit_" + address, then "Unit_" + address + "_(k)" for k = 1, 2, ...
// while a unit already carries the name; without an address (0 or below), "Unit(" + n + ")" with
// the running counter's next value, as often as needed. `taken` says whether a unit carries a name.
std::string NewUnitName(int address, const std::function<bool(const std::string&)>& taken,
                        std::int32_t& unitNameCounter);

// The kinds of node, told by depth: the root (the system settings), a unit, a connection of a unit.
enum class TreeNodeKind { None = 0, Root = 1, Unit = 2, Connection = 3 };

// The context menu's items, in menu order.
enum class ContextItem {
  AddUnit,
  Sort,
  EditUnitName,
  Report,
  CopyConfiguration,
  PasteConfiguration,
  AddConnection,
  EditConnection,
  RSSI,
  BER,
  RemoteConfig,
  Disconnect,
  Remove,
  ClearSerialNumber,
  ExchangeSerialNumber,
  Count
};

// What the menu's items depend on.
struct ContextMenuState {
  TreeNodeKind node = TreeNodeKind::None;
  bool session = false;                // an over-radio session runs
  bool connectionAssociated = false;   // a connection node with an associated unit
  bool unitHasSerial = false;          // a unit node whose configuration has a serial number
  int unitCount = 0;
  bool clipboardHoldsConfiguration = false;
};

struct ContextItemState {
  bool visible = false;
  bool enabled = true;
  bool operator==(const ContextItemState&) const = default;
};

ContextItemState ContextItemFor(ContextItem item, const ContextMenuState& state);

// The system's modified state: new (false, false) at the start and after New, unsaved (true,
// false) after any edit, saved (true, true) after a load or a save. The settings page's own
// unsaved changes count too.
struct SystemModifiedState {
  bool modified = false;
  bool saved = false;

  void Clear() { *this = {}; }
  void SetModified() { *this = {true, false}; }
  void SetSaved() { *this = {true, true}; }

  bool IsModified(bool settingsUnsaved) const { return modified || settingsUnsaved; }
  bool IsSaved(bool settingsUnsaved) const { return saved && !settingsUnsaved; }
};

}  // namespace ui::systemtree
