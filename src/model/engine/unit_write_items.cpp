// The item texts a write is built from, and the summaries of the changes that affect the link.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "model/text/text_builder.h"
#include "model/text/text_tokens.h"
#include "model/unit/unit_model.h"

namespace model {
namespace {

// Builds the text items a write sends (S-registers, stored numbers, routing entries) and the
// summaries of link-affecting changes that the user confirms before writing. Indexed prefixes such
// as " S7=" are built once at compile time. The bulk appenders ask the TextBuilder for room sized
// to the longest possible text and fill it in one run. The "Changed" variants compare Edited with
// Read and give an empty item when nothing differs. The Confirm methods run the Quiet Response
// check first and then show the summary through the host.
constexpr int kSummaryLabelWidth = 20;
constexpr int kSummaryValueWidth = 3;

// Registers whose change a line's own settings depend on.
constexpr int kLineFeedRegister = 4;
constexpr int kCarriageReturnRegister = 3;

// The label is padded to 20 columns and the value to 3, so every line lines up, e.g. value "1"
// becomes "  1" after "New Value: ".
std::string SummaryLine(std::string_view label, const std::string& value) {
  return PadRight(label, ' ', kSummaryLabelWidth) +
         ":     New Value: " + PadLeft(value, ' ', kSummaryValueWidth) + "\r\n";
}

std::string DetailedLine(std::string_view label, const std::string& current,
                         const std::string& value) {
  return PadRight(label, ' ', kSummaryLabelWidth) +
         ":   CurrentValue: " + PadLeft(current, ' ', kSummaryValueWidth) +
         ",   New Value: " + PadLeft(value, ' ', kSummaryValueWidth) + "\r\n";
}

std::string RemoteAccessLine() {
  return PadRight("Remote Access", ' ', kSummaryLabelWidth) +
         ":   Remote Access will be disabled\r\n";
}

bool IsSerialChannel(TConnectionChannel channel) {
  return channel == TConnectionChannel::RS232 || channel == TConnectionChannel::RS485;
}

// One link setting of a summary: its label, the edited value, the value in force on the link
// and the value last read from the unit.
struct LinkSetting {
  std::string_view label;
  int edited;
  int onLink;
  int read;
};

// " S<n>=", " &P<n>=": the start of an indexed item, for every index. A system file writes some
// forty of them for every unit it saves, each copied whole instead of written piece by piece.
struct IndexedPrefix {
  std::array<char, 8> text{};
  std::size_t size = 0;
};

// Each prefix is a blank, the key, one or two index digits and "=". For key "S", i = 7 gives "
// S7=" (size 4); for key "&P", i = 12 gives " &P12=" (size 6). The longest, six characters, fits
// the eight-char array, and the static_assert keeps indexes to two digits.
template <int Count>
constexpr std::array<IndexedPrefix, Count> MakeIndexedPrefixes(std::string_view key) {
  static_assert(Count <= 100, "an index has two digits at most");
  std::array<IndexedPrefix, Count> prefixes{};
  for (int i = 0; i < Count; ++i) {
    IndexedPrefix& prefix = prefixes[i];
    prefix.text[prefix.size++] = ' ';
    for (const char c : key) prefix.text[prefix.size++] = c;
    if (i >= 10) prefix.text[prefix.size++] = static_cast<char>('0' + i / 10);
    prefix.text[prefix.size++] = static_cast<char>('0' + i % 10);
    prefix.text[prefix.size++] = '=';
  }
  return prefixes;
}

constexpr auto kRegisterPrefixes = MakeIndexedPrefixes<kSRegisterCount>("S");
// Five prefix characters plus three digits: the room for one register item, assuming register
// values stay within 0..255.
constexpr std::size_t kLongestRegisterItem = 8;  // " S36=255"
constexpr auto kRoutingPrefixes = MakeIndexedPrefixes<TRoutingPathsObj::kCount>("&P");
constexpr auto kStoredNumberPrefixes = MakeIndexedPrefixes<TStoredNumbersObj::kCount>("&Z");

// The item of entry i, which is in use, written at once in the room of the longest: a system
// file writes every entry in use of every unit it saves.
void AppendUsedRoutingItem(TextBuilder& text, const TRoutingPathsObj& table, int i) {
  const IndexedPrefix& prefix = kRoutingPrefixes[i];
  text.AppendRun(prefix.text.size() + TRoutingPathsObj::kLongestEntryText, [&](char* out) {
    out = TextBuilder::WriteShort(out, prefix.text, prefix.size);
    return TRoutingPathsObj::WriteEntryText(out, table.Entry(i));
  });
}

}  // namespace

// A register marked neverWritten is never sent. An index outside 0..kSRegisterCount-1 is not a
// status register.
bool TK762Runit::IsStatusRegister(int i) {
  return i >= 0 && i < kSRegisterCount && kSRegisters[i].neverWritten;
}

// These registers carry the link's own settings: on a serial port the CR and LF characters (3 and
// 4), over the radio the system address pair. On any other channel none is a link register.
bool TK762Runit::IsLinkRegister(int i) const {
  if (IsSerialChannel(ConnectionChannel)) {
    return i == kCarriageReturnRegister || i == kLineFeedRegister;
  }
  return ConnectionChannel == TConnectionChannel::OverRadio &&
         (i == kSystemAddressRegister || i == kSystemAddressRegister + 1);
}

std::string TK762Runit::SRegisterItemAll(int i) const {
  TextBuilder text;
  AppendSRegisterItemsAll(text, i, i);
  return text.Take();
}

// A system file writes some thirty registers of every unit it saves, in one run here.
void TK762Runit::AppendSRegisterItemsAll(TextBuilder& text, int from, int to) const {
  // The range is clamped to the register table; an empty range appends nothing. For from = 0, to =
  // 36 the run asks for 8 × 37 = 296 characters, and the lambda returns where it stopped writing.
  from = std::max(from, 0);
  to = std::min(to, kSRegisterCount - 1);
  if (from > to) return;
  text.AppendRun(kLongestRegisterItem * static_cast<std::size_t>(to - from + 1), [&](char* out) {
    for (int i = from; i <= to; ++i) {
      if (IsStatusRegister(i)) continue;
      const IndexedPrefix& prefix = kRegisterPrefixes[i];
      out = TextBuilder::WriteShort(out, prefix.text, prefix.size);
      out = TextBuilder::WriteDecimal(out, Edited.Configuration.SRegisters[i]);
    }
    return out;
  });
}

// Link registers give no item here, because LastGroupText sends them through SRegisterItemAll in
// the final group with "&W".
std::string TK762Runit::SRegisterItem(int i) const {
  return IsLinkRegister(i) ? std::string() : SRegisterItemAll(i);
}

std::string TK762Runit::StoredNumberItem(int i) const {
  TextBuilder text;
  AppendStoredNumberItem(text, i);
  return text.Take();
}

void TK762Runit::AppendStoredNumberItem(TextBuilder& text, int i) const {
  text.Append(" &Z");
  text.AppendDecimal(i);
  text.Append('=');
  Edited.Configuration.StoredNumbers.AppendEntryText(text, i);
}

// Written at once in the room of the longest, as a system file writes them for every unit.
void TK762Runit::AppendStoredNumberItems(TextBuilder& text) const {
  const TStoredNumbersObj& numbers = Edited.Configuration.StoredNumbers;
  // The room of the longest stored-number item: the full prefix array size plus the longest path
  // text, reserved for all kCount entries at once.
  constexpr std::size_t kLongestItem =
      kStoredNumberPrefixes[0].text.size() + RoutingPaths::kLongestPathText;
  text.AppendRun(TStoredNumbersObj::kCount * kLongestItem, [&](char* out) {
    for (int i = 0; i < TStoredNumbersObj::kCount; ++i) {
      const IndexedPrefix& prefix = kStoredNumberPrefixes[i];
      out = TextBuilder::WriteShort(out, prefix.text, prefix.size);
      out = RoutingPaths::WritePathText(out, numbers.Entry(i));
    }
    return out;
  });
}

std::string TK762Runit::RoutingItem(int i) const {
  TextBuilder text;
  AppendRoutingItem(text, i);
  return text.Take();
}

// An unused entry appends nothing, so joining every index yields only entries in use.
void TK762Runit::AppendRoutingItem(TextBuilder& text, int i) const {
  const TRoutingPathsObj& table = Edited.Configuration.RoutingPaths;
  if (table.IsUsed(i)) AppendUsedRoutingItem(text, table, i);
}

// Most of the hundred entries are unused, and are passed over without a look at each.
void TK762Runit::AppendRoutingItems(TextBuilder& text) const {
  const TRoutingPathsObj& table = Edited.Configuration.RoutingPaths;
  // NextUsed jumps to the next used index; the loop ends once it returns an index at or past
  // kCount.
  for (int i = table.NextUsed(0); i < TRoutingPathsObj::kCount; i = table.NextUsed(i + 1))
    AppendUsedRoutingItem(text, table, i);
}

// Out-of-range or unchanged registers give an empty item. A changed link register also gives none,
// via SRegisterItem.
std::string TK762Runit::ChangedSRegisterItem(int i) const {
  if (i < 0 || i >= kSRegisterCount) return {};
  if (Edited.Configuration.SRegisters[i] == Read.Configuration.SRegisters[i]) return {};
  return SRegisterItem(i);
}

std::string TK762Runit::ChangedStoredNumberItem(int i) const {
  const auto& edited = Edited.Configuration.StoredNumbers;
  if (edited.CompareEntry(i, Read.Configuration.StoredNumbers, i) == 0) return {};
  return StoredNumberItem(i);
}

std::string TK762Runit::ChangedRoutingItem(int i) const {
  const auto& edited = Edited.Configuration.RoutingPaths;
  if (edited.ComparePath(i, Read.Configuration.RoutingPaths, i) == 0) return {};
  return RoutingItem(i);
}

// The range is inclusive; the member pointer picks the item kind, and empty items add nothing to
// the joined text.
std::string TK762Runit::JoinItems(int from, int to, ItemText item) const {
  std::string text;
  for (int i = from; i <= to; ++i) text += (this->*item)(i);
  return text;
}

std::string TK762Runit::ChangeSummary() const {
  const auto& s = Edited.Configuration.SRegisters;
  const TUnitConfiguration& edited = Edited.Configuration;
  std::string text;
  if (ConnectionChannel == TConnectionChannel::OverRadio) {
    // The rate table depends on the bandwidth last read from the unit, which is why both the
    // edited and the read rate are converted with the same flag.
    const bool narrow = Read.Radio.Bandwidth >= 1;
    const LinkSetting settings[] = {
        {"System Addr High", s[kSystemAddressRegister], LinkSettings.SystemAddressHigh, 0},
        {"System Addr Low", s[kSystemAddressRegister + 1], LinkSettings.SystemAddressLow, 0},
        {"Unit Address", edited.UnitAddress, LinkUnitAddress, 0},
    };
    // Radio settings are compared with the values in force on the link, not with the values read,
    // since those are what the current connection uses. The read column stays 0 here and is not
    // shown.
    for (const LinkSetting& setting : settings) {
      if (setting.edited != setting.onLink)
        text += SummaryLine(setting.label, std::to_string(setting.edited));
    }
    if (edited.RadioBaud != LinkSettings.RadioBaud)
      text +=
          SummaryLine("Radio Baudrate", std::to_string(GetRadioBaudRate(narrow, edited.RadioBaud)));
    // In this brief summary, a disabled Remote Access is always listed, even when it was already
    // off.
    if (edited.RemoteAccess == 0) text += RemoteAccessLine();
    if (edited.Encryption != LinkSettings.Encryption)
      text += SummaryLine("Encryption", std::to_string(edited.Encryption));
  } else if (IsSerialChannel(ConnectionChannel)) {
    // On a serial port both characters are always listed, changed or not.
    text += SummaryLine("Line Feed Char", std::to_string(s[kLineFeedRegister]));
    text += SummaryLine("Chariage Return Char", std::to_string(s[kCarriageReturnRegister]));
  }
  return text;
}

std::string TK762Runit::ChangeSummaryDetailed() const {
  const auto& s = Edited.Configuration.SRegisters;
  const auto& r = Read.Configuration.SRegisters;
  const TUnitConfiguration& edited = Edited.Configuration;
  const TUnitConfiguration& read = Read.Configuration;
  std::string text;
  if (ConnectionChannel == TConnectionChannel::OverRadio) {
    const bool narrow = Read.Radio.Bandwidth >= 1;
    const LinkSetting settings[] = {
        {"System Addr High", s[kSystemAddressRegister], LinkSettings.SystemAddressHigh,
         r[kSystemAddressRegister]},
        {"System Addr Low", s[kSystemAddressRegister + 1], LinkSettings.SystemAddressLow,
         r[kSystemAddressRegister + 1]},
        {"Unit Address", edited.UnitAddress, LinkUnitAddress, read.UnitAddress},
    };
    for (const LinkSetting& setting : settings) {
      if (setting.edited != setting.onLink)
        text += DetailedLine(setting.label, std::to_string(setting.read),
                             std::to_string(setting.edited));
    }
    if (edited.RadioBaud != LinkSettings.RadioBaud)
      text +=
          DetailedLine("Radio Board Rate", std::to_string(GetRadioBaudRate(narrow, read.RadioBaud)),
                       std::to_string(GetRadioBaudRate(narrow, edited.RadioBaud)));
    // Unlike the brief summary, this one lists Remote Access only when it goes from on to off.
    if (edited.RemoteAccess == 0 && read.RemoteAccess != 0) text += RemoteAccessLine();
    if (edited.Encryption != LinkSettings.Encryption)
      text += DetailedLine("Encryption", std::to_string(read.Encryption),
                           std::to_string(edited.Encryption));
  } else if (IsSerialChannel(ConnectionChannel)) {
    const LinkSetting settings[] = {
        {"Line Feed Char", s[kLineFeedRegister], 0, r[kLineFeedRegister]},
        {"Chariage Return Char", s[kCarriageReturnRegister], 0, r[kCarriageReturnRegister]},
    };
    for (const LinkSetting& setting : settings) {
      // onLink is 0 and unused here; serial characters are compared with the values read from the
      // unit.
      if (setting.edited != setting.read)
        text += DetailedLine(setting.label, std::to_string(setting.read),
                             std::to_string(setting.edited));
    }
  }
  return text;
}

namespace {

// An empty summary needs no confirmation: it succeeds with accepted left false, so a write with no
// link change does not count as accepted.
bool ConfirmSummary(UnitHost& host, const std::string& summary, bool& accepted) {
  accepted = false;
  if (summary.empty()) return true;
  accepted = host.confirmLinkChanges(kLinkChangeWarningKind, summary);
  return accepted;
}

}  // namespace

bool TK762Runit::ConfirmLinkChanges() {
  LinkChangesAccepted = false;
  // The flag is cleared first so that an acceptance from an earlier write cannot carry over.
  // Because of the &&, a declined Quiet Response check skips the summary.
  return ConfirmQuietResponse(false) && ConfirmSummary(Host, ChangeSummary(), LinkChangesAccepted);
}

bool TK762Runit::ConfirmLinkChangesDetailed() {
  LinkChangesAccepted = false;
  return ConfirmQuietResponse(true) &&
         ConfirmSummary(Host, ChangeSummaryDetailed(), LinkChangesAccepted);
}

}  // namespace model
