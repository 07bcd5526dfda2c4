// The lines of a write: the edited settings as items in their groups and order, packed into
// command lines, and the last group with the settings the link itself depends on.
#include <string>
#include <string_view>
#include <vector>

#include "model/engine/write_item_table.h"
#include "model/text/text_fields.h"
#include "model/unit/unit_model.h"

namespace model {
namespace {

// A line stays below this length unless a single item is longer.
constexpr std::size_t kLineLimit = 81;
// The room a whole write keeps free on each line, and the room a changes-only write keeps.
constexpr std::size_t kWriteReserve = 3;
constexpr std::size_t kChangesReserve = 1;

constexpr std::string_view kRoutingClearItem = " &P= ";
constexpr std::string_view kStoreItem = " &W";
constexpr std::string_view kQuietOnItem = " Q1";
constexpr int kDefaultAddressHigh = kDefaultSystemAddressRegister;
constexpr int kDefaultAddressLow = kDefaultSystemAddressRegister + 1;
constexpr int kLineFeedRegister = 4;
constexpr int kCarriageReturnRegister = 3;

bool IsRadio(const TK762Runit& unit) {
  return unit.ConnectionChannel == TConnectionChannel::OverRadio;
}

bool IsSerialChannel(const TK762Runit& unit) {
  return unit.ConnectionChannel == TConnectionChannel::RS232 ||
         unit.ConnectionChannel == TConnectionChannel::RS485;
}

// Packs items into command lines: after "AT" the first item, then each next item after a blank
// while the line stays short enough, else on a new line "AT" + item. An item is never split.
class LinePacker {
 public:
  LinePacker(std::vector<std::string>& lines, std::size_t reserve)
      : lines_(lines), reserve_(reserve) {}

  void add(std::string_view item) {
    item = TextFields::TrimControls(item);
    if (item.empty()) return;
    if (!lines_.empty() && lines_.back().size() + item.size() + reserve_ < kLineLimit) {
      lines_.back() += ' ';
      lines_.back() += item;
      return;
    }
    lines_.push_back("AT" + std::string(item));
  }

 private:
  std::vector<std::string>& lines_;
  std::size_t reserve_;
};

// One kind of write: every item, or only the items whose edited value differs from the read one.
struct WriteKind {
  bool changesOnly;
  std::size_t reserve;
  TK762Runit::ItemText registerItem;
  TK762Runit::ItemText storedNumberItem;
};

constexpr WriteKind kWholeWrite{false, kWriteReserve, &TK762Runit::SRegisterItem,
                                &TK762Runit::StoredNumberItem};
constexpr WriteKind kChangesWrite{true, kChangesReserve, &TK762Runit::ChangedSRegisterItem,
                                  &TK762Runit::ChangedStoredNumberItem};

bool ItemGoesOut(const TK762Runit& unit, const WriteItemInfo& item) {
  switch (item.condition) {
    case WriteCondition::Always:
      return true;
    case WriteCondition::Firmware3:
      // The firmware identified for this write decides, whether or not the unit was ever read.
      return unit.LinkIdentity.FirmwareVersion >= kFirmware3Version;
    case WriteCondition::LinkSetting:
      return !IsRadio(unit);
  }
  return false;
}

// The items of a group that this kind of write sends, joined.
std::string GroupText(const TK762Runit& unit, WriteGroup group, const WriteKind& kind) {
  const WriteSettings edited = WriteSettings::Of(unit.Edited);
  const WriteSettings read = WriteSettings::Of(unit.Read);
  std::string text;
  for (const WriteItemInfo& item : kWriteItems) {
    if (item.group != group || !ItemGoesOut(unit, item)) continue;
    if (kind.changesOnly && !WriteItemDiffers(item, edited, read)) continue;
    text += WriteItemText(item, edited);
  }
  return text;
}

// S0 to S36 one item each; the default system address only when one of its bytes is set.
void AddRegisters(const TK762Runit& unit, LinePacker& lines, const WriteKind& kind) {
  const auto& s = unit.Edited.Configuration.SRegisters;
  const bool defaultAddressSet = s[kDefaultAddressHigh] != 0 || s[kDefaultAddressLow] != 0;
  for (int i = 0; i < kSRegisterCount; ++i) {
    const bool defaultAddress = i == kDefaultAddressHigh || i == kDefaultAddressLow;
    if (!defaultAddress || defaultAddressSet) lines.add((unit.*kind.registerItem)(i));
  }
}

// A routing entry that changed in any part (its protocol addresses, its hops, or its place when
// entries swapped priority); one no longer used is cleared in the unit by its prefix alone, since
// the unit would otherwise keep routing along it.
std::string ChangedRoutingEntryItem(const TK762Runit& unit, int i) {
  const TRoutingPathsObj& edited = unit.Edited.Configuration.RoutingPaths;
  if (edited.ComparePath(i, unit.Read.Configuration.RoutingPaths, i) == 0) return {};
  return edited.IsUsed(i) ? unit.RoutingItem(i) : " &P" + std::to_string(i) + "=";
}

void AddRouting(const TK762Runit& unit, LinePacker& lines, const WriteKind& kind) {
  if (!kind.changesOnly) lines.add(kRoutingClearItem);
  for (int i = 0; i < TRoutingPathsObj::kCount; ++i)
    lines.add(kind.changesOnly ? ChangedRoutingEntryItem(unit, i) : unit.RoutingItem(i));
}

// The settings that the link to the unit depends on, whatever the kind of write, and "&W":
// over the radio the system address, unit address, radio rate, remote access and encryption;
// on the serial ports the line-feed and carriage-return characters. A unit that stores Quiet
// Response on may send results only because the program switched them on for the session: it
// gets Quiet Response back before "&W" when a changes-only write would not send it, so that the
// write stores what the page shows.
std::string LastGroupText(const TK762Runit& unit, const WriteKind& kind) {
  std::string group;
  if (IsRadio(unit)) {
    group = unit.SRegisterItemAll(kSystemAddressRegister) +
            unit.SRegisterItemAll(kSystemAddressRegister + 1);
    const WriteSettings edited = WriteSettings::Of(unit.Edited);
    for (const WriteItemInfo& item : kWriteItems) {
      if (item.condition == WriteCondition::LinkSetting) group += WriteItemText(item, edited);
    }
  } else if (IsSerialChannel(unit)) {
    group =
        unit.SRegisterItemAll(kLineFeedRegister) + unit.SRegisterItemAll(kCarriageReturnRegister);
  }
  if (kind.changesOnly && unit.QuietResponseToRestore()) group += kQuietOnItem;
  group += kStoreItem;
  return "AT" + std::string(TextFields::TrimControls(group));
}

void BuildCommands(TK762Runit& unit, const WriteKind& kind) {
  unit.WriteLines = {"AT" + GroupText(unit, WriteGroup::Main, kind)};
  LinePacker lines(unit.WriteLines, kind.reserve);
  lines.add(unit.JoinItems(0, TStoredNumbersObj::kCount - 1, kind.storedNumberItem));
  for (const WriteGroup group : {WriteGroup::RS232, WriteGroup::RS485, WriteGroup::ResultCodes})
    lines.add(GroupText(unit, group, kind));
  AddRegisters(unit, lines, kind);
  AddRouting(unit, lines, kind);
  unit.LastWriteGroup = LastGroupText(unit, kind);
}

}  // namespace

void TK762Runit::BuildWriteCommands() { BuildCommands(*this, kWholeWrite); }

void TK762Runit::BuildChangeCommands() { BuildCommands(*this, kChangesWrite); }

}  // namespace model
