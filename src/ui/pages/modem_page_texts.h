/*
 * Defines the page's user-visible texts as plain C strings marked for Qt's translation extractor,
 * plus two helpers that translate them where they are shown. The constants hold only the English
 * source text; nothing is translated until PageText or PageMessage is called with one, so whatever
 * translator is installed at that moment decides the language. Every marker and the lookup use the
 * same context, "TFrame_Modem", and that shared context is what ties the extracted entries to the
 * run-time lookups.
 */
#pragma once
// The modem page's own texts: captions of its pages, groups and controls, the items of its lists
// and its messages, defined once and spelt exactly as users see them. Each is translated where
// it is shown (PageText); tests compare with the literal text.

#include <QCoreApplication>
#include <QString>

#include <array>
#include <string>

namespace ui::page {

// translate looks up the exact source text within the context and returns it unchanged when no
// translation matches, so any change of spelling, including trailing spaces, punctuation or line
// breaks, silently falls back to English until the translations are redone.
inline QString PageText(const char* text) {
  return QCoreApplication::translate("TFrame_Modem", text);
}
// For callers that take std::string, such as the message and error boxes. The result is the
// translated text as UTF-8, so it must never be compared with the constants; only the untranslated
// constants are stable.
inline std::string PageMessage(const char* text) { return PageText(text).toStdString(); }

// QT_TRANSLATE_NOOP only marks the literal for extraction and yields it unchanged, so each name is
// a compile-time pointer to the English text. Its context must stay equal to the one PageText
// passes. The macro is undefined at the end of the header, so no other file can use it.
#define K762_PAGE_TEXT(name, text) inline constexpr const char* name = QT_TRANSLATE_NOOP("TFrame_Modem", text)

// --- Pages ---
K762_PAGE_TEXT(kTabRadioStats, "Radio Stats");
K762_PAGE_TEXT(kTabRadio, "Radio");
K762_PAGE_TEXT(kTabModem, "Modem");
K762_PAGE_TEXT(kTabGeneral, "General");
K762_PAGE_TEXT(kTabRouting, "Routing");
K762_PAGE_TEXT(kTabRS232, "RS232");
K762_PAGE_TEXT(kTabRS485, "RS485");
K762_PAGE_TEXT(kTabSRegs, "S Regs");
K762_PAGE_TEXT(kTabConfigSettings, "Config Settings");
K762_PAGE_TEXT(kTabDIORedundancy, "DIO Redundancy");

// --- Operating mode and mode settings ---
K762_PAGE_TEXT(kOperatingMode, "Operating Mode");
K762_PAGE_TEXT(kUnacknowledgedMode, "Unacknowledged Mode");
K762_PAGE_TEXT(kAcknowledgedMode, "Acknowledged Mode");
K762_PAGE_TEXT(kOptimalPathRouting, "Optimal Path Routing");
K762_PAGE_TEXT(kModeSettings, "Mode Settings");
K762_PAGE_TEXT(kRS232Path, "RS232 path");
K762_PAGE_TEXT(kRS485Path, "RS485 path");
K762_PAGE_TEXT(kOPRPaths, "OPR Paths");
// A plain three-dot caption, still routed through translation like every other text.
K762_PAGE_TEXT(kEllipsis, "...");
// Names a screen reader reads for controls that have no label of their own beside them.
K762_PAGE_TEXT(kRoutingDialog, "Routing");
K762_PAGE_TEXT(kStoredNumber, "Stored Number");
K762_PAGE_TEXT(kProtocolSelection, "OPR Mode protocol");
K762_PAGE_TEXT(kCommunicationLog, "Communication log");
K762_PAGE_TEXT(kUnitSettings, "Unit settings");
K762_PAGE_TEXT(kConnectionAttempts, "Connection Attempts");
K762_PAGE_TEXT(kS7, "S7");
K762_PAGE_TEXT(kDTRDisconnectDelay, "DTR Disconnect Delay");
K762_PAGE_TEXT(kS10, "S10");
K762_PAGE_TEXT(kX10ms, "x10ms");
K762_PAGE_TEXT(kLinkCheckTime, "Link Check Time");
K762_PAGE_TEXT(kSecondsS6, "(s) S6");
K762_PAGE_TEXT(kInactivityTimeout, "Inactivity Timeout");
// The doubled backslash is a C++ escape; users see AT\T.
K762_PAGE_TEXT(kSecondsT, "(s) AT\\T");
K762_PAGE_TEXT(kBroadcastSettings, "Broadcast Settings (Addresses 0 & 128)");
K762_PAGE_TEXT(kForwardBroadcast, "Forward broadcast messages");
K762_PAGE_TEXT(kCopyBroadcast, "Copy broadcast messages out serial port");
K762_PAGE_TEXT(kHop, "Hop");
// The F10 and Esc keys named here are the ones the stored-number edits handle.
K762_PAGE_TEXT(kZ0Hint, "F10 - Build, ESC - Cancel editted changes");

// --- Radio Stats ---
K762_PAGE_TEXT(kAlarms, "Alarms");
K762_PAGE_TEXT(kTemperature, "Temperature");
// A universal character name keeps the source ASCII; Qt reads the compiled bytes as UTF-8 when it
// looks the text up.
K762_PAGE_TEXT(kDegree, "\u00b0");
K762_PAGE_TEXT(kCelsius, "C");
K762_PAGE_TEXT(kRSSI, "RSSI");
K762_PAGE_TEXT(kSupplyVoltage, "Supply Voltage");
K762_PAGE_TEXT(kBatteryVoltage, "Battery Voltage");
K762_PAGE_TEXT(kDutyCycle, "Duty Cycle");
K762_PAGE_TEXT(kDigitalIO, "Digital I/O");
K762_PAGE_TEXT(kUpdate, "Update");

// --- Radio ---
K762_PAGE_TEXT(kTxFrequency, "TX Frequency");
K762_PAGE_TEXT(kRxFrequency, "RX Frequency");
K762_PAGE_TEXT(kTxRange, "TX Range");
K762_PAGE_TEXT(kRxRange, "RX Range");
K762_PAGE_TEXT(kFrequencyIncrement, "Frequency Increment");
K762_PAGE_TEXT(kBandWidth, "Band Width");
K762_PAGE_TEXT(kPowerLevel, "Power Level");
K762_PAGE_TEXT(kRadioBaudRate, "Radio Baud Rate");
K762_PAGE_TEXT(kRadioParametersUnknown, "Radio parameters are not configured");
K762_PAGE_TEXT(kDutyCycleLimit, "Duty Cycle Limit");
K762_PAGE_TEXT(kPercent, "%");
K762_PAGE_TEXT(kATD, "AT#D");
K762_PAGE_TEXT(kDutyCycleTime, "Duty Cycle Time");
K762_PAGE_TEXT(kMinutes, "minutes");
K762_PAGE_TEXT(kATT, "AT#T");
K762_PAGE_TEXT(kCalibrateRadio, "Calibrate Radio");
K762_PAGE_TEXT(kConfigureRadio, "Configure Radio");
K762_PAGE_TEXT(kReloadRadio, "Reload Radio Configuration");

// --- Modem: General and Routing ---
K762_PAGE_TEXT(kSystemAddress, "System Address");
K762_PAGE_TEXT(kS24S25, "S24-S25");
K762_PAGE_TEXT(kUnitAddress, "Unit Address");
K762_PAGE_TEXT(kATU, "AT&U");
K762_PAGE_TEXT(kDCD, "DCD");
K762_PAGE_TEXT(kDTR, "DTR");
K762_PAGE_TEXT(kCRC, "CRC");
K762_PAGE_TEXT(kEncryption, "Encryption");
K762_PAGE_TEXT(kBreakSignalHandling, "Break Signal Handling");
K762_PAGE_TEXT(kRemoteAccess, "Remote Access");
K762_PAGE_TEXT(kAbortConnection, "Abort connection attemps on character");
K762_PAGE_TEXT(kAESKey, "AES Key");
K762_PAGE_TEXT(kSystemString, "SystemString");
K762_PAGE_TEXT(kSetPassword, "Set Password");
K762_PAGE_TEXT(kStoredNumbers, "Stored Numbers");

// --- RS232, RS485 ---
K762_PAGE_TEXT(kBaudRate, "Baud Rate");
K762_PAGE_TEXT(kCharacterType, "Character Type");
K762_PAGE_TEXT(kFlowControl, "Flow Control");
K762_PAGE_TEXT(kRxBufferThreshold, "Rx Buffer Threshold");
K762_PAGE_TEXT(kRxTimeout, "Rx Timeout");
K762_PAGE_TEXT(kS18, "S18");
K762_PAGE_TEXT(kS19, "S19");
K762_PAGE_TEXT(kS20, "S20");
K762_PAGE_TEXT(kS21, "S21");
K762_PAGE_TEXT(kPLCMode, "PLC Mode");
// In a button caption the ampersand marks the next letter as the keyboard mnemonic (Alt+C); it is
// not displayed, but it is part of the text a translation must match.
K762_PAGE_TEXT(kRecalculate, "Re&calculate Threshold and Timeout");

// --- Config Settings ---
K762_PAGE_TEXT(kLocalEcho, "Local Echo");
K762_PAGE_TEXT(kQuietResponse, "Quiet Response");
K762_PAGE_TEXT(kVerbose, "Verbose (ie. not numerical)");
K762_PAGE_TEXT(kExtendedResponseCodes, "Extended Response Codes");

// --- DIO Redundancy ---
K762_PAGE_TEXT(kDigitalIOMode, "Digital I/O / Dual Redundancy");
K762_PAGE_TEXT(kDualRedundantTimeout, "Dual Redundant Timeout (Sec)");
K762_PAGE_TEXT(kS11, "S11");
K762_PAGE_TEXT(kForceStandby, "Force Standby");
K762_PAGE_TEXT(kPrimary, "Primary");
K762_PAGE_TEXT(kSecondary, "Secondary");
K762_PAGE_TEXT(kReadCurrentState, "Read Current State");
K762_PAGE_TEXT(kCurrentState, "Current State");

// --- Lists ---
inline constexpr std::array<const char*, 3> kFlowControlItems = {
    QT_TRANSLATE_NOOP("TFrame_Modem", "None"), QT_TRANSLATE_NOOP("TFrame_Modem", "CTS/RTS"),
    QT_TRANSLATE_NOOP("TFrame_Modem", "XON-XOFF")};
// List items are marked with QT_TRANSLATE_NOOP directly because the macro defines one named
// constant; each element still needs PageText where it is put into a control.
inline constexpr std::array<const char*, 3> kEncryptionItems = {
    QT_TRANSLATE_NOOP("TFrame_Modem", "Disabled"),
    QT_TRANSLATE_NOOP("TFrame_Modem", "Enabled on TX"),
    QT_TRANSLATE_NOOP("TFrame_Modem", "Enabled on TX, forced on RX")};
inline constexpr std::array<const char*, 4> kExtendedResponseItems = {
    QT_TRANSLATE_NOOP("TFrame_Modem", "Basic"),
    QT_TRANSLATE_NOOP("TFrame_Modem", "+ Connect Messages"),
    QT_TRANSLATE_NOOP("TFrame_Modem", "+ Busy Messages"),
    QT_TRANSLATE_NOOP("TFrame_Modem", "+ Ring Messages")};
inline constexpr std::array<const char*, 5> kDigitalIOItems = {
    QT_TRANSLATE_NOOP("TFrame_Modem", "OFF / Read Input"), QT_TRANSLATE_NOOP("TFrame_Modem", "ON"),
    QT_TRANSLATE_NOOP("TFrame_Modem", "Communication Link State"),
    QT_TRANSLATE_NOOP("TFrame_Modem", "Dual Redundant Primary"),
    QT_TRANSLATE_NOOP("TFrame_Modem", "Dual Redundant Secondary")};
// Widget object names, not captions: they carry no translation marker, so a translation never
// renames them. They pair with kDigitalIOItems entry for entry, five each, in the same order.
inline constexpr std::array<const char*, 5> kDigitalIOButtons = {
    "RadioButton_DIOOFF", "RadioButton_DIOON", "RadioButton_CommunicationLinkState",
    "RadioButton_DualRedundPrimary", "RadioButton_DualRedundSecondary"};

// --- Status bar and its menus ---
K762_PAGE_TEXT(kLoaded, "Loaded");
K762_PAGE_TEXT(kSaved, "Saved");
K762_PAGE_TEXT(kMenuDisconnect, "Disconnect");
K762_PAGE_TEXT(kMenuConfigPort, "Config Port");
K762_PAGE_TEXT(kMenuRS232, "RS232");
K762_PAGE_TEXT(kMenuRS485, "RS485");
K762_PAGE_TEXT(kMenuBER, "BER");
K762_PAGE_TEXT(kMenuConfigOverRadio, "Config Over Radio");

// --- Stored-number edits ---
K762_PAGE_TEXT(kStoredNumberKeys, "F10 - Open form\r\nESC - Cancel changes");

// --- Messages ---
K762_PAGE_TEXT(kErrorLoadingData, "Error Loading data from the ");
// Texts that end in a space, as the one above does, are prefixes; the caller appends a name or a
// number after the translated text.
K762_PAGE_TEXT(kErrorCommunicatingWithUnit, "Error communicating with unit");
// This and the next text are the two halves of one message with the serial number placed between
// them; the opening bracket here pairs with the closing one there, and each half is translated on
// its own.
K762_PAGE_TEXT(kDifferentSerial, "The connected modem has a different serial number [");
K762_PAGE_TEXT(kDifferentSerialEnd, "] to that in the configuration");
K762_PAGE_TEXT(kReplaceConfiguration, "Replace the existing configuration of this modem?");
K762_PAGE_TEXT(kWriteAborted, "Write aborted");
K762_PAGE_TEXT(kFactoryDefaults, "This will set the modem to factory defaults");
// The "\r\n" breaks are part of the source text, so a translation has to be entered against this
// exact text, breaks and the trailing space included.
K762_PAGE_TEXT(kFactoryDefaultsOverRadio,
               "This will set the modem to factory defaults\r\n\r\nThe communication link will be "
               "lost if you continue\r\n\r\nContinue? ");
K762_PAGE_TEXT(kErrorCommunicatingWithModem, "Error communicating with modem");
K762_PAGE_TEXT(kErrorCommunicatingDefault, "Error Communicating with modem");
K762_PAGE_TEXT(kCommunicationError, "Communication Error");
K762_PAGE_TEXT(kNotThisModem,
               "The active configuration is not the one for the currently connected "
               "modem!\r\n\r\nActive configuration serial number:");
// The trailing spaces are part of the text and are kept in the lookup key.
K762_PAGE_TEXT(kConnectedSerial, "Connected unit serial number:      ");
K762_PAGE_TEXT(kOverWriteData, "This will over write the existing data");
K762_PAGE_TEXT(kReplaceCurrentConfiguration, "This action will replace the current configuration");
K762_PAGE_TEXT(kErrorFileSerial, "Error loading config file serial number");
K762_PAGE_TEXT(kFileForDifferentUnit,
               "Configuration File is for a different Unit\r\n\r\nSerial number: ");
K762_PAGE_TEXT(kErrorReadingFile, "Error reading configuration File");
K762_PAGE_TEXT(kErrorSavingFile, "Error saving configuration file");
K762_PAGE_TEXT(kFileExists, "File allready exist!\r\n\r\nReplace it?");
// The Yes and No lines describe the answers of a Yes/No question box, so the caller must treat Yes
// as replacing the record and No as saving to a new file.
K762_PAGE_TEXT(kDifferentUnitInFile,
               "A different unit configuration was previously saved to this file\r\n\r\nYes - "
               "Replace exist record\r\nNo  - Save as new file");
// These three are prefixes: the model name or version number is appended after the translated
// text.
K762_PAGE_TEXT(kModem, "Modem: ");
K762_PAGE_TEXT(kModemFirmware, "Modem Firmware version: ");
K762_PAGE_TEXT(kRadioFirmware, "Radio Firmware version: ");
K762_PAGE_TEXT(kVersionNotLoaded, "Version not loaded !");

#undef K762_PAGE_TEXT

}  // namespace ui::page
