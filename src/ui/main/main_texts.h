#pragma once
// The main window's own texts, defined once and spelt exactly as users see them. Captions of the
// menus and tool bar are kept with their items in main_menus.cpp.

#include <string>
#include <string_view>

namespace ui::MainTexts {

inline constexpr std::string_view kUsage =
    "A path/file name may be specified on the command line.";
inline constexpr std::string_view kConnectedToRemote = "Connected to remote unit";
inline constexpr std::string_view kSystemNotSavedOnExit =
    "The system configuration has not been saved to file\r\n\r\nSave configuration before exit?";
inline constexpr std::string_view kSystemNotSaved =
    "The system configuration has not been saved to file\r\n\r\nSave to file?";
inline constexpr std::string_view kRemoteNotSaved =
    "The remote configuration has not been saved to file\r\n\r\nContinue to exit without saving?";
inline constexpr std::string_view kLocalNotSaved =
    "The local configuration has not been saved to file\r\n\r\nContinue to exit with out saving?";
// The cause after "Error Opening File: " + the path when the mode has nothing to load a file into.
inline constexpr std::string_view kNothingOpensFiles = "files cannot be opened in this mode";

// The warning of a second copy in system mode, with the application's title.
inline std::string AlreadyRunning(std::string_view title) {
  return "The " + std::string(title) +
         " is already running!!!\r\n\r\nOpening the same configuration file twice may result in "
         "the LOSS OF DATA\r\nand is NOT RECOMMENDED\r\n\r\nContinue?";
}

// The warning of a system-mode start whose single-instance lock could not be taken, with the
// application's title and what failed; the program starts after it.
inline std::string InstanceCheckFailed(std::string_view title, std::string_view cause) {
  return "The " + std::string(title) + " cannot check whether another copy of it is running: " +
         std::string(cause) + "\r\n\r\nThe program starts without this check.";
}

}  // namespace ui::MainTexts
