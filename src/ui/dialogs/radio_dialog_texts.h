/*
 * Holds the radio dialogs' visible strings as constexpr char arrays marked with QT_TRANSLATE_NOOP,
 * so the translation tools collect them in the RadioDialogs context while the code keeps the
 * English source text. RadioText looks a text up in that context at run time, and RadioMessage
 * turns the result into a std::string for the message box calls. The constants are inline, so each
 * file including the header shares one definition of each.
 */
#pragma once
// The texts of the radio calibration and radio configuration dialogs and of the modem page's radio
// buttons that open them, defined once and spelt exactly as users see them. Each is marked for
// translation in the context "RadioDialogs"; RadioText() gives the
// translated text, RadioMessage() the same for a message box.

#include <QCoreApplication>
#include <QString>

#include <string>

namespace ui::radio_texts {

// QCoreApplication::translate returns the source text itself when no installed translator has it,
// so without a translation these strings show as written.
inline QString RadioText(const char* text) {
  return QCoreApplication::translate("RadioDialogs", text);
}
// QString::toStdString yields UTF-8.
inline std::string RadioMessage(const char* text) { return RadioText(text).toStdString(); }

// QT_TRANSLATE_NOOP only marks the text and yields it unchanged, so the context here must stay the
// same as RadioText's, or every lookup misses.
#define K762_RADIO_TEXT(name, text) \
  inline constexpr const char name[] = QT_TRANSLATE_NOOP("RadioDialogs", text)

// Shared by both dialogs.
K762_RADIO_TEXT(kPowerLevel, "Power Level");
K762_RADIO_TEXT(kPowerWarningLabel, "Min 2 Amp supply required!");
K762_RADIO_TEXT(kPowerWarningHint,
                "WARNING: It is important to use a Power Supply that can supply at least 2 Amps "
                "when configuring a modem to Transmitt at 5 Watts!");

// The radio calibration dialog.
K762_RADIO_TEXT(kCalibrateCaption, "Calibrate Radio");
K762_RADIO_TEXT(kCalibratePowerLevel, "Calibrate Power level");
K762_RADIO_TEXT(kFrequencyOffset, "Frequency Offset");
K762_RADIO_TEXT(kDeviation, "Deviation");
K762_RADIO_TEXT(kModulationBalance, "Modulation Balance");
K762_RADIO_TEXT(kSetRSSIDefault, "Set RSSI Default");
K762_RADIO_TEXT(kRSSICalWithTestSet, "RSSI Cal with test set");
K762_RADIO_TEXT(kRSSI, "RSSI");
K762_RADIO_TEXT(kToneReversals, "Tone Reversals");
// The calibration dialog reads these five captions through kToneButtons in tone id order: OFF, 200
// Hz, 2400 Hz, 0 Hz, Random.
K762_RADIO_TEXT(kToneOff, "OFF");
K762_RADIO_TEXT(kTone200, "200 Hz");
K762_RADIO_TEXT(kTone2400, "2400 Hz");
K762_RADIO_TEXT(kTone0, "0 Hz");
K762_RADIO_TEXT(kToneRandom, "Random");
// The ampersand marks the mnemonic, so Alt+X presses Exit; kSave and kCancel give Alt+S and Alt+C
// the same way.
K762_RADIO_TEXT(kExit, "E&xit");
K762_RADIO_TEXT(kNoteTimeout,
                "Note: The transmitter has a timeout period to minimise the risk of over heating.");
K762_RADIO_TEXT(kNoteToneAgain,
                "If the transmitter stops transmitting during calibration turn tone reversals OFF "
                "and then back on again.");
K762_RADIO_TEXT(kErrorSettingTone, "Error setting tone reversal");
K762_RADIO_TEXT(kIncorrectUnit, "Incorrect Unit connected");
K762_RADIO_TEXT(kErrorSettingPower, "Error setting power Level");
K762_RADIO_TEXT(kSelectPowerLevel, "Please select a Power Level to calibrate");
K762_RADIO_TEXT(kErrorSettingLevel, "Error setting level");
// The CRLF pairs are part of the source text, so a translation must keep them to keep the blank
// line before the question.
K762_RADIO_TEXT(kRSSIDefaultQuestion,
                "This action will set the RSSI calibration to its default value\r\n\r\nContinue?");
K762_RADIO_TEXT(kErrorRSSIDefault, "Error setting RSSI default calibration");

// The radio configuration dialog.
K762_RADIO_TEXT(kConfigureCaption, "Configure Radio");
K762_RADIO_TEXT(kTxFrequency, "TX Frequency");
K762_RADIO_TEXT(kRxFrequency, "RX Frequency");
K762_RADIO_TEXT(kFrequencyHint, "Press Enter to select the nearest valid frequency");
K762_RADIO_TEXT(kFrequencyIncrement, "Frequency Increment Size");
// Captions of step ids 0 and 1 in the configuration dialog.
K762_RADIO_TEXT(kStep6250, "6250 Hz");
K762_RADIO_TEXT(kStep5000, "5000 Hz");
K762_RADIO_TEXT(kWide, "Wide");
K762_RADIO_TEXT(kNarrow, "Narrow");
K762_RADIO_TEXT(kSave, "&Save");
K762_RADIO_TEXT(kCancel, "&Cancel");
// SaveClicked joins these two with CRLF and adds kPressEnter after them.
K762_RADIO_TEXT(kTxInvalid, "Tx frequency is invalid");
K762_RADIO_TEXT(kRxInvalid, "Rx frequency is invalid");
K762_RADIO_TEXT(kPressEnter, "Press enter when editing to selected the nearest valid frequency");

// The modem page's radio buttons.
K762_RADIO_TEXT(kUnableAdvancedAccess, "Unable to gain advanced access");
K762_RADIO_TEXT(kConfiguringOverRadio,
                "Configuring radio parameters over the radio!\r\nThe configuration application "
                "will hangup the connection after the configuration changes are sent\r\nNote the "
                "new radio settings so that a connection can be reastablished");
K762_RADIO_TEXT(kConfigurationSent,
                "Radio Configuration Sent\r\nDisconnecting now!\r\n\r\nReconnect using the new "
                "frequency settings.");

#undef K762_RADIO_TEXT

}  // namespace ui::radio_texts
