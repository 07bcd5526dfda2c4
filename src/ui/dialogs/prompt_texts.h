#pragma once
// The texts of the prompt dialogs and the calibration dialog, defined once: captions, labels and
// buttons, spelt exactly as users see them. Each is marked for translation in the
// context "Prompts"; PromptText() gives the translated text.

#include <QString>
#include <QtGlobal>

namespace ui::prompt_texts {

#define K762_PROMPT_TEXT(name, text) \
  inline constexpr const char name[] = QT_TRANSLATE_NOOP("Prompts", text)

// Buttons several dialogs share.
K762_PROMPT_TEXT(kOk, "&OK");
K762_PROMPT_TEXT(kCancel, "&Cancel");

// The password dialog.
K762_PROMPT_TEXT(kPasswordCaption, "Advanced Access");
K762_PROMPT_TEXT(kNewPasswordCaption, "New Password");
K762_PROMPT_TEXT(kEnterPasswordCaption, "Password");
K762_PROMPT_TEXT(kPasswordLabel, "Password");
K762_PROMPT_TEXT(kReEnterPasswordLabel, "Re Enter Password");
K762_PROMPT_TEXT(kMinimumLengthLabel, "Minimum password length:");
K762_PROMPT_TEXT(kMaximumLengthLabel, "Maximum password length:");

// The communication retries window.
K762_PROMPT_TEXT(kRetriesCaption, "Communication Retries");
K762_PROMPT_TEXT(kRetriesLabel, "Retries:");

// The connection-change warning before a write.
K762_PROMPT_TEXT(kWarningCaption, "Connection Change WARNING");
K762_PROMPT_TEXT(kWarningFirstLine,
                 "The following changes will be made to the remote units configuration ");
K762_PROMPT_TEXT(kWarningRemember,
                 "Remember to Save this configuration file so a record of communication settings "
                 "is maintained.");
K762_PROMPT_TEXT(kWarningContinue, "Continue  to  write?");
K762_PROMPT_TEXT(kWriteToRadio, "Write To Radio");
K762_PROMPT_TEXT(kSmartWriteLine1,
                 "THE COMMUNICATION LINK WILL FAIL at the completion of the write operation");
K762_PROMPT_TEXT(kSmartWriteLine2,
                 "To re-establish the link you will need to disconnect and reconnect using the "
                 "new communication settings");
K762_PROMPT_TEXT(kFullWriteLine1,
                 "THE COMMUNICATION LINK is very likely to  FAIL at the completion of the write "
                 "opperation");
K762_PROMPT_TEXT(kFullWriteLine2,
                 "To reastablish the link - disconnect and reconnect using any new communication "
                 "parameters");
K762_PROMPT_TEXT(kDisconnectLine1, "THE COMMUNICATION LINK is dependent on the above values");
K762_PROMPT_TEXT(kDisconnectLine2, "The remote unit will disconnect after this write operation.");

// The field-entry dialog (its caption and field label come from the caller).
K762_PROMPT_TEXT(kFieldPasswordLabel, "Password");
K762_PROMPT_TEXT(kFieldLabel, ".....");
// Under a serial number: the first and the last serial number a unit can hold.
K762_PROMPT_TEXT(kSerialNumberRange, "Valid range: %1 to %2");

// The stream monitor.
K762_PROMPT_TEXT(kStreamCaption, "RSSI");
// The name a screen reader reads for what the unit streams.
K762_PROMPT_TEXT(kStreamText, "Unit output");
K762_PROMPT_TEXT(kFinish, "&Finish");

// The differing system address.
K762_PROMPT_TEXT(kAddressCaption, "Different System Address");
K762_PROMPT_TEXT(kAddressDifferent, "Connected unit system address is different");
K762_PROMPT_TEXT(kProjectAddressLabel, "Project system address: ");
K762_PROMPT_TEXT(kUnitAddressLabel, "This units system address:");
K762_PROMPT_TEXT(kAddressOptions, "Options");
K762_PROMPT_TEXT(kKeepProjectAddress, "Continue using project system address");
K762_PROMPT_TEXT(kTakeUnitAddress, "Set the project system address to this units system address");
K762_PROMPT_TEXT(kReprogramWarning,
                 "WARNING: This action will require the reprogramming of all units in the system");

// The unit-address filter of the statistics.
K762_PROMPT_TEXT(kFilterCaption, "Filter by");
K762_PROMPT_TEXT(kFilterLabel, "Unit Address");

// The system string.
K762_PROMPT_TEXT(kSystemStringCaption, "Enter System String");
K762_PROMPT_TEXT(kSystemStringLabel, "System String");
K762_PROMPT_TEXT(kConfirmLabel, "Confirm");
K762_PROMPT_TEXT(kSystemStringLength, "6 to 34 Characters");

// The choice of security input.
K762_PROMPT_TEXT(kSecurityCaption, "Security Options");
K762_PROMPT_TEXT(kEnterSystemString, "Enter &System String");
K762_PROMPT_TEXT(kEnterAESKey, "Enter &AESKey");

// The calibration dialog (its caption comes from the calibration step).
K762_PROMPT_TEXT(kSave, "&Save");

#undef K762_PROMPT_TEXT

}  // namespace ui::prompt_texts

namespace ui {

// The translation of one of the texts above.
QString PromptText(const char* text);

}  // namespace ui
