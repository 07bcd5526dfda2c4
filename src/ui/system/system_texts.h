#pragma once
// The system tree's own texts, defined once and spelt exactly as users see them. Messages that
// name a unit or a path are built by the functions below; a name is
// never a format.

#include <string>
#include <string_view>

namespace ui::SystemTexts {

inline constexpr std::string_view kModemConnections = "Modem Connections";
inline constexpr std::string_view kMustUseUniqueName = "Must use a unique name";
inline constexpr std::string_view kReplaceConfiguration =
    "This action will replace the current configuration";
inline constexpr std::string_view kSystemNotSaved =
    "The system configuration has not been saved to file\r\n\r\nSave to file?";
inline constexpr std::string_view kErrorOpeningFile = "Error Opening File: ";
inline constexpr std::string_view kErrorSavingFile = "Error Saving file, ";
inline constexpr std::string_view kRemoteAccessDisabled = " - Remote Access is disabled";
inline constexpr std::string_view kAssociateToConfigure =
    "Associate a unit with this connection to configure it over the radio.";
inline constexpr std::string_view kOpenCaption = "Open";
inline constexpr std::string_view kSaveCaption = "Save As";

// The context menu's captions, in menu order (systemtree::ContextItem).
inline constexpr std::string_view kContextCaptions[] = {
    "Add Unit",     "Sort",       "Edit Unit Name (F2)", "Report",
    "Copy Configuration", "Paste Configuration", "Add Connection", "Edit Connection",
    "RSSI",         "BER",        "Remote Config",       "Disconnect",
    "Delete",       "Clear Serial Number", "Exchange Serial Number",
};

inline std::string DeleteUnitQuestion(std::string_view name) {
  return "Are you sure you want to delete Unit: " + std::string(name) + " ?";
}
inline std::string DeleteConnectionQuestion(std::string_view path, std::string_view unit) {
  return "Are you sure you want to delete connection: " + std::string(path) + " (" +
         std::string(unit) + ")" + " ?";
}
inline std::string ClearSerialNumberQuestion(std::string_view name) {
  return "Are you sure you want to clear the serial number associated with the configuration "
         "for '" +
         std::string(name) +
         "' ?\r\nCurrent frequency, transmitter power and bandwidth setings will be cleared!";
}

}  // namespace ui::SystemTexts
