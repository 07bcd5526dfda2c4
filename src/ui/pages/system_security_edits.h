#pragma once
// The security edits of the system settings page, without a window: choosing individual or
// system security, the system string, the key and the password that protects them in the system
// file. They work on the page's record and ask the user through SecurityPrompts; the page shows
// the record again after each edit (radios from the mode, the password box from the password),
// so a refused or cancelled edit puts the controls back as they were.
//
// Every accepted edit marks the settings unsaved, the choice of system security through its
// radio button included, so that closing asks before the new key is lost. Cancelling the new
// password of a box just checked unchecks it again and changes nothing; cancelling Change
// Password keeps the password there was. An accepted system string makes the system's key come
// from the string, an accepted key makes it the key typed, whichever there was before.

#include <optional>
#include <string>

#include "files/system_file_host.h"
#include "model/unit/unit_aes.h"

namespace ui {

// How the security edits reach the user and the system tree.
class SecurityPrompts {
 public:
  virtual ~SecurityPrompts() = default;
  // Whether the system holds units, whose keys a change of security would invalidate.
  virtual bool SystemHoldsUnits() = 0;
  // "Changing the system security settings will require the reprogramming of all units in the
  // system" (warning, OK/Cancel); true for OK.
  virtual bool ConfirmReprogramming() = 0;
  // The password dialog in entry mode; nothing when cancelled.
  virtual std::optional<std::string> EnterPassword() = 0;
  // "Incorect password" (error).
  virtual void ShowIncorrectPassword() = 0;
  // A new password typed twice (6 to 34 characters); nothing when cancelled.
  virtual std::optional<std::string> NewPassword() = 0;
  // "Are you sure you want to turn password protection off?" (information, Yes/No); true for Yes.
  virtual bool ConfirmProtectionOff() = 0;
  // The security choice: 0 cancelled, 1 system string, 2 key.
  virtual int ChooseSecurity() = 0;
  // The system string typed twice, masked, starting from `text`; false when cancelled.
  virtual bool EditSystemString(std::string& text) = 0;
  // The key typed (twice when `confirm`), starting from `key` when `haveKey`, else from empty
  // fields; false when cancelled.
  virtual bool EditAESKey(model::TAESKey& key, bool haveKey, bool confirm) = 0;
};

// What an edit did, for the page to act on.
struct SecurityEditResult {
  bool changed = false;       // the record changed: the settings are unsaved
  bool applyToUnits = false;  // the units take the system's security (whether it applies) anew
};

class SystemSecurityEdits {
 public:
  SystemSecurityEdits(files::TSystemSettings& record, SecurityPrompts& prompts)
      : record_(record), prompts_(prompts) {}

  // The radio buttons.
  SecurityEditResult ChooseIndividualSecurity();
  SecurityEditResult ChooseSystemSecurity();
  // The "Edit System String" and "Edit AES Key" buttons.
  SecurityEditResult EditSystemStringClicked();
  SecurityEditResult EditAESKeyClicked();
  // The password box, checked or unchecked by the user, and "Change Password".
  SecurityEditResult PasswordBoxChecked();
  SecurityEditResult PasswordBoxUnchecked();
  SecurityEditResult ChangePasswordClicked();

  // Whether the password protects the security settings, as the page's checked password box
  // shows: only in system security. A new system keeps the last one's password unchecked.
  static bool PasswordProtects(const files::TSystemSettings& record);
  // Before every security edit: with units, the reprogramming question; with the password box
  // checked, the password. False when the user refused or did not give it.
  bool ConfirmSecurityChange();
  // The password entered must be the record's; a wrong one says so.
  bool CheckPassword();

  // The encryption value the units take for a security mode: 0 individual, 2 system.
  static std::uint8_t EncryptionOf(int securityMode) { return securityMode == 0 ? 0 : 2; }

 private:
  bool EditSystemString();
  bool EditAESKey(bool confirm);
  void SetMode(std::uint8_t mode);

  files::TSystemSettings& record_;
  SecurityPrompts& prompts_;
};

}  // namespace ui
