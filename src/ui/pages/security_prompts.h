#pragma once
// The system settings page's security prompts on Qt: its own password dialog (6 to 34
// characters), the security choice, the system string and key dialogs, and the page's messages.

#include <QPointer>

#include <functional>

#include "ui/pages/system_security_edits.h"

class QWidget;

namespace ui {

class TForm_AES;
class TForm_Password;
class TForm_SecurityChoice;
class TForm_SystemString;

class QtSecurityPrompts : public SecurityPrompts {
 public:
  // The dialogs are made when first needed, over `page`; `holdsUnits` tells whether the system
  // holds units.
  QtSecurityPrompts(QWidget* page, std::function<bool()> holdsUnits);
  ~QtSecurityPrompts() override;

  bool SystemHoldsUnits() override;
  bool ConfirmReprogramming() override;
  std::optional<std::string> EnterPassword() override;
  void ShowIncorrectPassword() override;
  std::optional<std::string> NewPassword() override;
  bool ConfirmProtectionOff() override;
  int ChooseSecurity() override;
  bool EditSystemString(std::string& text) override;
  bool EditAESKey(model::TAESKey& key, bool haveKey, bool confirm) override;

 private:
  TForm_Password& PasswordForm();

  QWidget* page_;
  std::function<bool()> holdsUnits_;
  QPointer<TForm_Password> password_;
  QPointer<TForm_SecurityChoice> choice_;
  QPointer<TForm_SystemString> systemString_;
  QPointer<TForm_AES> aes_;
};

}  // namespace ui
