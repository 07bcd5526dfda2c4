// The grammar of a unit's "AT&V" and "AT&P?" replies: one row per item key, with its bounds,
// its fall-back and the field of the read block it fills.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "model/engine/result_words.h"
#include "model/text/text_fields.h"
#include "model/unit/unit_model.h"

namespace model {
namespace {

using Result = TK762Runit::ReplyItemResult;

enum class ValueKind {
  Number,        // a decimal number in bounds; a number out of them is clamped, one its field
                 // cannot hold is refused, any other text takes the fall-back
  DigitNumber,   // as Number, but the fall-back is the value's first character read as a digit
  Flag,          // 1 when the value's first character is the flag character, else 0
  StoredNumber,  // "<n>=<path>"
  RoutingEntry,  // "<n>=<entry>"
};

// The field of the read block an item fills, by its type. A row names the field itself, so it
// cannot claim a type its field does not have, and a value is never cut to fit.
using ByteField = std::uint8_t& (*)(TReadBlock&);
using WordField = std::int32_t& (*)(TReadBlock&);
struct FieldAccess {
  ByteField byte = nullptr;
  WordField word = nullptr;
};
constexpr FieldAccess Byte(ByteField field) { return {field, nullptr}; }
constexpr FieldAccess Word(WordField field) { return {nullptr, field}; }

struct ReplyItemRule {
  std::string_view key;  // the value follows the key
  ValueKind kind;
  int min;
  int max;
  int fallback;
  char flag;
  FieldAccess field;  // none for stored numbers and routing entries

  // Whether the field holds the value at all; a value it holds may still lie out of bounds.
  bool Holds(std::int64_t value) const {
    return field.byte != nullptr ? std::in_range<std::uint8_t>(value)
                                 : std::in_range<std::int32_t>(value);
  }
  // The value, in bounds, into the block.
  void Store(TReadBlock& block, int value) const {
    if (field.byte != nullptr) {
      field.byte(block) = static_cast<std::uint8_t>(value);
    } else {
      field.word(block) = value;
    }
  }
};

// clang-format off
constexpr std::array<ReplyItemRule, 31> kReplyItems = {{
    {"&A", ValueKind::Number, 0, 5, 0, 0, Byte([](TReadBlock& b) -> auto& { return b.RS485.CharacterType; })},
    {"&B", ValueKind::Number, 0, 5, 0, 0, Byte([](TReadBlock& b) -> auto& { return b.RS232.CharacterType; })},
    {"&C", ValueKind::Number, 0, 2, 0, 0, Byte([](TReadBlock& b) -> auto& { return b.Configuration.DCDControl; })},
    {"&D", ValueKind::Number, 0, 3, 0, 0, Byte([](TReadBlock& b) -> auto& { return b.Configuration.DTRControl; })},
    {"&E", ValueKind::Number, 0, 3, 0, 0, Byte([](TReadBlock& b) -> auto& { return b.Configuration.CRCCheck; })},
    {"&H", ValueKind::Number, 0, 7, 0, 0, Word([](TReadBlock& b) -> auto& { return b.Configuration.Hops; })},
    {"&K", ValueKind::Number, 0, 4, 0, 0, Byte([](TReadBlock& b) -> auto& { return b.RS232.FlowControl; })},
    {"&L", ValueKind::Number, 0, 2, 0, 0, Byte([](TReadBlock& b) -> auto& { return b.Configuration.ConnectType; })},
    {"&M", ValueKind::Number, 0, 20, 0, 0, Word([](TReadBlock& b) -> auto& { return b.Configuration.OperatingMode; })},
    {"&N", ValueKind::Flag, 0, 1, 0, '1', Byte([](TReadBlock& b) -> auto& { return b.Configuration.AbortOnCharacter; })},
    {"&P", ValueKind::RoutingEntry, 0, 0, 0, 0, {}},
    {"&R", ValueKind::Number, 0, 3, 0, 0, Byte([](TReadBlock& b) -> auto& { return b.Configuration.RepeaterMode; })},
    {"&U", ValueKind::Number, 0, 127, 1, 0, Word([](TReadBlock& b) -> auto& { return b.Configuration.UnitAddress; })},
    {"&Z", ValueKind::StoredNumber, 0, 0, 0, 0, {}},
    {"\\C", ValueKind::Flag, 0, 1, 0, '5', Byte([](TReadBlock& b) -> auto& { return b.Radio.ChannelStep; })},
    {"\\K", ValueKind::Number, 0, 255, 0, 0, Word([](TReadBlock& b) -> auto& { return b.Configuration.Option_K; })},
    {"\\N", ValueKind::Number, 0, 1, 1, 0, Byte([](TReadBlock& b) -> auto& { return b.Radio.Bandwidth; })},
    {"\\P", ValueKind::Number, 0, 3, 0, 0, Word([](TReadBlock& b) -> auto& { return b.Radio.PowerIndex; })},
    {"\\T", ValueKind::Number, 0, 255, 60, 0, Byte([](TReadBlock& b) -> auto& { return b.Configuration.InactivityTimeout; })},
    {"#A", ValueKind::Flag, 0, 1, 0, '1', Byte([](TReadBlock& b) -> auto& { return b.Configuration.RemoteAccess; })},
    {"#D", ValueKind::Number, 0, 100, 100, 0, Word([](TReadBlock& b) -> auto& { return b.Configuration.DutyCycle; })},
    {"#E", ValueKind::Number, 0, 2, 0, 0, Byte([](TReadBlock& b) -> auto& { return b.Configuration.Encryption; })},
    {"#O", ValueKind::DigitNumber, 0, 4, 0, 0, Word([](TReadBlock& b) -> auto& { return b.Configuration.DigitalIO; })},
    {"#T", ValueKind::Number, 0, 60, 60, 0, Word([](TReadBlock& b) -> auto& { return b.Configuration.DualRedundantTimeout; })},
    // Single-letter keys take their value from the second character.
    {"B", ValueKind::Number, 0, 3, 0, 0, Word([](TReadBlock& b) -> auto& { return b.Configuration.RadioBaud; })},
    {"C", ValueKind::Number, 0, 15, 0, 0, Word([](TReadBlock& b) -> auto& { return b.RS232.BaudIndex; })},
    {"E", ValueKind::Flag, 0, 1, 0, '1', Byte([](TReadBlock& b) -> auto& { return b.ResultCodes.Echo; })},
    {"Q", ValueKind::Flag, 0, 1, 0, '0', Byte([](TReadBlock& b) -> auto& { return b.ResultCodes.Quiet; })},
    {"R", ValueKind::Number, 1, 15, 1, 0, Word([](TReadBlock& b) -> auto& { return b.RS485.BaudIndex; })},
    {"V", ValueKind::Flag, 0, 1, 0, '1', Byte([](TReadBlock& b) -> auto& { return b.ResultCodes.Verbose; })},
    {"X", ValueKind::Number, 0, 3, 0, 0, Byte([](TReadBlock& b) -> auto& { return b.ResultCodes.ExtendedCodes; })},
}};
// clang-format on

// Two-character keys start with one of these; every other key is a single letter.
constexpr std::string_view kKeyPrefixes = "&\\#";

constexpr std::size_t kCharCount = 256;

// The row of each first character in the rule index: 0 for single-letter keys, else 1 + the place
// of its prefix in kKeyPrefixes. One look instead of a test for each prefix.
constexpr std::array<std::uint8_t, kCharCount> MakeKeyRows() {
  std::array<std::uint8_t, kCharCount> rows{};
  for (std::size_t at = 0; at < kKeyPrefixes.size(); ++at)
    rows[static_cast<unsigned char>(kKeyPrefixes[at])] = static_cast<std::uint8_t>(at + 1);
  return rows;
}
constexpr std::array<std::uint8_t, kCharCount> kKeyRows = MakeKeyRows();

// The place of each rule in kReplyItems by the row of its key and the key's last character, built
// from the table itself so the two cannot drift. Every item of every text and reply is looked up
// here, a hundred per unit of a system file; a row holds every character, so any character is
// looked up without a test.
constexpr auto kNoRule = static_cast<std::uint8_t>(kReplyItems.size());
using RuleIndex = std::array<std::array<std::uint8_t, kCharCount>, kKeyPrefixes.size() + 1>;

constexpr RuleIndex MakeRuleIndex() {
  RuleIndex index{};
  for (auto& row : index) row.fill(kNoRule);
  for (std::size_t i = 0; i < kReplyItems.size(); ++i) {
    const std::string_view key = kReplyItems[i].key;
    index[kKeyRows[static_cast<unsigned char>(key.front())]]
         [static_cast<unsigned char>(key.back())] = static_cast<std::uint8_t>(i);
  }
  return index;
}
constexpr RuleIndex kRuleIndex = MakeRuleIndex();

// The rule of the key that starts at p (p != end), or null; the key's characters alone are
// looked at, so the rest of a text may follow. end is a position or TextFields::TextGoesOn.
template <typename End>
const ReplyItemRule* FindRule(const char* p, End end) {
  const std::size_t row = kKeyRows[static_cast<unsigned char>(*p)];
  if (row != 0 && ++p == end) return nullptr;
  const std::uint8_t at = kRuleIndex[row][static_cast<unsigned char>(*p)];
  return at == kNoRule ? nullptr : &kReplyItems[at];
}

bool IsSignedDigits(std::string_view text) {
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The fall-back of a number item whose value is no number.
int Fallback(const ReplyItemRule& rule, std::string_view text) {
  if (rule.kind != ValueKind::DigitNumber) return rule.fallback;
  const bool digit = !text.empty() && text.front() >= '0' && text.front() <= '9';
  return std::clamp(digit ? text.front() - '0' : 0, rule.min, rule.max);
}

// The value of a number item: Parsed within bounds; Clamped to the nearer bound, or the fall-back
// for a text that is no number; OutOfRange, with nothing to store, for a number its field cannot
// hold, which cut to fit or clamped would pass for a value the unit never had.
Result NumberValue(const ReplyItemRule& rule, std::string_view text, int& value) {
  std::int64_t number = 0;
  if (!TextFields::ParseDecimal(text, number)) {
    if (IsSignedDigits(text)) return Result::OutOfRange;  // beyond even 64 bits
    value = Fallback(rule, text);
    return Result::Clamped;
  }
  if (!rule.Holds(number)) return Result::OutOfRange;
  value = static_cast<int>(std::clamp<std::int64_t>(number, rule.min, rule.max));
  return value == number ? Result::Parsed : Result::Clamped;
}

// "<n>=<text>": the index and the text, or false when the index is not a number.
bool IndexedText(std::string_view value, int& index, std::string_view& text) {
  const std::size_t equals = value.find('=');
  if (equals == std::string_view::npos) return false;
  text = value.substr(equals + 1);
  return TextFields::ParseDecimal(value.substr(0, equals), index);
}

// A frequency in MHz with "." as the decimal separator whatever the locale.
bool ParseMHz(std::string_view text, double& mhz) {
  double value = 0;
  if (text.empty() || !TextFields::ParseReal(text, value) || !std::isfinite(value)) return false;
  mhz = value;
  return true;
}

// A number that no double holds ("1e400"), as against a text that is no number at all.
bool IsBeyondDouble(std::string_view text) {
  double value = 0;
  const char* const end = text.data() + text.size();
  const auto [last, error] = std::from_chars(text.data(), end, value);
  return error == std::errc::result_out_of_range && last == end;
}

// A frequency that does not read: OutOfRange for a number beyond a double, else the result the
// grammar gives a text that is no number.
Result FailedMHz(std::string_view text, Result noNumber) {
  return IsBeyondDouble(text) ? Result::OutOfRange : noNumber;
}

// Which frequency "FT" (1) or "FR" (2) names; 0 for any other key.
int FrequencyKey(std::string_view key) { return key == "FT" ? 1 : (key == "FR" ? 2 : 0); }

bool IsRangeToken(std::string_view token) {
  return token.size() >= TK762Runit::kShortestRangeToken && token.front() == '(' &&
         token.back() == ')';
}

bool IsFailureAnswer(std::string_view rest) { return IsResultLine(rest, "", kErrorResult); }

// "(<min>-<max>)" after "FT=" (which 1) or "FR=" (which 2). A range that does not read as two
// numbers is a token not understood, left with the others for the caller to report; the limits
// stay as they were.
Result ParseRange(std::string_view token, int which, TRadioSettings& radio) {
  const std::string_view inner = token.substr(1, token.size() - 2);
  const std::size_t dash = inner.find('-');
  if (dash == std::string_view::npos) return Result::Unknown;
  const std::string_view minText = inner.substr(0, dash);
  const std::string_view maxText = inner.substr(dash + 1);
  double min = 0;
  double max = 0;
  if (!ParseMHz(minText, min)) return FailedMHz(minText, Result::Unknown);
  if (!ParseMHz(maxText, max)) return FailedMHz(maxText, Result::Unknown);
  (which == 1 ? radio.TxMin : radio.RxMin) = min;
  (which == 1 ? radio.TxMax : radio.RxMax) = max;
  return Result::Parsed;
}

// "FT=<MHz>" or "FR=<MHz>"; any other "F" token, and a frequency that is no number, is skipped.
Result ParseFrequency(std::string_view token, TRadioSettings& radio, std::uint8_t& rangeExpected) {
  const std::size_t equals = token.find('=');
  if (equals == std::string_view::npos) return Result::Skipped;
  const int which = FrequencyKey(token.substr(0, equals));
  if (which == 0) return Result::Skipped;
  const std::string_view text = token.substr(equals + 1);
  double mhz = 0;
  if (!ParseMHz(text, mhz)) return FailedMHz(text, Result::Skipped);
  (which == 1 ? radio.TxFrequency : radio.RxFrequency) = mhz;
  rangeExpected = static_cast<std::uint8_t>(which);
  return Result::Parsed;
}

bool IsRegisterSeparator(char c) { return c == ':' || c == '='; }

// "S<n>:<v>" or "S<n>=<v>": register n (0..36) takes v. A register holds 0..255: a value beyond
// that is refused, never cut to its low 8 bits. A token that names no register, or whose value is
// no number, is skipped.
Result ParseRegister(std::string_view token, TUnitConfiguration& configuration) {
  // A plain test: find_first_of would search the set once per character of the token.
  const auto separator = std::find_if(token.begin(), token.end(), IsRegisterSeparator);
  std::int32_t index = -1;
  if (separator == token.end() ||
      !TextFields::ParseDecimal(std::string_view(token.begin() + 1, separator), index) ||
      index < 0 || index >= kSRegisterCount)
    return Result::Skipped;
  const std::string_view text(separator + 1, token.end());
  std::int64_t value = 0;
  if (!TextFields::ParseDecimal(text, value))
    return IsSignedDigits(text) ? Result::OutOfRange : Result::Skipped;
  if (!std::in_range<std::uint8_t>(value)) return Result::OutOfRange;
  configuration.SRegisters[index] = static_cast<std::uint8_t>(value);
  return Result::Parsed;
}

// Whether the text holds a run of digits larger than a 32-bit address: why a path or entry made of
// numbers did not parse.
bool HoldsNumberBeyondAddress(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t digits = text.find_first_of("0123456789", at);
    if (digits == std::string_view::npos) return false;
    const std::size_t end = std::min(text.find_first_not_of("0123456789", digits), text.size());
    std::int64_t value = 0;
    if (!TextFields::ParseDecimal(text.substr(digits, end - digits), value) ||
        !std::in_range<std::int32_t>(value))
      return true;
    at = end;
  }
  return false;
}

// Stored number or routing entry index takes the text; a text that does not parse leaves the old
// value whole: OutOfRange when an address is beyond what it holds, else skipped, as is an index
// outside the table.
Result StoreIndexed(const ReplyItemRule& rule, int index, std::string_view text,
                    TUnitConfiguration& configuration) {
  const bool storedNumber = rule.kind == ValueKind::StoredNumber;
  const int count = storedNumber ? TStoredNumbersObj::kCount : TRoutingPathsObj::kCount;
  if (index < 0 || index >= count) return Result::Skipped;
  const bool stored = storedNumber ? configuration.StoredNumbers.SetEntryText(index, text)
                                   : configuration.RoutingPaths.SetPathText(index, text);
  if (stored) return Result::Parsed;
  return HoldsNumberBeyondAddress(text) ? Result::OutOfRange : Result::Skipped;
}

// "&Z<n>=<path>" and "&P<n>=<entry>".
Result ParseIndexed(const ReplyItemRule& rule, std::string_view value,
                    TUnitConfiguration& configuration) {
  int index = -1;
  std::string_view text;
  if (!IndexedText(value, index, text)) return Result::Skipped;
  return StoreIndexed(rule, index, text, configuration);
}

Result ParseByRule(const ReplyItemRule& rule, std::string_view token, TReadBlock& block) {
  const std::string_view value = token.substr(rule.key.size());
  switch (rule.kind) {
    case ValueKind::Flag:
      rule.Store(block, !value.empty() && value.front() == rule.flag ? 1 : 0);
      return Result::Parsed;
    case ValueKind::StoredNumber:
    case ValueKind::RoutingEntry:
      return ParseIndexed(rule, value, block.Configuration);
    case ValueKind::Number:
    case ValueKind::DigitNumber:
      break;
  }
  int number = 0;
  const Result result = NumberValue(rule, value, number);
  if (result != Result::OutOfRange) rule.Store(block, number);
  return result;
}

// "S<n>:<v>" or "S<n>=<v>" naming a register, with a number for its value.
bool IsRegisterToken(std::string_view token) {
  const auto separator = std::find_if(token.begin(), token.end(), IsRegisterSeparator);
  std::int32_t index = -1;
  return separator != token.end() &&
         TextFields::ParseDecimal(std::string_view(token.begin() + 1, separator), index) &&
         index >= 0 && index < kSRegisterCount &&
         IsSignedDigits(std::string_view(separator + 1, token.end()));
}

// "FT=<MHz>" or "FR=<MHz>" with a number.
bool IsFrequencyToken(std::string_view token) {
  const std::size_t equals = token.find('=');
  double mhz = 0;
  return equals != std::string_view::npos && FrequencyKey(token.substr(0, equals)) != 0 &&
         (ParseMHz(token.substr(equals + 1), mhz) || IsBeyondDouble(token.substr(equals + 1)));
}

// Whether a value starts as a number does: a digit, or a sign and a digit.
bool StartsAsNumber(std::string_view value) {
  if (!value.empty() && (value.front() == '-' || value.front() == '+')) value.remove_prefix(1);
  return !value.empty() && value.front() >= '0' && value.front() <= '9';
}

// One token of the grammar into the block, a range token when rangeExpected says so.
Result ParseToken(std::string_view token, TReadBlock& block, std::uint8_t& rangeExpected) {
  const std::uint8_t expected = rangeExpected;
  rangeExpected = 0;
  if (token.size() <= 1) return Result::Skipped;
  if (expected != 0 && IsRangeToken(token)) return ParseRange(token, expected, block.Radio);
  if (token.front() == 'F') return ParseFrequency(token, block.Radio, rangeExpected);
  if (token.front() == 'S') return ParseRegister(token, block.Configuration);
  const ReplyItemRule* rule = FindRule(token.data(), token.data() + token.size());
  return rule != nullptr ? ParseByRule(*rule, token, block) : Result::Unknown;
}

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

bool TK762Runit::ParseReplyText(std::string_view text, TReadBlock& block) {
  RangeExpected = 0;
  LastUnknownToken.clear();
  LastBadValueToken.clear();
  std::string_view rest = TextFields::TrimControls(text);
  if (IsFailureAnswer(rest)) return false;
  while (!rest.empty() && !IsResultLine(rest, ReplyPrefix, kOkResult)) {
    const auto end = std::find_if(rest.begin(), rest.end(), TextFields::IsTokenDelimiter);
    ParseReplyItem(std::string_view(rest.begin(), end), block);
    rest = TextFields::TrimControls(std::string_view(end, rest.end()));
    if (IsFailureAnswer(rest)) return false;
  }
  return true;
}

// A word of prose read as an item ("Routing" as R) has no number for its value; an item a unit
// lists has one.
TK762Runit::ReplyTokenKind TK762Runit::ReplyTokenKindOf(std::string_view token) {
  if (token.size() <= 1) return ReplyTokenKind::Other;
  if (token.front() == 'S')
    return IsRegisterToken(token) ? ReplyTokenKind::Setting : ReplyTokenKind::Other;
  if (token.front() == 'F')
    return IsFrequencyToken(token) ? ReplyTokenKind::Setting : ReplyTokenKind::Other;
  const ReplyItemRule* rule = FindRule(token.data(), token.data() + token.size());
  if (rule == nullptr) return ReplyTokenKind::Other;
  const std::string_view value = token.substr(rule->key.size());
  int index = -1;
  std::string_view text;
  switch (rule->kind) {
    case ValueKind::RoutingEntry:
      return IndexedText(value, index, text) ? ReplyTokenKind::RoutingEntry : ReplyTokenKind::Other;
    case ValueKind::StoredNumber:
      return IndexedText(value, index, text) ? ReplyTokenKind::Setting : ReplyTokenKind::Other;
    case ValueKind::Number:
    case ValueKind::DigitNumber:
    case ValueKind::Flag:
      break;
  }
  return StartsAsNumber(value) ? ReplyTokenKind::Setting : ReplyTokenKind::Other;
}

// Every token that was not taken as it stood is kept, never dropped without a trace; the caller
// decides what to tell the user.
TK762Runit::ReplyItemResult TK762Runit::ParseReplyItem(std::string_view token, TReadBlock& block) {
  const std::uint8_t range = RangeExpected;
  const Result result = ParseToken(token, block, RangeExpected);
  switch (result) {
    case Result::Unknown:
      LastUnknownToken = std::string(token);
      UnknownTokenText += " " + LastUnknownToken;
      break;
    case Result::OutOfRange:
      // Nothing of it was stored: it goes with the tokens not understood.
      LastBadValueToken = std::string(token);
      UnknownTokenText += " " + LastBadValueToken;
      break;
    case Result::Clamped:
      LastBadValueToken = std::string(token);
      ClampedTokenText += " " + LastBadValueToken;
      break;
    case Result::Skipped:
      // An item the grammar knows whose value could not be taken ("&P0=10", an entry cut at a
      // blank) kept nothing of the unit's: listed, so that the user learns the setting was not
      // read. Noise and words that name no item pass without a trace.
      if (ReplyTokenKindOf(token) != ReplyTokenKind::Other) UnknownTokenText += " " + std::string(token);
      break;
    case Result::Parsed:
      break;
  }
  // A range after "FT=" or "FR=" that was taken for one and did not read.
  const bool unreadRange = result == Result::Unknown || result == Result::OutOfRange;
  if (range != 0 && unreadRange && IsRangeToken(token)) UnreadRanges |= range;
  return result;
}

}  // namespace model
