#pragma once
// The texts of the terminal window, defined once.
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
// The terminal's name for a screen reader.
inline constexpr char kTerminalName[] = "Terminal";

// The baud rates offered, in their order.
inline constexpr int kBaudRates[] = {300,   600,   1200,  2400,  4800,  9600,  14400,
                                     19200, 28800, 31250, 38400, 57600, 76800, 115200};

}  // namespace terminal::texts
