#pragma once
// The calibration dialog of one calibration step: a scroll bar from 0 to 255 on the value the
// unit reports. Each move of the bar sends the unit one key toward the new position (a step of
// one: "," or "."; further: "<" or ">", which the unit takes as 16) and the bar then snaps to
// the value the unit reports, not to where it was moved. "&Save" keeps the value, "&Cancel",
// Escape and the close box make the unit restore its old one.

#include <QString>

#include "ui/dialogs/prompt_dialog.h"

class QLabel;
class QScrollBar;

namespace model {
class CalibrationControl;
}

namespace ui {

class TForm_Calibrate : public PromptDialog {
  Q_OBJECT

 public:
  static constexpr int kMinimum = 0;
  static constexpr int kMaximum = 255;
  static constexpr int kLargeChange = 16;

  explicit TForm_Calibrate(QWidget* parent = nullptr);

  // Shows the dialog modally with the caption on the control's value; true when the user
  // saved. The control must outlive the call.
  bool Execute(const QString& caption, model::CalibrationControl& control);

  // Whether a key's exchange with the unit runs now (the bar ignores moves meanwhile).
  bool Exchanging() const { return exchanging_; }

 private:
  void ScrollBarChange(int position);
  void ShowValue(int value);

  QLabel* Label_Value;
  QScrollBar* ScrollBar;
  model::CalibrationControl* control_ = nullptr;
  bool updating_ = false;
  bool exchanging_ = false;
};

}  // namespace ui
