// A unit's configuration as one line of items in the unit's own grammar, as unit and system files
// keep it, and the loading of such a line back into a unit.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "model/engine/result_words.h"
#include "model/engine/write_item_table.h"
#include "model/text/text_builder.h"
#include "model/text/text_fields.h"
#include "model/unit/unit_model.h"

namespace model {
namespace {

// Neither a blank nor a control character.
bool IsPrintable(char c) { return !TextFields::IsControlOrBlank(c); }
constexpr int kLastTextRegister = 30;  // S31 to S36 are status registers
// Room for the text of a unit with a few routing entries; a longer text grows.
constexpr std::size_t kTextReserve = 1024;

constexpr std::array<char, 4> kTxFrequencyKey = {' ', 'F', 'T', '='};
constexpr std::array<char, 4> kRxFrequencyKey = {' ', 'F', 'R', '='};
// The texts of the band width codes; other codes have no item.
constexpr std::array<std::string_view, 2> kBandwidthItems = {" \\N0", " \\N1"};

std::string_view CodeItem(const std::array<std::string_view, 2>& items, int code) {
  return code >= 0 && code < static_cast<int>(items.size()) ? items[code] : std::string_view();
}

// "(450-470)" at out, in 2 * kLongestMHzText + 3 characters at most. A range shorter than the
// grammar's shortest would not be read as a range, and the text would not load again; its
// minimum, then whole and of a few digits, is written with a fraction: "(3.0-52)".
char* WriteRange(char* out, double min, double max) {
  char* const start = out;
  out = TextBuilder::WriteChar(out, '(');
  char* const minEnd = WriteMHz(out, min);
  out = WriteMHz(TextBuilder::WriteChar(minEnd, '-'), max);
  out = TextBuilder::WriteChar(out, ')');
  const auto length = static_cast<std::size_t>(out - start);
  if (length >= TK762Runit::kShortestRangeToken || std::find(start, minEnd, '.') != minEnd)
    return out;
  out = TextBuilder::WriteChar(TextBuilder::WriteChar(minEnd, '.'), '0');
  out = WriteMHz(TextBuilder::WriteChar(out, '-'), max);
  return TextBuilder::WriteChar(out, ')');
}

// " FT=460.5 (450-470)", written at once in the room of its longest text.
void AppendFrequencyItem(TextBuilder& text, const std::array<char, 4>& key, double mhz, double min,
                         double max) {
  text.AppendRun(key.size() + 3 * kLongestMHzText + 3, [&](char* out) {
    out = TextBuilder::WriteShort(out, key, key.size());
    out = WriteMHz(out, mhz);
    out = TextBuilder::WriteChar(out, ' ');
    return WriteRange(out, min, max);
  });
}

void AppendRadio(TextBuilder& text, const TRadioSettings& radio) {
  text.Append(ChannelStepItem(radio.ChannelStep));
  AppendFrequencyItem(text, kTxFrequencyKey, radio.TxFrequency, radio.TxMin, radio.TxMax);
  AppendFrequencyItem(text, kRxFrequencyKey, radio.RxFrequency, radio.RxMin, radio.RxMax);
  text.Append(" \\P");
  text.AppendDecimal(radio.PowerIndex);
  text.Append(CodeItem(kBandwidthItems, radio.Bandwidth));
}

// Every item of a group, whatever the firmware and the channel, written at once in the room of
// the items' longest texts. The table keeps a group's items together and the groups in the
// order the text lists them, so the text walks it once: the group starts at first, and the
// first item of a later group is returned.
const WriteItemInfo* AppendGroup(TextBuilder& text, WriteGroup group, const WriteSettings& settings,
                                 const WriteItemInfo* first) {
  const WriteItemInfo* const tableEnd = kWriteItems.data() + kWriteItems.size();
  const WriteItemInfo* const groupEnd = std::find_if(
      first, tableEnd, [group](const WriteItemInfo& item) { return item.group != group; });
  text.AppendRun(kLongestWriteItem * static_cast<std::size_t>(groupEnd - first), [&](char* out) {
    for (const WriteItemInfo* item = first; item != groupEnd; ++item)
      out = WriteItem(out, *item, settings);
    return out;
  });
  return groupEnd;
}

}  // namespace

// The text is built item by item into one buffer, as a system file asks it of every unit.
// Groups follow one another after a blank, and each item of a group starts with its own blank.
std::string TK762Runit::ConfigurationText() const {
  const WriteSettings edited = WriteSettings::Of(Edited);
  TextBuilder text(kTextReserve);
  const WriteItemInfo* next = AppendGroup(text, WriteGroup::Main, edited, kWriteItems.data());
  text.Append(' ');
  AppendStoredNumberItems(text);
  text.Append(' ');
  AppendRadio(text, Read.Radio);
  for (const WriteGroup group : {WriteGroup::RS232, WriteGroup::RS485, WriteGroup::ResultCodes}) {
    text.Append(' ');
    next = AppendGroup(text, group, edited, next);
  }
  text.Append(' ');
  AppendSRegisterItemsAll(text, 0, kLastTextRegister);
  text.Append(' ');
  AppendRoutingItems(text);
  return text.Take();
}

// A text from a file is not trusted: it is parsed into a copy of the read block, which replaces
// the read block only when every item was understood and its value taken as it stood. A text
// that fails leaves the unit as it was, not filled up to the item that failed.
bool TK762Runit::LoadConfigurationText(std::string_view text) {
  LastUnknownToken.clear();
  LastBadValueToken.clear();
  std::string_view rest = TextFields::TrimControls(text);
  if (IsResultLine(rest, "", kErrorResult)) return false;
  // The reply's lists of odd tokens describe the last reply, not a file.
  const std::string unknown = UnknownTokenText;
  const std::string clamped = ClampedTokenText;
  const std::uint8_t unreadRanges = UnreadRanges;
  TReadBlock loaded = Read;
  // The text lists only the entries in use: entries left from before would be kept otherwise.
  loaded.Configuration.RoutingPaths.Clear();
  RangeExpected = 0;
  bool ok = true;
  // Most items are plain numbers, read in place in one look at their characters; the others go
  // through the whole grammar.
  const char* item = rest.data();
  const char* const end = item + rest.size();
  while (ok && item != end) {
    item = ParsePlainItems(item, end, loaded);
    if (item == end) break;
    const char* itemEnd = std::find_if(item, end, TextFields::IsTokenDelimiter);
    const ReplyItemResult result = ParseReplyItem(std::string_view(item, itemEnd - item), loaded);
    ok = result == ReplyItemResult::Parsed || result == ReplyItemResult::Skipped;
    // Blanks and control characters between items are passed over, as trimming does.
    item = std::find_if(itemEnd, end, IsPrintable);
  }
  RangeExpected = 0;
  UnknownTokenText = unknown;
  ClampedTokenText = clamped;
  UnreadRanges = unreadRanges;
  if (ok) Read = std::move(loaded);
  return ok;
}

}  // namespace model
