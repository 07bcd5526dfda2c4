/*
 * Builds the password prompt and switches it between entering a password and choosing a new one
 * typed twice. GetPassword and GetNewPassword set the caption and mode, then call Run. showEvent
 * applies the mode through ApplyMode: it fills the edits and shows the re-entry and length rows
 * only for a new password. Every text change re-checks OK, and accept applies the Windows-1252
 * rule last.
 */
#include "ui/dialogs/password_form.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "model/text/windows1252.h"
#include "ui/dialogs/prompt_texts.h"
#include "ui/widgets/text_controls.h"
#include "ui/widgets/message_box.h"

namespace ui {
namespace {

using namespace prompt_texts;

// A row "caption: value" that hides as a whole.
QWidget* LengthPanel(QWidget* parent, const QString& name, const char* caption,
                     const QString& valueName, QLabel*& value) {
  // The row lives in its own widget, so one setVisible call hides the caption and the value
  // together. Under the dialog's fixed-size layout, the hidden row then takes no room.
  auto* panel = new QWidget(parent);
  panel->setObjectName(name);
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(MakeLabel(panel, name + "Caption", PromptText(caption)));
  value = MakeLabel(panel, valueName, QString());
  row->addWidget(value);
  row->addStretch();
  return panel;
}

}  // namespace

TForm_Password::TForm_Password(QWidget* parent)
    : PromptDialog(parent, QStringLiteral("Form_Password"), true) {
  setWindowTitle(PromptText(kPasswordCaption));
  Edit_Password = new QLineEdit(this);
  Edit_Password->setObjectName("Edit_Password");
  Edit_Password->setEchoMode(QLineEdit::Password);
  Edit_reEnterPassword = new QLineEdit(this);
  Edit_reEnterPassword->setObjectName("Edit_reEnterPassword");
  Edit_reEnterPassword->setEchoMode(QLineEdit::Password);
  Label_reEnterPassword = NameByLabel(
      MakeLabel(this, "Label_reEnterPassword", PromptText(kReEnterPasswordLabel)),
      Edit_reEnterPassword);
  Panel_MinLength =
      LengthPanel(this, "Panel_MinLength", kMinimumLengthLabel, "Label_MinLen", Label_MinLen);
  Panel_MaxLength =
      LengthPanel(this, "Panel_MaxLength", kMaximumLengthLabel, "Label_MaxLen", Label_MaxLen);
  Button_OK = MakeButton(this, "Button_OK", PromptText(kOk));
  Button_OK->setDefault(true);
  auto* cancel = MakeButton(this, "Button_Cancel", PromptText(kCancel));

  auto* fields = new QFormLayout;
  fields->addRow(
      NameByLabel(MakeLabel(this, "Label_Password", PromptText(kPasswordLabel)), Edit_Password),
      Edit_Password);
  fields->addRow(Label_reEnterPassword, Edit_reEnterPassword);
  auto* layout = FixedLayout(this);
  layout->addLayout(fields);
  layout->addWidget(Panel_MinLength);
  layout->addWidget(Panel_MaxLength);
  layout->addLayout(ButtonRow({Button_OK, cancel}));
  Edit_Password->setMinimumWidth(200);

  // This connects to this class's accept, not QDialog's, so the enabled check and the Windows-1252
  // check both run before the dialog closes.
  connect(Button_OK, &QPushButton::clicked, this, &TForm_Password::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(Edit_Password, &QLineEdit::textChanged, this, &TForm_Password::updateActions);
  connect(Edit_reEnterPassword, &QLineEdit::textChanged, this, &TForm_Password::updateActions);
}

bool TForm_Password::GetNewPassword(QString& password) {
  setWindowTitle(PromptText(kNewPasswordCaption));
  SetNewPasswordMode(true);
  if (!Run()) return false;
  password = Password();
  return true;
}

bool TForm_Password::GetPassword(QString& password) {
  setWindowTitle(PromptText(kEnterPasswordCaption));
  SetNewPasswordMode(false);
  if (!Run()) return false;
  password = Password();
  return true;
}

QString TForm_Password::Password() const { return Edit_Password->text(); }

void TForm_Password::showEvent(QShowEvent* event) {
  // ApplyMode runs at every showing, so mode, lengths and initial text set after construction take
  // effect here. It also discards whatever was typed at the previous showing.
  ApplyMode();
  PromptDialog::showEvent(event);
  Edit_Password->setFocus();
  Edit_Password->selectAll();
}

void TForm_Password::accept() {
  if (!Button_OK->isEnabled()) return;
  std::string message;
  // Only a new password, in a dialog asked for Windows-1252, is converted. On failure the
  // converter's message is shown and the dialog stays open.
  if (newPasswordMode_ && windows1252Only_ &&
      !model::Windows1252Text::FromUtf8(Password().toStdString(), &message)) {
    ShowError(this, message);
    return;
  }
  PromptDialog::accept();
}

void TForm_Password::ApplyMode() {
  Edit_Password->setText(initialText_);
  // In new-password mode both edits start with the same text, so a pre-filled password is not
  // refused as a mismatch.
  Edit_reEnterPassword->setText(newPasswordMode_ ? initialText_ : QString());
  Label_reEnterPassword->setVisible(newPasswordMode_);
  Edit_reEnterPassword->setVisible(newPasswordMode_);
  // A length of 0 leaves that end open, so its row is hidden.
  Panel_MinLength->setVisible(newPasswordMode_ && lengths_.minimum >= 1);
  Panel_MaxLength->setVisible(newPasswordMode_ && lengths_.maximum >= 1);
  Label_MinLen->setText(QString::number(lengths_.minimum));
  Label_MaxLen->setText(QString::number(lengths_.maximum));
  updateActions();
}

void TForm_Password::updateActions() {
  // Outside new-password mode OK stays enabled. In it, with minimum 6 and maximum 34, "abcdef"
  // typed twice enables OK, while "abcde" or a differing re-entry disables it.
  Button_OK->setEnabled(!newPasswordMode_ ||
                        NewPasswordAcceptable(Edit_Password->text().toStdString(),
                                              Edit_reEnterPassword->text().toStdString(),
                                              lengths_));
}

}  // namespace ui
