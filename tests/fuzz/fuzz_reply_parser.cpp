// Random replies into the reply grammar of "AT&V" and "AT&P?" and into the identification
// parsers: none may crash or hang, and every field they fill stays within its bounds. Each token
// is read twice, as an item (ParseReplyItem) and as a kind of token (ReplyTokenKindOf), and the
// two readings agree.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/text/text_fields.h"
#include "model/text/windows1252.h"
#include "model/unit/unit_model.h"
#include "read_block_bounds.h"

namespace {

using namespace model;

void Check(bool condition) {
  if (!condition) std::abort();
}

TK762Runit& Unit() {
  static NullUnitHost host;
  static TK762Runit unit(host);
  return unit;
}

void ClearItemsNotTaken(TK762Runit& unit) {
  unit.UnknownTokenText.clear();
  unit.ClampedTokenText.clear();
  unit.UnreadRanges = 0;
}

using Result = TK762Runit::ReplyItemResult;
using Kind = TK762Runit::ReplyTokenKind;

// The keys of the unit's tables: a routing entry or stored number may name an index outside its
// table, or hold a text that is no entry, and is then neither taken nor refused.
bool IsTableItem(std::string_view token) {
  return token.starts_with("&P") || token.starts_with("&Z");
}

// A key is a letter, or one of "&", "\\" and "#" and a letter.
std::size_t KeyLength(std::string_view token) {
  return std::string_view("&\\#").find(token.front()) == std::string_view::npos ? 1 : 2;
}

// A word read under the key of an item ("Echo" as the flag E, "&Ax" as &A at its fall-back):
// its value does not start as a number does, and the same key with a number for its value is a
// setting.
bool IsWordUnderItemKey(std::string_view token) {
  const std::size_t keyLength = std::min(KeyLength(token), token.size());
  std::string_view value = token.substr(keyLength);
  if (!value.empty() && (value.front() == '-' || value.front() == '+')) value.remove_prefix(1);
  const bool number = !value.empty() && value.front() >= '0' && value.front() <= '9';
  return !number &&
         TK762Runit::ReplyTokenKindOf(std::string(token.substr(0, keyLength)) + "1") ==
             Kind::Setting;
}

// What ParseReplyItem did with a token against what ReplyTokenKindOf names it: a token the
// grammar takes or refuses (a number beyond its field) is named a setting or an entry, but for a
// word read under an item's key; a token named so is never one the grammar does not know, nor
// passed over unless it is an entry of a table.
void CheckKindAgrees(std::string_view token, Result result) {
  const bool named = TK762Runit::ReplyTokenKindOf(token) != Kind::Other;
  const bool storedOrRefused =
      result == Result::Parsed || result == Result::Clamped || result == Result::OutOfRange;
  if (storedOrRefused && !named) Check(result != Result::OutOfRange && IsWordUnderItemKey(token));
  if (named) Check(result != Result::Unknown && (result != Result::Skipped || IsTableItem(token)));
}

// The lists of items not taken as they were before a token was read.
struct ListsBefore {
  std::string unknown;
  std::string clamped;
  std::uint8_t unreadRanges;
};

// The lists as the reading of one token left them: the token goes to the list its result says,
// and to no other. range is the frequency (1 or 2) whose range the token is read as, else 0.
void CheckListed(std::string_view token, Result result, std::uint8_t range,
                 const TK762Runit& unit, const ListsBefore& before) {
  const std::string listed = " " + std::string(token);
  const bool notUnderstood = result == Result::Unknown || result == Result::OutOfRange ||
                             (result == Result::Skipped &&
                              TK762Runit::ReplyTokenKindOf(token) != Kind::Other);
  Check(unit.UnknownTokenText == (notUnderstood ? before.unknown + listed : before.unknown));
  Check(unit.ClampedTokenText ==
        (result == Result::Clamped ? before.clamped + listed : before.clamped));
  // Only a range that did not read is added to the ranges not read.
  const bool rangeNotRead = range != 0 && result != Result::Parsed;
  Check(unit.UnreadRanges == (rangeNotRead ? before.unreadRanges | range : before.unreadRanges));
}

// The reply's tokens one at a time, cut as ParseReplyText cuts them, each read as an item and as a
// kind of token. A range after "FT=" or "FR=" is read by its place, which the kind of a token
// alone cannot know: only its lists are checked.
void FuzzReplyTokens(std::string_view text) {
  TK762Runit& unit = Unit();
  ClearItemsNotTaken(unit);
  unit.RangeExpected = 0;
  TReadBlock block;
  for (std::string_view rest = TextFields::TrimControls(text); !rest.empty();) {
    const auto end = std::find_if(rest.begin(), rest.end(), TextFields::IsTokenDelimiter);
    const std::string_view token(rest.begin(), end);
    rest = TextFields::TrimControls(std::string_view(end, rest.end()));
    const bool rangeToken = token.size() >= TK762Runit::kShortestRangeToken &&
                            token.front() == '(' && token.back() == ')';
    const std::uint8_t range = rangeToken ? unit.RangeExpected : 0;
    const ListsBefore before{unit.UnknownTokenText, unit.ClampedTokenText, unit.UnreadRanges};
    const Result result = unit.ParseReplyItem(token, block);
    if (range == 0) CheckKindAgrees(token, result);
    CheckListed(token, result, range, unit, before);
  }
  Check(modeltest::FieldOutOfBounds(block).empty());
}

void FuzzReply(std::string_view text, bool overRadio) {
  TK762Runit& unit = Unit();
  unit.ReplyPrefix = overRadio ? "<12>" : "";
  ClearItemsNotTaken(unit);
  TReadBlock block;
  unit.ParseReplyText(text, block);
  Check(modeltest::FieldOutOfBounds(block).empty());
  Check(unit.RangeExpected <= 2);
  // A range that did not read is listed with the tokens not understood.
  Check(unit.UnreadRanges <= 3 && (unit.UnreadRanges == 0 || !unit.UnknownTokenText.empty()));
  FuzzReplyTokens(text);
}

// A text of the identification is kept as the program shows it and stores it in files: text of
// the unit's 8-bit set without a control character, neither C0 nor the C1 characters that the
// five bytes the set leaves undefined stand for.
bool IsKeptText(const std::string& text) {
  static constexpr std::string_view kUndefined = "\x81\x8D\x8F\x90\x9D";
  const auto kept = Windows1252Text::FromUtf8(text);
  return kept && std::none_of(kept->Bytes().begin(), kept->Bytes().end(), [](char c) {
           return static_cast<unsigned char>(c) < 0x20 || kUndefined.find(c) != kUndefined.npos;
         });
}

void FuzzIdentification(std::string_view text) {
  TUnitIdentification record;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    TK762Runit::ParseIdentificationLine(line, record);
    // A serial number that does not read as a number is 0, never what came before.
    TUnitIdentification single;
    single.SerialInvalid = false;
    single.SerialNumber = 5;
    TK762Runit::ParseIdentificationLine(line, single);
    Check(!single.SerialInvalid || single.SerialNumber == 0);
    const int version = TK762Runit::ParseFirmwareVersion(line);
    Check(version == -1 || (version >= 0 && version <= 254 * 256 + 254 && version % 256 < 255));
    start = end + 1;
  }
  Check(IsKeptText(record.SerialText) && IsKeptText(record.RadioFirmware));
  TK762Runit::ClassifyRadioBoard(record);
  Check(record.RadioBoardType <= 2 && record.RadioVariant <= 1);
  Check(record.RadioVariant == 0 || record.RadioBoardType == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0:
      FuzzReply(text, false);
      break;
    case 1:
      FuzzReply(text, true);
      break;
    default:
      FuzzIdentification(text);
      break;
  }
  return 0;
}
