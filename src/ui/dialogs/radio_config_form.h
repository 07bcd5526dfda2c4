#pragma once
// "Configure Radio": the radio settings of one unit, sent to it on "&Save". The transmit and
// receive frequencies are checked as they are typed (red when not a number, off the channel grid
// of the chosen frequency increment or outside the unit's range) and Enter puts the nearest valid
// frequency in place of the text. "&Save" sends nothing while either frequency is invalid; a send
// that fails keeps the dialog open with what was entered.

#include <QDialog>

#include <memory>

#include "ui/dialogs/power_level_choice.h"
#include "ui/dialogs/radio_dialog_owner.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace model {
class TK762Runit;
}

namespace ui {

class TForm_RadioConfig : public QDialog {
  Q_OBJECT

 public:
  // Execute's results.
  static constexpr int kNoUnit = 0;
  static constexpr int kSaved = 1;
  static constexpr int kCancelled = 2;
  static constexpr int kMaxFrequencyLength = 9;

  explicit TForm_RadioConfig(QWidget* parent = nullptr);

  // Over the radio to a unit whose firmware cannot take them there, the frequency increment and
  // the power level cannot be changed: their controls are disabled until this is cleared.
  void SetOverRadio(bool on);
  bool OverRadio() const { return overRadio_; }

  // Fills the dialog from the unit's radio record. The unit and the owner must outlive the
  // dialog's showing.
  void Prepare(model::TK762Runit& unit, RadioDialogOwner owner);
  // Prepare, then shown modally: kSaved once the unit took the settings (its radio record then
  // holds them), kCancelled otherwise.
  int Execute(model::TK762Runit& unit, RadioDialogOwner owner);

  // The product index of the unit's radio board; 2 before a unit was given.
  int GetModelKind() const;
  // The frequency increment chosen: 0 for 6250 Hz, 1 for 5000 Hz.
  int Step() const { return step_; }

  // Cancel, Escape and the close box give kCancelled.
  void reject() override;

 protected:
  // A close asked for while the settings are being sent is ignored.
  void done(int result) override;

 private:
  QGroupBox* BuildStepGroup();
  // Colours the edit by its text; true when the text is a valid frequency for the edit's range.
  bool ValidateEdit(QLineEdit* edit);
  void ValidateBoth();
  void SnapToNearest(QLineEdit* edit);
  bool FrequencyOf(QLineEdit* edit, double& mhz) const;
  void RangeOf(const QLineEdit* edit, double& min, double& max) const;
  void StepChosen(int step);
  void PowerLevelChanged(int index);
  void SaveClicked();

  QLineEdit* Edit_TxFreq;
  QLineEdit* Edit_RxFreq;
  QLabel* Label_TxRange;
  QLabel* Label_RxRange;
  QGroupBox* RadioGroup_FreqStep;
  QButtonGroup* stepGroup_;
  std::unique_ptr<PowerLevelChoice> power_;
  QComboBox* ComboBox_RadioBandWidth;
  QPushButton* BitBtn_OK;
  QPushButton* BitBtn_Cancel;
  QWidget* content_;

  model::TK762Runit* unit_ = nullptr;
  RadioDialogOwner owner_;
  int step_ = 0;
  bool updating_ = false;
  bool overRadio_ = false;
  bool busy_ = false;
};

}  // namespace ui
