#pragma once
// "Connection Change WARNING": before a write that changes how the unit is reached, the list of
// those changes and a panel that says what becomes of the link. "Write To Radio" goes on; Cancel
// (the default button) and the close box stop the write.

#include <string>

#include "ui/dialogs/prompt_dialog.h"

class QPlainTextEdit;

namespace ui {

class TForm_ConnectionChangeWarning : public PromptDialog {
  Q_OBJECT

 public:
  // The warning kinds: which panel shows.
  enum Kind { kNoPanel = 0, kFullWrite = 1, kSmartWrite = 2, kConnectionDisconnect = 3 };

  explicit TForm_ConnectionChangeWarning(QWidget* parent = nullptr);

  // Records the kind; kinds 0 to 3 show their panel (0: none), any other kind leaves the panels
  // as they are.
  void SetWarningKind(int kind);
  int WarningKind() const { return kind_; }
  // The summary of the changes, with "\r\n" line breaks as the model writes it.
  void SetChangingItems(const std::string& summary);

 private:
  QPlainTextEdit* Memo_ChangingItems;
  QWidget* Panel_SmartWrite;
  QWidget* Panel_FullWrite;
  QWidget* Panel_ConnectionDisconnect;
  int kind_ = kNoPanel;
};

}  // namespace ui
