#pragma once
// "Filter by": the unit address (1 to 127) whose statistics the unit is to report.

#include "ui/dialogs/prompt_dialog.h"

class QSpinBox;

namespace ui {

class TForm_FilterByUnitAddr : public PromptDialog {
  Q_OBJECT

 public:
  static constexpr int kFirstAddress = 1;
  static constexpr int kLastAddress = 127;

  explicit TForm_FilterByUnitAddr(QWidget* parent = nullptr);

  int UnitAddress() const;
  void SetUnitAddress(int address);

 private:
  QSpinBox* SpinEdit_UnitAddr;
};

}  // namespace ui
