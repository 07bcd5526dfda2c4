// The plainest items of a configuration text read in place, character by character, as the
// reply grammar (reply_parser.cpp) would read them token by token: the hundred items of each unit
// of a system file are read without a string made for any of them.
#include <cstdint>
#include <utility>

#include "model/engine/reply_item_rules.h"
#include "model/routing/routing_paths.h"
#include "model/text/text_fields.h"
#include "model/unit/unit_model.h"

namespace model {

using namespace reply_items;

namespace {

// The plain readers below take for end either the text's end or TextFields::TextGoesOn, for
// tokens that a delimiter is known to end first; then no look at a character tests for the end.

// The digits ended the token.
template <typename End>
bool EndsToken(const char* p, End end) {
  return p == end || TextFields::IsTokenDelimiter(*p);
}

template <typename End>
const char* FindTokenEnd(const char* p, End end) {
  while (p != end && !TextFields::IsTokenDelimiter(*p)) ++p;
  return p;
}

// A flag token from p: 1 when its value starts with the flag character, as ParseByRule reads it;
// the end of the token. A token of the key's letter alone, which the grammar skips, is left to
// the grammar: null.
template <typename End>
const char* ParsePlainFlag(const ReplyItemRule& rule, const char* p, End end, TReadBlock& block) {
  const char* const value = p + rule.key.size();
  const char* const tokenEnd = FindTokenEnd(value, end);
  if (tokenEnd - p <= 1) return nullptr;
  rule.Store(block, value != tokenEnd && *value == rule.flag ? 1 : 0);
  return tokenEnd;
}

// The text of a stored number or routing entry at p when it is of plain digits to the token's
// end, stored as StoreIndexed stores it: the end of the token, or null with nothing stored.
template <typename End>
const char* ParsePlainIndexed(const ReplyItemRule& rule, int index, const char* p, End end,
                              TUnitConfiguration& configuration) {
  if (rule.kind == ValueKind::StoredNumber) {
    TRoutingPath path;
    p = RoutingPaths::ReadPlainPath(p, end, path);
    if (p == nullptr || !EndsToken(p, end)) return nullptr;
    configuration.StoredNumbers.SetEntry(index, path);  // an index outside the table is ignored
    return p;
  }
  TRoutingTableEntry entry;
  p = TRoutingPathsObj::ReadPlainEntry(p, end, entry);
  if (p == nullptr || !EndsToken(p, end)) return nullptr;
  configuration.RoutingPaths.SetEntry(index, entry);  // as is an index outside this table
  return p;
}

// "FT=<MHz>" or "FR=<MHz>" with a short decimal (ReadShortDecimal), as ParseFrequency reads it:
// the end of the token, and the range that may follow expected for it; null with nothing stored.
template <typename End>
const char* ParsePlainFrequency(const char* p, End end, TRadioSettings& radio,
                                std::uint8_t& rangeExpected) {
  if (p + 1 == end || (p[1] != 'T' && p[1] != 'R') || p + 2 == end || p[2] != '=')
    return nullptr;
  const int which = p[1] == 'T' ? 1 : 2;
  double mhz = 0;
  p = TextFields::ReadShortDecimal(p + 3, end, mhz);
  if (p == nullptr || !EndsToken(p, end)) return nullptr;
  (which == 1 ? radio.TxFrequency : radio.RxFrequency) = mhz;
  rangeExpected = static_cast<std::uint8_t>(which);
  return p;
}

// "(<min>-<max>)" with short decimals after a frequency, as ParseRange reads it; null with
// nothing stored for any other token, whose message, if any, is the grammar's to give.
template <typename End>
const char* ParsePlainRange(const char* p, End end, TRadioSettings& radio,
                            std::uint8_t& rangeExpected) {
  const char* const first = p;
  double min = 0;
  double max = 0;
  p = TextFields::ReadShortDecimal(p + 1, end, min);
  if (p == nullptr || p == end || *p != '-') return nullptr;
  p = TextFields::ReadShortDecimal(p + 1, end, max);
  if (p == nullptr || p == end || *p != ')' || !EndsToken(++p, end) ||
      static_cast<std::size_t>(p - first) < TK762Runit::kShortestRangeToken)
    return nullptr;
  (rangeExpected == 1 ? radio.TxMin : radio.RxMin) = min;
  (rangeExpected == 1 ? radio.TxMax : radio.RxMax) = max;
  rangeExpected = 0;
  return p;
}

// "S<n>=<v>" or "S<n>:<v>" with a plain register number and value.
template <typename End>
const char* ParsePlainRegister(const char* p, End end, TUnitConfiguration& configuration) {
  std::int32_t index = 0;
  std::int32_t value = 0;
  p = TextFields::ReadShortDigits(p + 1, end, index);
  if (p == nullptr || p == end || !IsRegisterSeparator(*p) || index >= kSRegisterCount)
    return nullptr;
  p = TextFields::ReadShortDigits(p + 1, end, value);
  if (p == nullptr || !EndsToken(p, end) || !std::in_range<std::uint8_t>(value)) return nullptr;
  configuration.SRegisters[index] = static_cast<std::uint8_t>(value);
  return p;
}

// A plain item of the rule's key at p: a number, a flag, a stored number or a routing entry.
template <typename End>
const char* ParsePlainSetting(const ReplyItemRule& rule, const char* p, End end,
                              TReadBlock& block) {
  if (rule.kind == ValueKind::Flag) return ParsePlainFlag(rule, p, end, block);
  if (rule.kind == ValueKind::StoredNumber || rule.kind == ValueKind::RoutingEntry) {
    // "<n>=" with a plain index; a text that is not of plain digits is the table's own to read.
    std::int32_t index = 0;
    p = TextFields::ReadShortDigits(p + rule.key.size(), end, index);
    if (p == nullptr || p == end || *p != '=') return nullptr;
    if (const char* itemEnd = ParsePlainIndexed(rule, index, ++p, end, block.Configuration))
      return itemEnd;
    // An address beyond what it holds is the grammar's to list.
    const char* const textEnd = FindTokenEnd(p, end);
    const std::string_view text(p, static_cast<std::size_t>(textEnd - p));
    if (StoreIndexed(rule, index, text, block.Configuration) == Result::OutOfRange) return nullptr;
    return textEnd;
  }
  std::int32_t value = 0;
  p = TextFields::ReadShortDigits(p + rule.key.size(), end, value);
  if (p == nullptr || !EndsToken(p, end) || value < rule.min || value > rule.max) return nullptr;
  rule.Store(block, value);
  return p;
}

// A plain token at p (see ParsePlainItems) stored into the block, the range expected after it
// as ParseReplyItem leaves it; the end of the token, or null with nothing changed. Registers and
// keys, nearly every token, are looked for first.
template <typename End>
const char* ParsePlainItem(const char* p, End end, TReadBlock& block,
                           std::uint8_t& rangeExpected) {
  const char* itemEnd = nullptr;
  if (*p == 'S') {
    itemEnd = ParsePlainRegister(p, end, block.Configuration);
  } else if (const ReplyItemRule* rule = FindRule(p, end)) {
    itemEnd = ParsePlainSetting(*rule, p, end, block);
  } else if (*p == 'F') {
    return ParsePlainFrequency(p, end, block.Radio, rangeExpected);
  } else if (*p == '(' && rangeExpected != 0) {
    return ParsePlainRange(p, end, block.Radio, rangeExpected);
  }
  if (itemEnd != nullptr) rangeExpected = 0;
  return itemEnd;
}

// Where the blanks and control characters after a token that ended at a delimiter lead: the
// next token, as a printable character ends the text.
const char* NextToken(const char* delimiter) {
  const char* p = delimiter + 1;
  while (TextFields::IsControlOrBlank(*p)) ++p;
  return p;
}

// The place of the text's last delimiter, or begin when it holds none. The tokens that start
// before it end at a delimiter before the end.
const char* LastDelimiter(const char* begin, const char* end) {
  const char* p = end;
  while (p != begin && !TextFields::IsTokenDelimiter(p[-1])) --p;
  return p == begin ? begin : p - 1;
}

}  // namespace

// Nearly every token of a text is followed by another: up to the text's last delimiter the tokens
// are read with no test for the end at each character, and the last token with the tests.
const char* TK762Runit::ParsePlainItems(const char* begin, const char* end, TReadBlock& block) {
  const char* const lastDelimiter = LastDelimiter(begin, end);
  const char* item = begin;
  while (item < lastDelimiter) {
    const char* const itemEnd =
        ParsePlainItem(item, TextFields::TextGoesOn{}, block, RangeExpected);
    if (itemEnd == nullptr) return item;
    item = NextToken(itemEnd);
  }
  if (item == end) return end;
  const char* const itemEnd = ParsePlainItem(item, end, block, RangeExpected);
  if (itemEnd == nullptr) return item;
  return itemEnd == end ? end : NextToken(itemEnd);
}

}  // namespace model
