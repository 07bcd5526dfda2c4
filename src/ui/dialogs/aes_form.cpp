/*
 * Implements the AES key dialog around two TFrame_AES frames: the key frame, and a confirmation
 * frame shown only in confirm mode. SetConfirmMode, ShowKeys and showEvent share the ModeChanged
 * flag. A change of mode marks the fields to be emptied at the next showing, and ShowKeys cancels
 * that. accept checks the frames before the dialog closes, and EnterConfirmedKey reuses a single
 * dialog for every caller.
 */
#include "ui/dialogs/aes_form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "ui/widgets/aes_frame.h"
#include "ui/widgets/message_box.h"
#include "ui/widgets/rescale.h"

namespace ui {

namespace {

constexpr const char* kCaption = "Advanced Encryption Security Key";
constexpr const char* kEnterKey = "Enter AES Key";
constexpr const char* kConfirmKey = "Confirm AES Key";
constexpr const char* kOK = "&OK";
constexpr const char* kCancel = "&Cancel";
constexpr const char* kKeysDiffer = "The AES Keys entered are not identical";

TFrame_AES* MakeFrame(QWidget* parent, const QString& name, const QString& caption) {
  auto* frame = new TFrame_AES(parent);
  frame->setObjectName(name);
  frame->SetCaption(caption);
  return frame;
}

}  // namespace

TForm_AES::TForm_AES(QWidget* parent) : PromptDialog(parent, QStringLiteral("Form_AES"), false) {
  setWindowTitle(tr(kCaption));
  AESx_ = MakeFrame(this, QStringLiteral("AESx"), tr(kEnterKey));
  AESxConfirm_ = MakeFrame(this, QStringLiteral("AESxConfirm"), tr(kConfirmKey));
  Button_OK = MakeButton(this, QStringLiteral("Button_OK"), tr(kOK));
  Button_OK->setDefault(true);
  Button_Cancel = MakeButton(this, QStringLiteral("Button_Cancel"), tr(kCancel));
  auto* layout = FixedLayout(this);
  layout->addWidget(AESx_);
  layout->addWidget(AESxConfirm_);
  layout->addLayout(ButtonRow({Button_OK, Button_Cancel}));
  // OK goes to this class's accept, which validates the fields before closing. Cancel rejects at
  // once.
  connect(Button_OK, &QPushButton::clicked, this, &TForm_AES::accept);
  connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  Layout();
  Rescale::RescaleForm(this);
}

void TForm_AES::SetConfirmMode(bool flag) {
  // Setting the mode the dialog already has changes nothing and leaves ModeChanged as it was.
  if (flag == ConfirmMode_) return;
  for (TFrame_AES* frame : {AESx_, AESxConfirm_}) {
    frame->SetMasked(flag);
    frame->SetErrorCaption(frame->Caption()->text());
  }
  ConfirmMode_ = flag;
  ModeChanged = true;
  Layout();
}

void TForm_AES::ClearKeys() {
  AESx_->ClearFields();
  AESxConfirm_->ClearFields();
}

void TForm_AES::ShowKeys(const model::TAESKey& key) {
  for (TFrame_AES* frame : {AESx_, AESxConfirm_}) {
    frame->SetKey(key);
    frame->ShowKey();
  }
  ModeChanged = false;
}

void TForm_AES::showEvent(QShowEvent* event) {
  // Without confirmation, the key frame shows the key the caller set. In confirm mode the fields
  // are emptied only at the first showing after a change of mode, so a later showing keeps what
  // was typed.
  if (!ConfirmMode_) {
    AESx_->ShowKey();
  } else if (ModeChanged) {
    ClearKeys();
    ModeChanged = false;
  }
  Layout();
  PromptDialog::showEvent(event);
  AESx_->Edit(1)->setFocus(Qt::OtherFocusReason);
}

void TForm_AES::accept() {
  if (!AESx_->ValidateFields()) {
    AESx_->ShowFieldError();
    return;
  }
  if (ConfirmMode_) {
    if (!AESxConfirm_->ValidateFields()) {
      AESxConfirm_->ShowFieldError();
      return;
    }
    // A nonzero result from CompareKeys means the two keys differ, and the dialog stays open.
    if (model::UnitAES::CompareKeys(AESx_->Key(), AESxConfirm_->Key()) != 0) {
      ShowError(this, kKeysDiffer);
      return;
    }
  }
  PromptDialog::accept();
}

void TForm_AES::Layout() { AESxConfirm_->setVisible(ConfirmMode_); }

bool EnterConfirmedKey(QWidget* parent, model::TAESKey& key) {
  // One dialog for the whole run, over the window of the page that asks first; made again only
  // when that window went.
  static QPointer<TForm_AES> dialog;
  // The dialog hangs on the asking page's top-level window. The QPointer turns null when that
  // window deletes it, and the next call then builds a new dialog.
  if (!dialog) dialog = new TForm_AES(parent != nullptr ? parent->window() : nullptr);
  dialog->SetConfirmMode(true);
  if (!dialog->Execute()) return false;
  key = dialog->AESx()->Key();
  return true;
}

}  // namespace ui
