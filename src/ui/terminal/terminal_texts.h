#pragma once
// The texts of the terminal window, defined once.
#include <cstdint>
#include <string>
#include <string_view>

namespace terminal::texts {

inline constexpr char kCaption[] = "Serial communications terminal";
inline constexpr char kPortLabel[] = "Port";
inline constexpr char kBaudLabel[] = "Baud rate";
inline constexpr char kConnect[] = "Connect";
inline constexpr char kLogToFile[] = "Log to file";
inline constexpr char kHint[] =
    "Hint: to send a control character hold down the shift key. eg. to send Ctrl-C press "
    "Ctrl+Shift+C";
inline constexpr char kNotAbleToOpen[] =
    "Not able to open serial port\r\nAnother application may have it open";
inline constexpr char kConnectionLost[] =
    "Connection lost\r\nCheck connection box to retry connection";
inline constexpr char kLogDialogTitle[] = "Log Comms to...";
inline constexpr char kLogFilter[] = "Text File|*.txt";
inline constexpr char kLogSuffix[] = "txt";
inline constexpr char kOverwritePrefix[] = "Overwrite the contents of ";
inline constexpr char kLoggingPrefix[] = "Logging Comms to ";
inline constexpr char kLogDisabled[] = "Log to File Disabled.";
// A baud rate the device did not take on the open port, which keeps the rate it had.
inline std::string RateRefused(int comNumber, std::uint32_t refused, std::string_view cause,
                               std::uint32_t kept) {
  return "COM" + std::to_string(comNumber) + " did not take " + std::to_string(refused) +
         " baud: " + std::string(cause) + "\r\nThe port stays at " + std::to_string(kept) +
         " baud.";
}

// The terminal's name for a screen reader.
inline constexpr char kTerminalName[] = "Terminal";

// The baud rates offered, in their order.
inline constexpr int kBaudRates[] = {300,   600,   1200,  2400,  4800,  9600,  14400,
                                     19200, 28800, 31250, 38400, 57600, 76800, 115200};

}  // namespace terminal::texts
