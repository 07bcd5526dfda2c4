/*
 * Builds the rows through which a unit reports its settings, each a TFieldReport whose display
 * value, raw value, units and command are set in its constructor. Most start as an integer row
 * that keeps the number, then replace the display text with a name from a table or list. The raw
 * value, which the command column shows, stays the number unless a constructor sets something
 * else.
 */
#include "model/reports/unit_report_rows.h"

#include <array>
#include <string_view>

#include "model/unit/frequency_model.h"
#include "model/unit/unit_tables.h"

namespace model {
namespace {

constexpr std::string_view kBitsPerSecond = "BPS";
constexpr std::string_view kMHz = "MHz";
constexpr std::string_view kModeNotRecognised = "ERROR - Mode not recognised";
constexpr int kFirstHostProtocolMode = 2;

// Unacknowledged (mode 0) and acknowledged (mode 1) names by connect type (&L). The acknowledged
// names follow the connect types that the modem page sets: 0 single connect, 1 auto dial,
// 2 auto answer.
constexpr std::array<std::array<std::string_view, 3>, 2> kModeNamesByConnectType = {{
    {"UnAck Single Connect", "UnAck Auto Online", "UnAck - ERROR"},
    {"Ack Single Connect", "Ack Auto Dial", "Ack Auto Answer"},
}};
constexpr std::array<std::string_view, 2> kModeNames = {"Unacknowledge Mode", "Acknowledge Mode"};

// Host-protocol modes index the list from mode 2: mode 2 is modeNames[0]. A mode past the end,
// such as 4 with two names, gives the error text.
std::string HostProtocolModeName(int mode, const std::vector<std::string>& modeNames) {
  const int entry = mode - kFirstHostProtocolMode;
  if (entry < 0 || entry >= static_cast<int>(modeNames.size())) {
    return std::string(kModeNotRecognised);
  }
  return modeNames[static_cast<std::size_t>(entry)];
}

// Modes 0 and 1 pick a row of the table and the connect type picks the name in it, so mode 1 with
// connect type 2 is "Ack Auto Answer". The checks before indexing keep mode at 0 or 1, and an
// empty name from OptionText becomes the error text.
std::string ModeName(int mode, int connectType, const std::vector<std::string>& modeNames) {
  if (mode >= kFirstHostProtocolMode) return HostProtocolModeName(mode, modeNames);
  if (mode < 0) return std::string(kModeNotRecognised);
  const std::string_view name = OptionText(kModeNamesByConnectType[mode], connectType);
  return std::string(name.empty() ? kModeNotRecognised : name);
}

// The short form leaves out the connect type; modes 0 and 1 name only whether the mode is
// acknowledged.
std::string ModeName(int mode, const std::vector<std::string>& modeNames) {
  if (mode >= kFirstHostProtocolMode) return HostProtocolModeName(mode, modeNames);
  const std::string_view name = OptionText(kModeNames, mode);
  return std::string(name.empty() ? kModeNotRecognised : name);
}

}  // namespace

TFieldReport762RMInteger::TFieldReport762RMInteger(int tag, std::string label, int value,
                                                   std::string command, std::string units)
    : TFieldReport(tag, std::move(label), std::to_string(value), std::move(units),
                   std::move(command)),
      Value(value) {}

// A number outside the register table leaves the label and units empty and the row no query, but
// the command and value still show. Example: register 7 with value 5 gives "ATS7=5", or "ATS7? ->
// 5" when the table marks it read-only.
TFieldReport762RMSRegister::TFieldReport762RMSRegister(int tag, int number, int value)
    : TFieldReport762RMInteger(tag, "", value, "ATS" + std::to_string(number)) {
  if (number < 0 || number >= kSRegisterCount) return;
  const SRegisterInfo& info = kSRegisters[static_cast<std::size_t>(number)];
  Label = info.name;
  Units = info.unit;
  QueryFlag = info.readOnly;
}

TFieldReport762RMOperationMode::TFieldReport762RMOperationMode(
    int tag, int mode, int connectType, const std::vector<std::string>& modeNames)
    : TFieldReport762RMInteger(tag, "Operation_Mode", mode, "AT&M") {
  DisplayValue = ModeName(mode, connectType, modeNames);
  // The connect type rides in the raw value, so the command column reads as two commands: mode 1
  // with connect type 2 gives "AT&M1, AT&L2", since AT&M takes no "=".
  RawValue = std::to_string(mode) + ", AT&L" + std::to_string(connectType);
}

TFieldReport762RMOperationMode::TFieldReport762RMOperationMode(
    int tag, int mode, const std::vector<std::string>& modeNames)
    : TFieldReport762RMInteger(tag, "Operation_Mode", mode, "AT&M") {
  // Here the raw value stays the bare mode, as in "AT&M1".
  DisplayValue = ModeName(mode, modeNames);
}

TFieldReport762RMTRepeaterMode::TFieldReport762RMTRepeaterMode(int tag, std::string label,
                                                               int repeaterMode, int bit)
    : TFieldReport762RMInteger(tag, std::move(label), repeaterMode, "AT&R") {
  // Tests one bit: repeaterMode 5 (binary 101) shows "Yes" for bits 0 and 2 and "No" for bit 1,
  // while the command column shows the whole byte, "AT&R5".
  DisplayValue = SimpleReports::YesNoText(((repeaterMode >> bit) & 1) != 0);
}

// The value column shows the given table text, while the raw value, and with it the command
// column, keeps the index.
TFieldReport762RMBaudRate::TFieldReport762RMBaudRate(int tag, std::string label, int index,
                                                     std::string command, std::string_view text)
    : TFieldReport762RMInteger(tag, std::move(label), index, std::move(command),
                               std::string(kBitsPerSecond)) {
  DisplayValue = text;
}

// RS232 and RS485 rows read the same serial baud table and differ only in type.
TFieldReport762RMBaudRateRS232::TFieldReport762RMBaudRateRS232(int tag, std::string label,
                                                               int index, std::string command)
    : TFieldReport762RMBaudRate(tag, std::move(label), index, std::move(command),
                                OptionText(kSerialBaud, index)) {}

TFieldReport762RMBaudRateRS485::TFieldReport762RMBaudRateRS485(int tag, std::string label,
                                                               int index, std::string command)
    : TFieldReport762RMBaudRate(tag, std::move(label), index, std::move(command),
                                OptionText(kSerialBaud, index)) {}

TFieldReport762RMBaudRateRadioNarrow::TFieldReport762RMBaudRateRadioNarrow(int tag,
                                                                           std::string label,
                                                                           int index,
                                                                           std::string command)
    : TFieldReport762RMBaudRate(tag, std::move(label), index, std::move(command),
                                OptionText(kRadioBaudNarrow, index)) {}

TFieldReport762RMBaudRateRadioWide::TFieldReport762RMBaudRateRadioWide(int tag, std::string label,
                                                                       int index,
                                                                       std::string command)
    : TFieldReport762RMBaudRate(tag, std::move(label), index, std::move(command),
                                OptionText(kRadioBaudWide, index)) {}

// The raw value is the index, so the command column shows the index while the value column shows
// the table's name.
TFieldReport762RMCharacterType::TFieldReport762RMCharacterType(int tag, std::string label,
                                                               int index, std::string command)
    : TFieldReport(tag, std::move(label), std::string(OptionText(kCharacterTypes, index)), "",
                   std::move(command), std::to_string(index)) {}

TFieldReport762RMFlowControl::TFieldReport762RMFlowControl(int tag, std::string label, int index,
                                                           std::string command)
    : TFieldReport(tag, std::move(label), std::string(OptionText(kFlowControls, index)), "",
                   std::move(command), std::to_string(index)) {}

// The raw value is empty, so the command column carries the range, after two blanks, instead of a
// value.
TFieldReport762RMFrequency::TFieldReport762RMFrequency(int tag, std::string label,
                                                       std::string command, double mhz, double min,
                                                       double max)
    : TFieldReport(tag, std::move(label), Q310VGlobals::FrequencyText(mhz), std::string(kMHz),
                   command + "  " + Q310VGlobals::FrequencyText(min) + " to " +
                       Q310VGlobals::FrequencyText(max),
                   "") {}

}  // namespace model
