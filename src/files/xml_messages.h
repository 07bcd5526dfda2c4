#pragma once

#include <string>
#include <string_view>

namespace files {

// The messages of unit and system files, defined once and spelt exactly as users see them.
namespace XMLMessages {

inline constexpr std::string_view kVersionInformation = "Error reading version information";
inline constexpr std::string_view kSoftwareVersion = "Error reading software version";
inline constexpr std::string_view kFileVersion = "Error reading file version";
inline constexpr std::string_view kFileDetails = "Error loading configuration file details";
inline constexpr std::string_view kReadingFile = "Error reading configuration File";
inline constexpr std::string_view kOpeningFile = "Error Opening File: ";
inline constexpr std::string_view kSavingFile = "Error Saving file, ";

inline constexpr std::string_view kSecurityCorrupted =
    "File has been corrupted\r\n\r\nIgnoring security settings";
inline constexpr std::string_view kIncorrectPassword = "Incorrect password";
inline constexpr std::string_view kProcessingPassword = "Error processing password";
inline constexpr std::string_view kSystemStringData = "Error in system string data";
// The warning after a load whose system string, stored unprotected, gives no key; the cause
// follows after a blank line.
inline constexpr std::string_view kSystemStringGivesNoKey =
    "The system string in the file gives no encryption key. A system string or key must be "
    "entered before units are written.";
inline constexpr std::string_view kKeyCorrupted = "AESKey data corrupted\r\n\r\nContinuing to load";
inline constexpr std::string_view kSystemAddress =
    "Error reading system address\r\n\r\nSystem address will be set to the value in first "
    "configuration or a new value";

// The warning after a load that replaced values it could not take as they stood, with a line
// each after a blank line: "North pump, Retries: '9' replaced with 5". kSettingsOwner names the
// system's own values in those lines.
inline constexpr std::string_view kReplacedValues =
    "Some values in the file could not be used as they are and were replaced. Saving the system "
    "stores the values used.";
inline constexpr std::string_view kSettingsOwner = "System settings";

// "'" + file + "' is not a " + title + " configuration file"
std::string NotAConfigurationFile(std::string_view file, std::string_view title);
inline constexpr std::string_view kSecurityCleared =
    "Its security settings will be cleared and must be entered again.";

// The question before loading a file written by an earlier or a later program version; the
// upgrade of a file that holds security settings clears them, and the question says so.
std::string EarlierVersionQuestion(std::string_view fileVersion, bool clearsSecurity);
std::string LaterVersionQuestion(std::string_view fileVersion);
// A message of the files with its details after a blank line, when there are any.
std::string WithDetails(std::string_view message, std::string_view details);

}  // namespace XMLMessages

}  // namespace files
