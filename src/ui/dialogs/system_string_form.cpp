/*
 * Builds the system-string dialog and guards its OK button. updateActions enables OK only while
 * SystemStringAcceptable approves the text, its confirmation and the mode. accept then checks the
 * text for entry faults and Windows-1252 conversion and derives the key, showing an error and
 * staying open at the first failure. ExecuteForKey starts from empty edits and returns the derived
 * key. Execute starts with a given text in both edits and returns the typed text.
 */
#include "ui/dialogs/system_string_form.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "files/attribute_rules.h"
#include "model/text/windows1252.h"
#include "ui/dialogs/prompt_rules.h"
#include "ui/dialogs/prompt_texts.h"
#include "ui/widgets/text_controls.h"
#include "ui/widgets/message_box.h"

namespace ui {

using namespace prompt_texts;

TForm_SystemString::TForm_SystemString(QWidget* parent)
    : PromptDialog(parent, QStringLiteral("Form_SystemString"), false) {
  setWindowTitle(PromptText(kSystemStringCaption));
  Edit_SystemString = new QLineEdit(this);
  Edit_SystemString->setObjectName("Edit_SystemString");
  Edit_SystemString->setMinimumWidth(260);
  Label_Confirm = MakeLabel(this, "Label_Confirm", PromptText(kConfirmLabel));
  Edit_SystemStringConfirm = new QLineEdit(this);
  Edit_SystemStringConfirm->setObjectName("Edit_SystemStringConfirm");
  // The confirmation is always masked; SetConfirmMode only changes how the first edit echoes.
  Edit_SystemStringConfirm->setEchoMode(QLineEdit::Password);
  Button_OK = MakeButton(this, "Button_OK", PromptText(kOk));
  Button_OK->setDefault(true);
  Button_OK->setEnabled(false);
  auto* cancel = MakeButton(this, "Button_Cancel", PromptText(kCancel));

  auto* fields = new QGridLayout;
  fields->addWidget(
      NameByLabel(MakeLabel(this, "Label_SystemString", PromptText(kSystemStringLabel)),
                  Edit_SystemString),
      0, 0);
  fields->addWidget(Edit_SystemString, 0, 1);
  fields->addWidget(NameByLabel(Label_Confirm, Edit_SystemStringConfirm), 1, 0);
  fields->addWidget(Edit_SystemStringConfirm, 1, 1);
  fields->addWidget(MakeLabel(this, "Label_Length", PromptText(kSystemStringLength)), 2, 1);
  auto* layout = FixedLayout(this);
  layout->addLayout(fields);
  layout->addLayout(ButtonRow({Button_OK, cancel}));

  connect(Button_OK, &QPushButton::clicked, this, &TForm_SystemString::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(Edit_SystemString, &QLineEdit::textChanged, this, &TForm_SystemString::updateActions);
  connect(Edit_SystemStringConfirm, &QLineEdit::textChanged, this,
          &TForm_SystemString::updateActions);
  // Applies the initial mode: normal echo, confirmation hidden, and updateActions run so OK
  // matches the empty edits.
  SetConfirmMode(false);
}

void TForm_SystemString::SetConfirmMode(bool on) {
  confirmMode_ = on;
  Edit_SystemString->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
  Label_Confirm->setVisible(on);
  Edit_SystemStringConfirm->setVisible(on);
  updateActions();
}

bool TForm_SystemString::ExecuteForKey(model::TAESKey& key) {
  Edit_SystemString->clear();
  Edit_SystemStringConfirm->clear();
  if (!Run()) return false;
  key = key_;
  return true;
}

bool TForm_SystemString::Execute(std::string& text) {
  const QString typed = QString::fromStdString(text);
  Edit_SystemString->setText(typed);
  // The confirmation is filled too, so in confirm mode a given text starts with both edits equal.
  Edit_SystemStringConfirm->setText(typed);
  if (!Run()) return false;
  text = Edit_SystemString->text().toStdString();
  return true;
}

void TForm_SystemString::accept() {
  // accept can be reached other than by the button, so it repeats the button's check and does
  // nothing while OK is disabled.
  if (!Button_OK->isEnabled()) return;
  const std::string typed = Edit_SystemString->text().toStdString();
  // The system file stores the string as typed when no password protects it.
  std::string message = files::EntryFaultText("The system string", typed);
  if (!message.empty()) {
    ShowError(this, message);
    return;
  }
  // The same message string is reused: FromUtf8 writes its reason there when the text holds a
  // character outside Windows-1252, returning an empty result.
  const auto text = model::Windows1252Text::FromUtf8(typed, &message);
  if (!text) {
    ShowError(this, message);
    return;
  }
  // key_ is written only through this call. A refusal is reported with the same length hint shown
  // under the edits.
  if (!model::UnitAES::SystemStringToKey(*text, key_)) {
    ShowError(this, PromptText(kSystemStringLength).toStdString());
    return;
  }
  // Closes as accepted, so Run returns true and ExecuteForKey copies key_ out.
  PromptDialog::accept();
}

void TForm_SystemString::updateActions() {
  Button_OK->setEnabled(SystemStringAcceptable(Edit_SystemString->text().toStdString(),
                                               Edit_SystemStringConfirm->text().toStdString(),
                                               confirmMode_));
}

}  // namespace ui
