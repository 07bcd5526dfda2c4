// The grammar of a unit's "AT&V" and "AT&P?" replies, token by token, by the rows of the reply
// items (reply_item_rules.h): what each token is, what of it the read block takes, and which of
// the lists of items not taken it goes to.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "model/engine/reply_item_rules.h"
#include "model/engine/result_words.h"
#include "model/text/text_fields.h"
#include "model/unit/unit_model.h"

namespace model {

using namespace reply_items;

namespace {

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

}  // namespace

Result reply_items::StoreIndexed(const ReplyItemRule& rule, int index, std::string_view text,
                                 TUnitConfiguration& configuration) {
  const bool storedNumber = rule.kind == ValueKind::StoredNumber;
  const int count = storedNumber ? TStoredNumbersObj::kCount : TRoutingPathsObj::kCount;
  if (index < 0 || index >= count) return Result::Skipped;
  const bool stored = storedNumber ? configuration.StoredNumbers.SetEntryText(index, text)
                                   : configuration.RoutingPaths.SetPathText(index, text);
  if (stored) return Result::Parsed;
  return HoldsNumberBeyondAddress(text) ? Result::OutOfRange : Result::Skipped;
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