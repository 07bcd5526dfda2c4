// Random replies into the reply grammar of "AT&V" and "AT&P?" and into the identification
// parsers: none may crash or hang, and every field they fill stays within its bounds.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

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

void FuzzReply(std::string_view text, bool overRadio) {
  TK762Runit& unit = Unit();
  unit.ReplyPrefix = overRadio ? "<12>" : "";
  unit.UnknownTokenText.clear();
  unit.ClampedTokenText.clear();
  unit.UnreadRanges = 0;
  TReadBlock block;
  unit.ParseReplyText(text, block);
  Check(modeltest::FieldOutOfBounds(block).empty());
  Check(unit.RangeExpected <= 2);
  // A range that did not read is listed with the tokens not understood, and what a read would tell
  // is empty exactly when every item was taken.
  Check(unit.UnreadRanges <= 3 && (unit.UnreadRanges == 0 || !unit.UnknownTokenText.empty()));
  const bool allTaken = unit.UnreadRanges == 0 && unit.UnknownTokenText.empty() &&
                        unit.ClampedTokenText.empty();
  Check(unit.ItemsNotTakenText().empty() == allTaken);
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
