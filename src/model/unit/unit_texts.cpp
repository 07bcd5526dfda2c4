/*
 * Static helpers of the unit model that turn table entries and register values into display texts,
 * fill choice lists from the baud tables, and format or check serial numbers; none of them reads
 * or changes a unit's fields.
 */
#include "model/text/text_fields.h"
#include "model/text/text_tokens.h"
#include "model/unit/unit_model.h"

namespace model {
namespace {

constexpr int kSerialNumberDigits = 11;
constexpr int kNoSystemAddress = 0;
constexpr int kClearedSystemAddress = 65535;
constexpr int kRadioBaudWith9Bits = 3;

// Appends the text of each entry from index from to the table's end; the list is not cleared
// first, and a from at or past the size appends nothing.
template <typename Table>
void AppendTexts(const Table& table, std::size_t from, std::vector<std::string>& list) {
  for (std::size_t i = from; i < table.size(); ++i) list.emplace_back(table[i].text);
}

}  // namespace

int TK762Runit::GetRadioBaudRate(bool narrow, int index) {
  const auto& table = narrow ? kRadioBaudNarrow : kRadioBaudWide;
  // An index outside the chosen table, such as -1 or one equal to its size, gives 0 bits per
  // second.
  return (index >= 0 && index < static_cast<int>(table.size())) ? table[index].bitsPerSecond : 0;
}

std::string TK762Runit::BandwidthText(int bandwidth) {
  return bandwidth == 1 ? "Narrow" : (bandwidth == 0 ? "Wide" : "");
}

std::string TK762Runit::BandwidthKHzText(int bandwidth) {
  return bandwidth == 1 ? "12.5" : (bandwidth == 0 ? "25" : "");
}

void TK762Runit::FillRadioBaudRates(bool narrow, std::vector<std::string>& list) {
  AppendTexts(narrow ? kRadioBaudNarrow : kRadioBaudWide, 0, list);
}

void TK762Runit::FillSerialBaudRates(std::vector<std::string>& list) {
  AppendTexts(kSerialBaud, 0, list);
}

void TK762Runit::FillSerialBaudRatesNoAuto(std::vector<std::string>& list) {
  // Starts at index 1, so the serial baud table's first entry is left out of the list.
  AppendTexts(kSerialBaud, 1, list);
}

std::string TK762Runit::BoolToDigit(bool flag) { return flag ? "1" : "0"; }

bool TK762Runit::IsSystemAddressUnset(int value) {
  return value == kNoSystemAddress || value == kClearedSystemAddress;
}

std::string TK762Runit::FormatSerialNumber(std::int64_t number) {
  // Zero and negative numbers give empty text; 42 gives "00000000042".
  if (number <= 0) return {};
  return PadLeft(std::to_string(number), '0', kSerialNumberDigits);
}

bool TK762Runit::IsValidSerialValue(std::int64_t number) {
  return number >= kFirstSerialNumber && number <= kLastSerialNumber;
}

bool TK762Runit::IsValidSerialNumber(std::string_view text) {
  std::int64_t number = 0;
  // Control characters around the text are trimmed first; text that is not a decimal number fails
  // before the range check is reached.
  return TextFields::ParseDecimal(TextFields::TrimControls(text), number) &&
         IsValidSerialValue(number);
}

std::string TK762Runit::DualRedundancyStateText(int value) {
  const std::string_view text = OptionText(kDualRedundancyStates, value);
  // A value for which OptionText gives empty text yields a text quoting the number, so the state
  // is never shown blank.
  if (!text.empty()) return std::string(text);
  return "Unkown state '" + std::to_string(value) + "'";
}

int TK762Runit::BitsPerCharacter(int radioBaudIndex) {
  return radioBaudIndex < kRadioBaudWith9Bits ? 9 : 10;
}

}  // namespace model
