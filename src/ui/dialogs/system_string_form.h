#pragma once
// "Enter System String": the text, 6 to 34 characters, from which every unit of a system derives
// its radio key. In confirm mode the text is masked and typed twice. The key is derived from the
// text's Windows-1252 bytes, as keys already in units were, so a character outside that set is
// refused with a message and the dialog stays open; so is a control character, which the system
// file could not hold.

#include <QString>

#include <string>

#include "model/unit/unit_aes.h"
#include "ui/dialogs/prompt_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {

class TForm_SystemString : public PromptDialog {
  Q_OBJECT

 public:
  explicit TForm_SystemString(QWidget* parent = nullptr);

  // On: the string is masked and a confirmation must equal it. Off: shown as typed, no
  // confirmation.
  void SetConfirmMode(bool on);
  bool ConfirmMode() const { return confirmMode_; }

  // Both edits empty, shown modally; when accepted, true with the derived key in `key`.
  bool ExecuteForKey(model::TAESKey& key);
  // The text in both edits, shown modally; when accepted, true with the typed text (UTF-8).
  bool Execute(std::string& text);

  // The key derived at the last OK.
  const model::TAESKey& Key() const { return key_; }

  // Derives the key from the text and closes; a text with a control character or outside
  // Windows-1252 shows why and keeps the dialog open.
  void accept() override;

 private:
  void updateActions();

  QLineEdit* Edit_SystemString;
  QLabel* Label_Confirm;
  QLineEdit* Edit_SystemStringConfirm;
  QPushButton* Button_OK;
  bool confirmMode_ = false;
  model::TAESKey key_{};
};

}  // namespace ui
