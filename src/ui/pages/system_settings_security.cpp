// The security edits of the system settings page: the two security radios, the password box and
// the three buttons, each run through SystemSecurityEdits on the page's record.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <exception>

#include "ui/pages/security_prompts.h"
#include "ui/pages/system_security_edits.h"
#include "ui/pages/system_settings_page.h"
#include "ui/widgets/message_box.h"

namespace ui {

void TFrame_SystemConfig::ConnectSecurityControls() {
  securityPrompts_ =
      std::make_unique<QtSecurityPrompts>(this, [this] { return UnitCount && UnitCount() > 0; });
  // Every change of the radios and the box is an edit, whatever made it (a click, the keys, the
  // accessibility interface); the page's own settings of them run while updating_ holds. Checking
  // the radio of the mode in force changes nothing.
  connect(RadioButton_NoSecurity, &QRadioButton::toggled, this, [this](bool checked) {
    if (checked && record_.SecurityMode != 0)
      RunSecurityEdit(&SystemSecurityEdits::ChooseIndividualSecurity);
  });
  connect(RadioButton_SystemSecurity, &QRadioButton::toggled, this, [this](bool checked) {
    if (checked && record_.SecurityMode == 0)
      RunSecurityEdit(&SystemSecurityEdits::ChooseSystemSecurity);
  });
  connect(CheckBox_PasswordProtection, &QCheckBox::toggled, this, [this](bool checked) {
    RunSecurityEdit(checked ? &SystemSecurityEdits::PasswordBoxChecked
                            : &SystemSecurityEdits::PasswordBoxUnchecked);
  });
  connect(BitBtn_EditSystemString, &QPushButton::clicked, this,
          [this] { RunSecurityEdit(&SystemSecurityEdits::EditSystemStringClicked); });
  connect(BitBtn_EditAESKey, &QPushButton::clicked, this,
          [this] { RunSecurityEdit(&SystemSecurityEdits::EditAESKeyClicked); });
  connect(BitBtn_ChangePassword, &QPushButton::clicked, this,
          [this] { RunSecurityEdit(&SystemSecurityEdits::ChangePasswordClicked); });
}

void TFrame_SystemConfig::RunSecurityEdit(SecurityEditResult (SystemSecurityEdits::*edit)()) {
  if (updating_ > 0) return;
  SecurityEditResult result;
  try {
    SystemSecurityEdits edits(record_, *securityPrompts_);
    result = (edits.*edit)();
  } catch (const std::exception& error) {
    ShowError(this, error.what());
  }
  // The controls show the record, whatever the edit did.
  SetPassword(record_.Password);
  SetSecurityRadio(record_.SecurityMode);
  if (result.changed) {
    record_.NotSaved = true;
    emit settingsChanged();
  }
  if (result.applyToUnits) emit securityChanged();
}

}  // namespace ui
