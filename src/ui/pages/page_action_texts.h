#pragma once
// The modem page's texts of its serial timings, its radio session, its monitors and its security
// buttons, defined once and spelt exactly as users see them. Translated where shown (PageText, in
// modem_page_texts.h); tests compare with the literal text.

#include <QCoreApplication>

namespace ui::page {

#define K762_ACTION_TEXT(name, text) \
  inline constexpr const char* name = QT_TRANSLATE_NOOP("TFrame_Modem", text)

// --- Serial timings in PLC mode ---
K762_ACTION_TEXT(kRecalculateRS232, "Recalculate RS232 Rx Threshold (S18) and Time out (S19)?");
K762_ACTION_TEXT(kRecalculateRS485, "Recalculate RS485 Rx Threshold (S20) and Time out (S21)?");

// --- The radio session ---
K762_ACTION_TEXT(kUnableToConnect, "Unable to connect to remote Unit");
K762_ACTION_TEXT(kInvalidPassword, "Invalid password");
K762_ACTION_TEXT(kCloseWithoutSaving,
                 "The configuration has not been saved!\r\n\r\nClose connection without saving?");
K762_ACTION_TEXT(kErrorDisconnecting, "Error trying to disconnect from remote unit");

// --- Statistics and the standby commands ---
K762_ACTION_TEXT(kErrorLoadingStatistics, "Error Loading Radio Statisitcs");
K762_ACTION_TEXT(kCommandNotSupported, "Command Not Supported!\r\nThis version of firmware '");
K762_ACTION_TEXT(kNotSupportedEnd, "does not support this feature");
K762_ACTION_TEXT(kCommandFailed,
                 "Command Failed!\r\nThe unit may not be in the correct mode to accept this "
                 "command");

// --- Security buttons ---
K762_ACTION_TEXT(kErrorCommunicatingWithThe, "Error communicating with the ");

#undef K762_ACTION_TEXT

}  // namespace ui::page
