#pragma once
// "Load New Unit": the modem on the cable is not a unit of the system. The user adds it to the
// system as a new unit, or loads it into the selected configuration, which then belongs to it.

#include "ui/dialogs/prompt_dialog.h"

class QPushButton;

namespace ui {

class TForm_NewUnit : public PromptDialog {
  Q_OBJECT

 public:
  // The results the caller acts on; kNone while the dialog was cancelled.
  enum Result { kNone = 0, kAddToProject = 1, kLoadIntoSelected = 3 };

  explicit TForm_NewUnit(QWidget* parent = nullptr);

  // Shows the dialog modally; the result of the button that closed it, kNone for Cancel, Escape
  // and the close box.
  Result Execute();
  Result Chosen() const { return result_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void choose(Result result);

  QPushButton* Button_AddAsNew;
  QPushButton* Button_Replace;
  QPushButton* Button_Cancel;
  Result result_ = kNone;
};

}  // namespace ui
