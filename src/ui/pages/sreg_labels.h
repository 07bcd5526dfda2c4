#pragma once
// The labels of the S-register spins on the "S Regs" pages, each on the register it describes,
// and which of them the user may not change: the status registers the unit reports (read-only)
// and S13, which the unit does not implement (disabled).

#include <array>
#include <string_view>

#include "model/unit/unit_tables.h"

namespace ui::page {

// clang-format off
inline constexpr std::array<std::string_view, model::kSRegisterCount> kSRegisterLabels = {
    "Connection Attempts before Answer",  // S0
    "ESC Seq Guard Time (x20ms)",         // S1
    "Escape Sequence Character",          // S2
    "Carriage Return Character",          // S3
    "Line Feed Character",                // S4
    "Back Space Character",               // S5
    "Link Check Time (s)",                // S6
    "Connection Attempts",                // S7
    "Test duration (s)",                  // S8
    "Modem Receive Level (-dBm)",         // S9
    "DTR Disconnect Delay (10ms)",        // S10
    "Dual Redundant Timeout (Sec)",       // S11
    "Command Mode Diagnostics",           // S12
    "Not Implemented",                    // S13
    "Max Packet Size (x4 bytes)",         // S14
    "Break Length (x20ms)",               // S15
    "Transmit Hold-off (x50ms)",          // S16
    "Receive Hold-off (x50ms)",           // S17
    "RS-232 Rx Buffer Threshold",         // S18
    "RS-232 Rx Timeout (ms)",             // S19
    "RS-485 Rx Buffer Threshold",         // S20
    "RS-485 Rx Timeout (ms)",             // S21
    "Default System Address - High",      // S22
    "Default System Address - Low",       // S23
    "System Address - High",              // S24
    "System Address - Low",               // S25
    "Lead-In Tone Time (x4ms)",           // S26
    "Transmitter Hold-Up Time (ms)",      // S27
    "Transmitter Tail Time (ms)",         // S28
    "Unack Retries",                      // S29
    "Ackmode Retries",                    // S30
    "Radio Flags (0 for OK)",             // S31
    "Module Temperature + 40 Deg C",      // S32
    "State of Digital Input",             // S33
    "Battery Voltage",                    // S34
    "Supply Voltage",                     // S35
    "System Channel Duty Cycle (%)",      // S36
};
// clang-format on

// The status registers (S9, S12, S31 to S36): shown, never changed by the user.
constexpr bool IsReadOnlyRegister(int number) { return model::kSRegisters[number].neverWritten; }
inline constexpr int kNotImplementedRegister = 13;

// The sub-pages of "S Regs" and the registers each holds.
struct SRegisterPage {
  std::string_view caption;
  int first;
  int last;
};
inline constexpr std::array<SRegisterPage, 4> kSRegisterPages = {{
    {"S 0..8", 0, 8}, {"S 9..17", 9, 17}, {"S 18..26", 18, 26}, {"S 27..36", 27, 36}}};

}  // namespace ui::page
