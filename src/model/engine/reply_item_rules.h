// The items of a unit's "AT&V" and "AT&P?" replies: one row per item key, with its bounds, its
// fall-back and the field of the read block it fills, and the look-up of a key. The reply grammar
// (reply_parser.cpp) and the reader of plain items in place (reply_plain_items.cpp) both know an
// item by its row here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "model/unit/unit_model.h"

namespace model::reply_items {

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
inline constexpr std::array<ReplyItemRule, 31> kReplyItems = {{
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
inline constexpr std::string_view kKeyPrefixes = "&\\#";

inline constexpr std::size_t kCharCount = 256;

// The row of each first character in the rule index: 0 for single-letter keys, else 1 + the place
// of its prefix in kKeyPrefixes. One look instead of a test for each prefix.
constexpr std::array<std::uint8_t, kCharCount> MakeKeyRows() {
  std::array<std::uint8_t, kCharCount> rows{};
  for (std::size_t at = 0; at < kKeyPrefixes.size(); ++at)
    rows[static_cast<unsigned char>(kKeyPrefixes[at])] = static_cast<std::uint8_t>(at + 1);
  return rows;
}
inline constexpr std::array<std::uint8_t, kCharCount> kKeyRows = MakeKeyRows();

// The place of each rule in kReplyItems by the row of its key and the key's last character, built
// from the table itself so the two cannot drift. Every item of every text and reply is looked up
// here, a hundred per unit of a system file; a row holds every character, so any character is
// looked up without a test.
inline constexpr auto kNoRule = static_cast<std::uint8_t>(kReplyItems.size());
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
inline constexpr RuleIndex kRuleIndex = MakeRuleIndex();

// The rule of the key that starts at p (p != end), or null; the key's characters alone are
// looked at, so the rest of a text may follow. end is a position or TextFields::TextGoesOn.
template <typename End>
const ReplyItemRule* FindRule(const char* p, End end) {
  const std::size_t row = kKeyRows[static_cast<unsigned char>(*p)];
  if (row != 0 && ++p == end) return nullptr;
  const std::uint8_t at = kRuleIndex[row][static_cast<unsigned char>(*p)];
  return at == kNoRule ? nullptr : &kReplyItems[at];
}

inline bool IsRegisterSeparator(char c) { return c == ':' || c == '='; }

// A stored number or routing entry of the given index takes the text; a text that does not parse
// leaves the old value whole: OutOfRange when an address is beyond what it holds, else skipped, as
// is an index outside the table.
Result StoreIndexed(const ReplyItemRule& rule, int index, std::string_view text,
                    TUnitConfiguration& configuration);

}  // namespace model::reply_items
