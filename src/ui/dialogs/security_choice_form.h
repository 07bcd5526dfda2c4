#pragma once
// "Security Options": whether the system's radio key comes from a system string or is typed as a
// key. Each choice closes the dialog; Cancel and the close box choose nothing.

#include "ui/dialogs/prompt_dialog.h"

namespace ui {

class TForm_SecurityChoice : public PromptDialog {
  Q_OBJECT

 public:
  enum Choice { kNone = 0, kSystemString = 1, kAESKey = 2 };

  explicit TForm_SecurityChoice(QWidget* parent = nullptr);

  // Shows the dialog modally; the choice, or kNone when cancelled.
  int Execute();
  int Choice() const { return choice_; }

 private:
  void choose(int choice);

  int choice_ = kNone;
};

}  // namespace ui
