#pragma once
// "Calibrate Radio": the radio calibration of one unit. The tone reversal buttons put the
// transmitter in a test mode; with tone reversals off the power level can be changed and the
// signal strength calibration reset, with a tone on the calibration steps run (each one through
// the calibration dialog of the unit host). Every failed exchange aborts the dialog after its
// message. Whichever way the dialog closes, a test tone still on is switched off first, so the
// transmitter is never left keyed.

#include <QDialog>

#include <array>
#include <memory>

#include "ui/dialogs/power_level_choice.h"
#include "ui/dialogs/radio_dialog_owner.h"

class QAbstractButton;
class QButtonGroup;
class QPushButton;

namespace model {
class TK762Runit;
}

namespace ui {

class TForm_RadioCalibrate : public QDialog {
  Q_OBJECT

 public:
  // The tone reversal buttons' test modes ("AT&T" + number).
  enum Tone { kToneOff = 0, kTone200Hz = 1, kTone2400Hz = 2, kTone0Hz = 3, kToneRandom = 4 };
  static constexpr int kToneCount = 5;
  // The calibration steps of the three buttons after "Calibrate Power level".
  static constexpr int kFrequencyOffsetStep = 4;
  static constexpr int kDeviationStep = 5;
  static constexpr int kModulationBalanceStep = 6;

  explicit TForm_RadioCalibrate(QWidget* parent = nullptr);

  // The development switch shows "RSSI Cal with test set" and "RSSI", which do nothing.
  void SetDevelopment(bool on);

  // Fills the dialog for the unit as it opens: tone reversals off, the unit's power levels with
  // its own selected. The unit and the owner must outlive the dialog's showing.
  void Prepare(model::TK762Runit& unit, RadioDialogOwner owner);
  // Prepare, then shown modally. True unless a failed exchange aborted the dialog.
  bool Execute(model::TK762Runit& unit, RadioDialogOwner owner);
  bool Cancelled() const { return cancelled_; }

  // The tone reversal button that is down.
  int Tone() const;

 protected:
  // Every close passes here: a tone still on is switched off (best effort) before the dialog
  // goes. A close asked for while an exchange runs is ignored.
  void done(int result) override;

 private:
  // Sets busy for an exchange and disables the dialog's controls meanwhile.
  class Exchange;

  QWidget* BuildPowerAndSteps(QWidget* parent);
  QWidget* BuildToneReversals(QWidget* parent);
  void ToneChosen(int tone);
  bool SendTone(int tone);
  void PowerLevelChanged(int index);
  void CalibrateClicked(int step);
  void PowerLevelCalibrateClicked();
  void RSSIDefaultClicked();
  void ExitClicked();
  void Abort();
  void UpdateEnabling();
  void SwitchToneOff();

  QWidget* content_;
  std::unique_ptr<PowerLevelChoice> power_;
  QPushButton* Button_PowerLevelCalibrate;
  QPushButton* Button_C4;
  QPushButton* Button_C5;
  QPushButton* Button_C6;
  QPushButton* Button_RSSIDefault;
  QPushButton* Button_C7;
  QPushButton* Button_C8;
  QPushButton* BitBtn_Exit;
  QButtonGroup* toneGroup_;

  model::TK762Runit* unit_ = nullptr;
  RadioDialogOwner owner_;
  bool updating_ = false;
  bool cancelled_ = false;
  bool busy_ = false;
  // The unit may be sending a test tone: one was asked for, or a tone change failed half way.
  bool toneMayBeOn_ = false;
};

}  // namespace ui
