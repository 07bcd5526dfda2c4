/*
 * Holds the table of 26 single-valued AT items, each row pairing a prefix, a group and a condition
 * with a function that reads its value from a WriteSettings view, plus the helpers that format
 * those rows and the radio items. WriteItem writes a row's prefix and then its value in decimal
 * into a caller's buffer, and WriteItemText wraps it in a stack buffer. WriteItemDiffers compares
 * two blocks by value through the same row function. Frequencies take a fast integer path when
 * whole and otherwise the general format.
 */
#include "model/engine/write_item_table.h"

#include <cmath>

namespace model {
namespace {

using S = WriteSettings;
using G = WriteGroup;
using C = WriteCondition;

// 15 is the number of decimal digits a double always holds unchanged, so a typed frequency such as
// 460.0063 comes back as typed rather than with trailing noise.
constexpr int kFrequencyDigits = 15;
// Whole numbers below this have at most 15 digits, all of which the general format shows.
constexpr double kWholeMHzLimit = 1e15;
// Indexed by channel step code: code 0 gives " \C6" and code 1 gives " \C5".
constexpr std::array<std::string_view, 2> kChannelStepItems = {" \\C6", " \\C5"};

// Any nonzero byte becomes 1, so a boolean stored as 255 still writes "1" and compares equal to
// one stored as 1.
int Flag(std::uint8_t value) { return value != 0 ? 1 : 0; }

// Whole megahertz, as a board's limits are, gives the digits the general format would give, at
// a tenth of its cost: every unit of a system file carries six frequencies. Zero takes the
// general format, which keeps the sign of -0.
bool IsWholeMHz(double mhz) {
  // 450.0 passes all three tests and is written as "450"; 460.0063 differs from its truncation and
  // goes to the general format. NaN and infinities fail the limit test. The limit also keeps the
  // int64 cast in range.
  return mhz != 0 && std::abs(mhz) < kWholeMHzLimit && mhz == std::trunc(mhz);
}

}  // namespace

// clang-format off
const std::array<WriteItemInfo, kWriteItemCount> kWriteItems = {{
    {" &M", G::Main, C::Always,      [](const S& s) { return int{s.configuration.OperatingMode}; }},
    {" &N", G::Main, C::Always,      [](const S& s) { return Flag(s.configuration.AbortOnCharacter); }},
    {" &R", G::Main, C::Always,      [](const S& s) { return int{s.configuration.RepeaterMode}; }},
    {" &H", G::Main, C::Always,      [](const S& s) { return int{s.configuration.Hops}; }},
    {" \\T", G::Main, C::Always,     [](const S& s) { return int{s.configuration.InactivityTimeout}; }},
    {" \\K", G::Main, C::Always,     [](const S& s) { return int{s.configuration.Option_K}; }},
    {" &L", G::Main, C::Always,      [](const S& s) { return int{s.configuration.ConnectType}; }},
    {" &C", G::Main, C::Always,      [](const S& s) { return int{s.configuration.DCDControl}; }},
    {" &D", G::Main, C::Always,      [](const S& s) { return int{s.configuration.DTRControl}; }},
    {" &E", G::Main, C::Always,      [](const S& s) { return int{s.configuration.CRCCheck}; }},
    {" #D", G::Main, C::Firmware3,   [](const S& s) { return int{s.configuration.DutyCycle}; }},
    {" #T", G::Main, C::Firmware3,   [](const S& s) { return int{s.configuration.DualRedundantTimeout}; }},
    {" &U", G::Main, C::LinkSetting, [](const S& s) { return int{s.configuration.UnitAddress}; }},
    {" B",  G::Main, C::LinkSetting, [](const S& s) { return int{s.configuration.RadioBaud}; }},
    {" #A", G::Main, C::LinkSetting, [](const S& s) { return Flag(s.configuration.RemoteAccess); }},
    {" #E", G::Main, C::LinkSetting, [](const S& s) { return int{s.configuration.Encryption}; }},
    {" #O", G::Main, C::Always,      [](const S& s) { return int{s.configuration.DigitalIO}; }},
    {"C",   G::RS232, C::Always,     [](const S& s) { return int{s.rs232.BaudIndex}; }},
    {" &B", G::RS232, C::Always,     [](const S& s) { return int{s.rs232.CharacterType}; }},
    {" &K", G::RS232, C::Always,     [](const S& s) { return int{s.rs232.FlowControl}; }},
    {"R",   G::RS485, C::Always,     [](const S& s) { return int{s.rs485.BaudIndex}; }},
    {" &A", G::RS485, C::Always,     [](const S& s) { return int{s.rs485.CharacterType}; }},
    {"E",   G::ResultCodes, C::Always, [](const S& s) { return Flag(s.resultCodes.Echo); }},
    // The unit takes "Q0" for results shown, which the record holds as Quiet 1.
    {" Q",  G::ResultCodes, C::Always, [](const S& s) { return 1 - Flag(s.resultCodes.Quiet); }},
    {" V",  G::ResultCodes, C::Always, [](const S& s) { return Flag(s.resultCodes.Verbose); }},
    {" X",  G::ResultCodes, C::Always, [](const S& s) { return int{s.resultCodes.ExtendedCodes}; }},
}};
// clang-format on

std::string WriteItemText(const WriteItemInfo& item, const WriteSettings& settings) {
  // The buffer needs room for a prefix of up to four characters, an int of up to 11
  // ("-2147483648") and the spare TextBuilder asks for. It is left uninitialised because only the
  // written part is copied.
  std::array<char, kLongestWriteItem + TextBuilder::kSpare> buffer;
  // The returned pointer is one past the last character written.
  char* const end = WriteItem(buffer.data(), item, settings);
  return std::string(buffer.data(), end);
}

bool WriteItemDiffers(const WriteItemInfo& item, const WriteSettings& a, const WriteSettings& b) {
  // Only the values are compared, since both sides share the prefix; booleans pass through Flag,
  // so 1 and 255 count as equal.
  return item.value(a) != item.value(b);
}

std::string_view ChannelStepItem(int step) {
  // Any code outside 0 and 1, negative ones included, gives an empty view, so the caller appends
  // nothing; code 1 gives " \C5".
  return step >= 0 && step < static_cast<int>(kChannelStepItems.size()) ? kChannelStepItems[step]
                                                                         : std::string_view();
}

std::string MHzText(double mhz) {
  TextBuilder text;
  AppendMHz(text, mhz);
  return text.Take();
}

void AppendMHz(TextBuilder& text, double mhz) {
  if (IsWholeMHz(mhz)) {
    // The cast is exact because IsWholeMHz has already checked that the value is integral and
    // below 1e15.
    text.AppendDecimal(static_cast<std::int64_t>(mhz));
    return;
  }
  text.AppendGeneral(mhz, kFrequencyDigits);
}

char* WriteMHz(char* out, double mhz) {
  // As in AppendMHz; out needs kLongestMHzText characters of room.
  if (IsWholeMHz(mhz)) return TextBuilder::WriteDecimal(out, static_cast<std::int64_t>(mhz));
  return TextBuilder::WriteGeneral(out, mhz, kFrequencyDigits);
}

}  // namespace model
