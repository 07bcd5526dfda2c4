/*
 * Applies the system security page's edits to record_ through the prompts_ interface, so the rules
 * run without any window. Each handler first gets the confirmations it needs, in order: the
 * reprogramming warning when the system holds units, then the password when one protects the
 * record. It then edits the record and returns a SecurityEditResult saying whether the record
 * changed and whether the units must be reprogrammed too. A refusal or cancel at any step returns
 * kUnchanged with the record as it was.
 */
#include "ui/pages/system_security_edits.h"

namespace ui {

namespace {

constexpr std::uint8_t kIndividual = 0;
constexpr std::uint8_t kSystemString = 1;
constexpr std::uint8_t kAESKey = 2;

// kChanged sets only the first flag and kChangedForUnits sets both. Password handlers return
// kChanged and security handlers return kChangedForUnits.
constexpr SecurityEditResult kUnchanged{};
constexpr SecurityEditResult kChanged{true, false};
constexpr SecurityEditResult kChangedForUnits{true, true};

}  // namespace

bool SystemSecurityEdits::PasswordProtects(const files::TSystemSettings& record) {
  // Protection needs both a non-individual mode and a password, so a password kept under
  // individual security protects nothing.
  return record.SecurityMode != kIndividual && !record.Password.empty();
}

bool SystemSecurityEdits::ConfirmSecurityChange() {
  // The warning comes before the password, so cancelling the warning never asks for the password.
  if (prompts_.SystemHoldsUnits() && !prompts_.ConfirmReprogramming()) return false;
  if (PasswordProtects(record_) && !CheckPassword()) return false;
  return true;
}

bool SystemSecurityEdits::CheckPassword() {
  const std::optional<std::string> entered = prompts_.EnterPassword();
  if (!entered) return false;
  // The entry must match the stored password exactly. A mismatch shows the error and fails; a
  // cancel fails without a message.
  if (*entered == record_.Password) return true;
  prompts_.ShowIncorrectPassword();
  return false;
}

void SystemSecurityEdits::SetMode(std::uint8_t mode) {
  record_.SecurityMode = mode;
  // Encryption is always set from the mode here, so changing the mode through SetMode keeps the
  // two in step.
  record_.Encryption = EncryptionOf(mode);
}

bool SystemSecurityEdits::EditSystemString() {
  std::string text = record_.SystemString;
  if (!prompts_.EditSystemString(text)) return false;
  record_.SystemString = text;
  // A system string and an AES key exclude each other, so choosing one drops the other.
  record_.AESKeyEntered = false;
  SetMode(kSystemString);
  return true;
}

bool SystemSecurityEdits::EditAESKey(bool confirm) {
  model::TAESKey key = record_.AESKey;
  // The edit works on a copy, so a cancelled dialog leaves the stored key and the mode untouched.
  if (!prompts_.EditAESKey(key, record_.AESKeyEntered, confirm)) return false;
  record_.AESKey = key;
  record_.AESKeyEntered = true;
  record_.SystemString.clear();
  SetMode(kAESKey);
  return true;
}

SecurityEditResult SystemSecurityEdits::ChooseIndividualSecurity() {
  if (!ConfirmSecurityChange()) return kUnchanged;
  SetMode(kIndividual);
  record_.SystemString.clear();
  record_.Password.clear();
  return kChangedForUnits;
}

SecurityEditResult SystemSecurityEdits::ChooseSystemSecurity() {
  if (!ConfirmSecurityChange()) return kUnchanged;
  // This is read before the edit changes the mode. Under individual security a kept password reads
  // as not protecting.
  const bool wasProtected = PasswordProtects(record_);
  const int choice = prompts_.ChooseSecurity();
  // A choice of 0 (individual), an unknown choice, or a cancelled edit all give kUnchanged.
  const bool chosen =
      (choice == kSystemString && EditSystemString()) || (choice == kAESKey && EditAESKey(true));
  if (!chosen) return kUnchanged;
  // A password that protected nothing (one a new system kept from the last) does not start
  // protecting the new security unseen: the box stays unchecked.
  if (!wasProtected) record_.Password.clear();
  return kChangedForUnits;
}

SecurityEditResult SystemSecurityEdits::EditSystemStringClicked() {
  if (!ConfirmSecurityChange() || !EditSystemString()) return kUnchanged;
  return kChangedForUnits;
}

SecurityEditResult SystemSecurityEdits::EditAESKeyClicked() {
  if (!ConfirmSecurityChange() || !EditAESKey(true)) return kUnchanged;
  return kChangedForUnits;
}

SecurityEditResult SystemSecurityEdits::PasswordBoxChecked() {
  const std::optional<std::string> password = prompts_.NewPassword();
  // A cancelled or empty new password leaves record_.Password as it was.
  if (!password || password->empty()) return kUnchanged;
  record_.Password = *password;
  return kChanged;
}

SecurityEditResult SystemSecurityEdits::PasswordBoxUnchecked() {
  // Turning protection off asks for confirmation first, then for the current password; both must
  // succeed before the password is cleared.
  if (!prompts_.ConfirmProtectionOff() || !CheckPassword()) return kUnchanged;
  record_.Password.clear();
  return kChanged;
}

SecurityEditResult SystemSecurityEdits::ChangePasswordClicked() {
  // With no stored password, a new one is asked for without any check first.
  if (!record_.Password.empty() && !CheckPassword()) return kUnchanged;
  const std::optional<std::string> password = prompts_.NewPassword();
  if (!password || password->empty()) return kUnchanged;
  record_.Password = *password;
  return kChanged;
}

}  // namespace ui
