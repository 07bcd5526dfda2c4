#pragma once
// "Advanced Encryption Security Key": the key of a unit or of a system typed as sixteen bytes.
// Without confirmation it shows the key it was given and one set of fields; with confirmation the
// fields are masked and the key is typed twice, and only two identical valid keys are accepted.
// One dialog serves the whole run: the confirmation mode stays between uses, and a change of it
// empties the fields at the next showing.

#include "model/unit/unit_aes.h"
#include "ui/dialogs/prompt_dialog.h"

class QPushButton;

namespace ui {

class TFrame_AES;

class TForm_AES : public PromptDialog {
  Q_OBJECT

 public:
  explicit TForm_AES(QWidget* parent = nullptr);

  void SetConfirmMode(bool flag);
  bool ConfirmMode() const { return ConfirmMode_; }
  // Empties the fields of both frames.
  void ClearKeys();
  // Puts the key into both frames and their fields, as a caller that edits a stored key wants it
  // at the next showing (a change of mode before does not empty them then).
  void ShowKeys(const model::TAESKey& key);

  // The key frame and the confirmation frame. The caller sets the key frame's key before a
  // showing without confirmation, and reads it after an accepted one.
  TFrame_AES* AESx() const { return AESx_; }
  TFrame_AES* AESxConfirm() const { return AESxConfirm_; }

  // Shows the dialog modally; true, with the typed key in AESx()->Key(), when it was accepted.
  bool Execute() { return Run(); }

  // Accepts only valid fields (and, with confirmation, two identical keys); otherwise says why
  // and stays open.
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Layout();

  TFrame_AES* AESx_;
  TFrame_AES* AESxConfirm_;
  QPushButton* Button_OK;
  QPushButton* Button_Cancel;
  bool ConfirmMode_ = false;
  bool ModeChanged = false;
};

// A unit's new key typed twice in the program's key dialog (masked, both keys checked): true
// when accepted, with the key. The pages take it as the editor of their "AES Key" button.
bool EnterConfirmedKey(QWidget* parent, model::TAESKey& key);

}  // namespace ui
