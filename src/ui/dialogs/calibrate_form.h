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

  // The caption, and the bar on the control's value; each move of the bar goes to the control
  // from now on, so the control must outlive the dialog or the next Execute.
  void Prepare(const QString& caption, model::CalibrationControl& control);
  // Prepare, then shown modally; true when the user saved. The dialog lets go of the control
  // when the call ends.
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
