#pragma once
// "Different System Address": a unit read into a system of several units has another system
// address than the project. The user keeps the project's address (the unit takes it when it is
// next written) or makes the unit's address the project's, which means every other unit of the
// system must be written again; the dialog warns of that.

#include "ui/dialogs/prompt_dialog.h"

class QLabel;
class QRadioButton;

namespace ui {

class TForm_SysAddrDiff : public PromptDialog {
  Q_OBJECT

 public:
  // The choices.
  enum Choice { kKeepProject = 0, kTakeUnit = 1 };
  // What Execute returns when the dialog was closed without OK: change nothing.
  static constexpr int kNoChoice = -1;

  explicit TForm_SysAddrDiff(QWidget* parent = nullptr);

  // Shows both addresses with the project's address chosen.
  void Prepare(int projectAddress, int unitAddress);
  // Prepare, then shown modally; the choice on OK, else kNoChoice.
  int Execute(int projectAddress, int unitAddress);
  int Choice() const;

 private:
  void updateWarning();

  QLabel* Label_GlobalSysAddr;
  QLabel* Label_UnitSysaddr;
  QRadioButton* RadioButton_KeepProject;
  QRadioButton* RadioButton_TakeUnit;
  QLabel* Label_Warning;
};

}  // namespace ui
