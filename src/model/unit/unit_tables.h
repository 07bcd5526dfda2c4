#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>

// The fixed tables of a unit's settings: the S-registers and the option lists. Pages, reports,
// the reply parser and the write builder all loop over these rows, so each fact lives once. The
// texts are kept exactly as users see them in reports and on the pages, spelling and all.
namespace model {

inline constexpr int kSRegisterCount = 37;

struct SRegisterInfo {
  int number;
  std::string_view name;
  std::string_view unit;
  std::uint8_t defaultValue;
  std::uint8_t min;   // the range a page lets the user set
  std::uint8_t max;
  bool readOnly;      // the read-only set that the configuration report marks
  bool neverWritten;  // a status register: never written, not compared, read by the status query
};

// clang-format off
inline constexpr std::array<SRegisterInfo, kSRegisterCount> kSRegisters = {{
    {0,  "Connection Attempts Before Answer", "",                       1,  0, 255, false, false},
    {1,  "ESC Sequence Guard Time",           "20ms",                   50, 3, 255, false, false},
    {2,  "Escape Sequence Character",         "Ascii char",             43, 1, 255, false, false},
    {3,  "Carriage Return Character",         "Ascii char",             13, 0, 127, false, false},
    {4,  "Line Feed Character",               "Ascii char",             10, 0, 127, false, false},
    {5,  "Back Space Character",              "Ascii char",             8,  0, 127, false, false},
    {6,  "Line Check Time",                   "Sec",                    0,  0, 255, false, false},
    {7,  "Connection attemps",                "",                       5,  1, 255, false, false},
    {8,  "Test Duration",                     "Sec",                    0,  0, 255, false, false},
    {9,  "Modem Receive Level",               "-dBm",                   0,  0, 255, true,  true},
    {10, "DTR Disconnect Delay",              "10ms",                   3,  0, 255, false, false},
    {11, "Dual Redundant Timeout",            "Sec",                    5,  5, 255, false, false},
    {12, "Command Mode Diagnostics",          "",                       0,  0, 8,   false, true},
    {13, "Not Implemented",                   "",                       1,  0, 255, true,  false},
    {14, "Max Packet Size",                   "x4 Bytes",               62, 0, 255, false, false},
    {15, "Break Length",                      "20ms",                   0,  0, 255, false, false},
    {16, "Transmit Hold-off",                 "50ms",                   0,  0, 255, false, false},
    {17, "Receive Hold-off",                  "50ms",                   0,  0, 255, false, false},
    {18, "RS-232 Rx Buffer Threshold",        "Bytes",                  0,  0, 255, false, false},
    {19, "RS-232 Rx Timeout",                 "ms",                     0,  0, 255, false, false},
    {20, "RS-485 Rx Buffer Threshold",        "Bytes",                  0,  0, 255, false, false},
    {21, "RS-485 Rx Timeout",                 "ms",                     0,  0, 255, false, false},
    {22, "Default System Address - High",     "",                       0,  0, 255, false, false},
    {23, "Default System Address - Low",      "",                       0,  0, 255, false, false},
    {24, "System Address - High",             "",                       0,  0, 255, false, false},
    {25, "System Address - Low",              "",                       0,  0, 255, false, false},
    {26, "Lead-In Tone Time",                 "4ms",                    10, 0, 255, false, false},
    {27, "Transmitter Hold-Up Time",          "ms",                     0,  0, 255, false, false},
    {28, "Transmitter Tail Time",             "ms",                     0,  0, 255, false, false},
    {29, "Unack Retries",                     "",                       0,  0, 255, false, false},
    {30, "Ackmode Retries",                   "",                       5,  0, 255, false, false},
    {31, "Radio Flags",                       "",                       0,  0, 255, true,  true},
    {32, "Module Temperature",                "Deg C +40 Deg C offset", 0,  0, 255, true,  true},
    {33, "State of Digital Input",            "",                       0,  0, 255, false, true},
    {34, "Battery Voltage",                   "0.1V",                   0,  0, 255, true,  true},
    {35, "Supply Voltage",                    "0.1V",                   0,  0, 255, true,  true},
    {36, "System Channel Duty Cycle",         "%",                      0,  0, 255, true,  true},
}};
// clang-format on

constexpr std::array<std::uint8_t, kSRegisterCount> DefaultSRegisters() {
  std::array<std::uint8_t, kSRegisterCount> values{};
  for (const auto& r : kSRegisters) values[r.number] = r.defaultValue;
  return values;
}

// The registers that hold the system address, high byte first.
inline constexpr int kDefaultSystemAddressRegister = 22;  // S22/S23
inline constexpr int kSystemAddressRegister = 24;         // S24/S25
inline constexpr int kDigitalInputStateRegister = 33;
// The system channel's duty cycle, which units hold from firmware version 3 on.
inline constexpr int kDutyCycleRegister = 36;

struct BaudRateInfo {
  int bitsPerSecond;
  std::string_view text;
};

// Radio baud (B), by band width.
inline constexpr std::array<BaudRateInfo, 4> kRadioBaudNarrow = {{
    {1200, "1200"}, {2400, "2400"}, {4800, "4800"}, {9600, "9600"},
}};
inline constexpr std::array<BaudRateInfo, 4> kRadioBaudWide = {{
    {2400, "2400"}, {4800, "4800"}, {9600, "9600"}, {19200, "19,200"},
}};

// Serial baud (R and C); row 0 is "automatic", which lists without it leave out.
inline constexpr std::array<BaudRateInfo, 16> kSerialBaud = {{
    {0, "automatic"}, {600, "600"},       {1200, "1200"},     {2400, "2400"},
    {4800, "4800"},   {9600, "9600"},     {14400, "14,400"},  {19200, "19,200"},
    {28800, "28,800"}, {31250, "31,250"}, {38400, "38,400"},  {57600, "57,600"},
    {76800, "76,800"}, {93750, "93,750"}, {115200, "115,200"}, {187500, "187,500"},
}};

// Character type (&A, &B).
inline constexpr std::array<std::string_view, 6> kCharacterTypes = {
    "N_8_1", "N_8_2", "E_7_1", "O_7_1", "E_8_1", "O_8_1"};
// Flow control (&K).
inline constexpr std::array<std::string_view, 5> kFlowControls = {
    "None", "CTS_RTS", "Combined_CTS_RTS", "Remote_CTS_RTS", "XON_XOFF"};
// DCD control (&C).
inline constexpr std::array<std::string_view, 3> kDCDControls = {
    "Always ON", "HIGH on connect LOW otherwise", "Allways ON (Pulse low on disconnect)"};
// DTR control (&D).
inline constexpr std::array<std::string_view, 4> kDTRControls = {
    "Ignore", "goto Command mode", "disconnect and goto command mode",
    "disconnect and goto low Power mode"};
// CRC check (&E).
inline constexpr std::array<std::string_view, 4> kCRCChecks = {
    "Disable", "On RS232", "On RS485", "On RS232 & RS485"};
// Result codes (X).
inline constexpr std::array<std::string_view, 4> kResultCodes = {
    "Basic", "ATX0 + Connect Messages", "ATX1 + Busy Messages", "ATX2 + Ring Messages"};
// Digital IO / dual redundancy (#O).
inline constexpr std::array<std::string_view, 5> kDigitalIOModes = {
    "OFF / read Input", "ON", "Communication Link State", "Dual Redundant Primary",
    "Dual Redundant Secondary"};
// Dual-redundancy state reported in S33.
inline constexpr std::array<std::string_view, 7> kDualRedundancyStates = {
    "OFF", "ON", "Active Primary", "Active Secondary", "Active Primary - No Secondary Detected",
    "Inactive Primary", "Inactive Secondary"};

// The text of an option value; empty for a value outside the table.
template <typename Table>
constexpr std::string_view OptionText(const Table& table, int index) {
  if (index < 0 || index >= static_cast<int>(table.size())) return {};
  if constexpr (std::is_same_v<typename Table::value_type, BaudRateInfo>) {
    return table[index].text;
  } else {
    return table[index];
  }
}

}  // namespace model
