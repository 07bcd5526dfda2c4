#pragma once
// The password dialog: a password to enter ("Advanced Access", "Password"), or a new password
// typed twice ("New Password", "Remote Access") whose OK waits for both texts to be equal and
// within the lengths a caller sets (the system's passwords: 6 to 34 characters). A caller whose
// passwords feed a digest (the system's) also has a new password refused, with a message, when
// it holds a character outside Windows-1252.

#include <algorithm>

#include "ui/dialogs/prompt_dialog.h"
#include "ui/dialogs/prompt_rules.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ui {

class TForm_Password : public PromptDialog {
  Q_OBJECT

 public:
  explicit TForm_Password(QWidget* parent = nullptr);

  // On: the re-entry edit shows and OK follows the rule above. Off: OK is always enabled.
  // Takes effect when the dialog shows.
  void SetNewPasswordMode(bool on) { newPasswordMode_ = on; }
  bool NewPasswordMode() const { return newPasswordMode_; }
  // The lengths a new password must keep; a minimum of 1 or more shows it in the dialog, as a
  // maximum does.
  void SetMinLength(int length) { lengths_.minimum = static_cast<std::size_t>(std::max(0, length)); }
  void SetMaxLength(int length) { lengths_.maximum = static_cast<std::size_t>(std::max(0, length)); }
  // On: OK of a new password holding a character outside Windows-1252 says so and keeps the
  // dialog open, as the system string dialog does.
  void SetWindows1252Only(bool on) { windows1252Only_ = on; }
  // The text the edits start with at the next showing (empty at creation).
  void SetInitialText(const QString& text) { initialText_ = text; }

  // Caption "New Password" / "Password", the mode on / off, shown modally; when accepted, true
  // with the password.
  bool GetNewPassword(QString& password);
  bool GetPassword(QString& password);

  // The password edit's text (kept also when the dialog was cancelled).
  QString Password() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void accept() override;
  void ApplyMode();
  void updateActions();

  QLineEdit* Edit_Password;
  QLineEdit* Edit_reEnterPassword;
  QWidget* Label_reEnterPassword;
  QWidget* Panel_MinLength;
  QLabel* Label_MinLen;
  QWidget* Panel_MaxLength;
  QLabel* Label_MaxLen;
  QPushButton* Button_OK;
  bool newPasswordMode_ = true;
  bool windows1252Only_ = false;
  PasswordLengths lengths_;
  QString initialText_;
};

}  // namespace ui
