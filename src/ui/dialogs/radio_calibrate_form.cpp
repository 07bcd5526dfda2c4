/*
 * Builds and drives the radio calibration dialog: the constructor puts a power level and step
 * column beside a tone reversal group, wires each control to a handler, and Execute runs Prepare
 * before the modal loop. Every handler that talks to the unit wraps the call in an Exchange, so
 * busy_ is true only during the call. On failure it reports through the owner or a message box and
 * calls Abort, which sets cancelled_ and rejects. updating_ marks the dialog's own changes so the
 * handlers send nothing for them, and toneMayBeOn_ tells done whether a tone must be switched off
 * before closing.
 */
#include "ui/dialogs/radio_calibrate_form.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "model/unit/unit_model.h"
#include "ui/dialogs/dialog_busy.h"
#include "ui/dialogs/prompt_dialog.h"
#include "ui/dialogs/radio_dialog_texts.h"
#include "ui/widgets/dialog_frame.h"
#include "ui/widgets/message_box.h"

namespace ui {

using namespace radio_texts;

namespace {

struct ToneButton {
  const char* objectName;
  const char* caption;
};
// Indexed by tone id: entry i becomes the radio button with id i, so this order must follow the
// Tone enum (OFF 0, 200 Hz 1, 2400 Hz 2, 0 Hz 3, Random 4), and that id is what SendTone passes to
// the unit.
constexpr ToneButton kToneButtons[TForm_RadioCalibrate::kToneCount] = {
    {"RadioButton_ToneOff", kToneOff},      {"RadioButton_Tone200Hz", kTone200},
    {"RadioButton_Tone2400Hz", kTone2400},  {"RadioButton_Tone0Hz", kTone0},
    {"RadioButton_ToneRandom", kToneRandom}};

}  // namespace

// The dialog's controls stay disabled while the unit model waits for the unit, and the handlers
// ignore what reaches them meanwhile.
class TForm_RadioCalibrate::Exchange {
 public:
  // busy_ is set for the object's lifetime and cleared by the destructor, so leaving the scope of
  // an Exchange lets the handlers act again; copying is deleted so no second destructor can clear
  // busy_ early.
  explicit Exchange(TForm_RadioCalibrate& form) : form_(form), disabled_(&form) {
    form_.busy_ = true;
  }
  ~Exchange() { form_.busy_ = false; }
  Exchange(const Exchange&) = delete;
  Exchange& operator=(const Exchange&) = delete;

 private:
  TForm_RadioCalibrate& form_;
  DialogBusy disabled_;
};

TForm_RadioCalibrate::TForm_RadioCalibrate(QWidget* parent) : QDialog(parent) {
  setObjectName("Form_RadioCalibrate");
  setWindowTitle(RadioText(kCalibrateCaption));
  SetDialogFrame(this);

  content_ = new QWidget(this);
  auto* top = new QHBoxLayout;
  top->addWidget(BuildPowerAndSteps(content_), 1);
  top->addWidget(BuildToneReversals(content_));

  auto* firstNote = MakeLabel(content_, "Label_NoteTimeout", RadioText(kNoteTimeout));
  auto* secondNote = MakeLabel(content_, "Label_NoteToneAgain", RadioText(kNoteToneAgain));
  for (QLabel* note : {firstNote, secondNote}) note->setWordWrap(true);
  BitBtn_Exit = MakeButton(content_, "BitBtn_Exit", RadioText(kExit));
  BitBtn_Exit->setAutoDefault(false);

  auto* column = new QVBoxLayout(content_);
  column->addLayout(top);
  column->addWidget(firstNote);
  column->addWidget(secondNote);
  column->addLayout(ButtonRow({BitBtn_Exit}));

  auto* layout = FixedLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(content_);
  // The width is fixed at the natural width once all children are in place, so the word-wrapped
  // notes wrap inside it instead of widening the dialog.
  content_->setFixedWidth(content_->sizeHint().width());

  connect(power_->ComboBox(), &QComboBox::currentIndexChanged, this,
          &TForm_RadioCalibrate::PowerLevelChanged);
  connect(Button_PowerLevelCalibrate, &QPushButton::clicked, this,
          &TForm_RadioCalibrate::PowerLevelCalibrateClicked);
  // Each of these buttons sends its own fixed step (4, 5 or 6) to CalibrateClicked; the power
  // level button sends the chosen level instead, through PowerLevelCalibrateClicked.
  const std::pair<QPushButton*, int> steps[] = {{Button_C4, kFrequencyOffsetStep},
                                                {Button_C5, kDeviationStep},
                                                {Button_C6, kModulationBalanceStep}};
  for (const auto& [button, step] : steps)
    connect(button, &QPushButton::clicked, this, [this, step = step] { CalibrateClicked(step); });
  connect(Button_RSSIDefault, &QPushButton::clicked, this,
          &TForm_RadioCalibrate::RSSIDefaultClicked);
  // A tone goes to the unit whenever a button is checked, whatever checked it: a click, the
  // keys, the accessibility interface. The dialog's own resets are guarded by updating_.
  connect(toneGroup_, &QButtonGroup::idToggled, this, [this](int tone, bool checked) {
    // idToggled fires for the button going up and for the one going down; only the checked one is
    // acted on, so one change of tone sends one tone.
    if (checked) ToneChosen(tone);
  });
  connect(BitBtn_Exit, &QPushButton::clicked, this, &TForm_RadioCalibrate::ExitClicked);
  SetDevelopment(false);
}

QWidget* TForm_RadioCalibrate::BuildPowerAndSteps(QWidget* parent) {
  auto* box = new QWidget(parent);
  power_ = std::make_unique<PowerLevelChoice>(box, this);
  Button_PowerLevelCalibrate =
      MakeButton(box, "Button_PowerLevelCalibrate", RadioText(kCalibratePowerLevel));
  Button_C4 = MakeButton(box, "Button_C4", RadioText(kFrequencyOffset));
  Button_C5 = MakeButton(box, "Button_C5", RadioText(kDeviation));
  Button_C6 = MakeButton(box, "Button_C6", RadioText(kModulationBalance));
  Button_RSSIDefault = MakeButton(box, "Button_RSSIDefault", RadioText(kSetRSSIDefault));
  Button_C7 = MakeButton(box, "Button_C7", RadioText(kRSSICalWithTestSet));
  Button_C8 = MakeButton(box, "Button_C8", RadioText(kRSSI));

  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(power_->Label(), 0, 0);
  grid->addWidget(power_->ComboBox(), 0, 1);
  grid->addWidget(power_->Warning(), 1, 0, 1, 2);
  grid->addWidget(Button_PowerLevelCalibrate, 2, 0, 1, 2);
  grid->addWidget(Button_C4, 3, 0, 1, 2);
  grid->addWidget(Button_C5, 4, 0, 1, 2);
  grid->addWidget(Button_C6, 5, 0, 1, 2);
  grid->addWidget(Button_RSSIDefault, 6, 0, 1, 2);
  grid->addWidget(Button_C7, 7, 0, 1, 2);
  grid->addWidget(Button_C8, 8, 0, 1, 2);
  grid->setRowStretch(9, 1);
  // No push button in this column becomes the default when it gets focus, so Enter does not start
  // a calibration step.
  for (QPushButton* button : box->findChildren<QPushButton*>()) button->setAutoDefault(false);
  return box;
}

QWidget* TForm_RadioCalibrate::BuildToneReversals(QWidget* parent) {
  auto* group = new QGroupBox(RadioText(kToneReversals), parent);
  group->setObjectName("RadioGroup_ToneReversals");
  toneGroup_ = new QButtonGroup(group);
  auto* column = new QVBoxLayout(group);
  for (int tone = 0; tone < kToneCount; ++tone) {
    auto* button = new QRadioButton(RadioText(kToneButtons[tone].caption), group);
    button->setObjectName(kToneButtons[tone].objectName);
    toneGroup_->addButton(button, tone);
    column->addWidget(button);
  }
  column->addStretch();
  // Checked before any handler is connected and while unit_ is null, so building the group sends
  // nothing.
  toneGroup_->button(kToneOff)->setChecked(true);
  return group;
}

void TForm_RadioCalibrate::SetDevelopment(bool on) {
  Button_C7->setVisible(on);
  Button_C8->setVisible(on);
}

// QButtonGroup gives -1 only when no button is checked.
int TForm_RadioCalibrate::Tone() const { return toneGroup_->checkedId(); }

// With updating_ set, checking OFF and filling the power list reach ToneChosen and
// PowerLevelChanged, but both return at once; UpdateEnabling then matches the controls to OFF.
void TForm_RadioCalibrate::Prepare(model::TK762Runit& unit, RadioDialogOwner owner) {
  unit_ = &unit;
  owner_ = std::move(owner);
  cancelled_ = false;
  toneMayBeOn_ = false;
  updating_ = true;
  toneGroup_->button(kToneOff)->setChecked(true);
  power_->Fill(unit);
  power_->ShowWarning(unit_, false);
  UpdateEnabling();
  updating_ = false;
}

bool TForm_RadioCalibrate::Execute(model::TK762Runit& unit, RadioDialogOwner owner) {
  Prepare(unit, std::move(owner));
  // If the dialog is deleted during exec, self becomes null and Execute returns false, as for an
  // aborted dialog.
  QPointer<TForm_RadioCalibrate> self(this);
  exec();
  return self && !self->cancelled_;
}

// With tone reversals off the power level and the signal strength default can be changed; with
// a tone on the calibration steps can run.
void TForm_RadioCalibrate::UpdateEnabling() {
  // With OFF (0) checked, the power list and RSSI Default are enabled and the four calibrate
  // buttons disabled; with 2400 Hz (2) checked it is the other way round.
  const bool off = Tone() == kToneOff;
  power_->SetEnabled(off);
  Button_RSSIDefault->setEnabled(off);
  for (QPushButton* button : {Button_PowerLevelCalibrate, Button_C4, Button_C5, Button_C6})
    button->setEnabled(!off);
}

void TForm_RadioCalibrate::ToneChosen(int tone) {
  // updating_ filters the dialog's own resets, busy_ a change arriving during an exchange, and a
  // null unit_ anything before Prepare.
  if (updating_ || busy_ || unit_ == nullptr) return;
  if (!SendTone(tone)) {
    owner_.ShowCommsError(RadioMessage(kErrorSettingTone));
    // SendTone left toneMayBeOn_ true, so the close that Abort starts tries OFF once more.
    Abort();
    return;
  }
  owner_.UpdateButtons();
  UpdateEnabling();
}

// A tone change that failed may have left the transmitter in any test mode.
bool TForm_RadioCalibrate::SendTone(int tone) {
  bool ok = false;
  {
    Exchange exchange(*this);
    // Set before the call, so the flag already says a tone may be on whatever the call leaves
    // behind.
    toneMayBeOn_ = true;
    ok = unit_->SetTestModeVerified(tone);
  }
  // OFF accepted gives false; 200 Hz accepted gives true; any failure gives true.
  toneMayBeOn_ = !ok || tone != kToneOff;
  return ok;
}

void TForm_RadioCalibrate::PowerLevelChanged(int index) {
  if (updating_ || busy_ || unit_ == nullptr) return;
  bool ok = false;
  {
    Exchange exchange(*this);
    ok = unit_->SetPowerVerified(index);
  }
  if (!ok) {
    // The unit's DifferentUnit flag chooses the incorrect unit message over the power one; this
    // error goes to a message box of its own, not through the owner.
    ShowError(this, RadioMessage(unit_->DifferentUnit ? kIncorrectUnit : kErrorSettingPower));
    Abort();
    return;
  }
  owner_.PowerChanged();
  // ShowWarning gets true here and false in Prepare, which separates a user's change from the
  // filling.
  power_->ShowWarning(unit_, true);
}

void TForm_RadioCalibrate::PowerLevelCalibrateClicked() {
  // A negative level means nothing valid is chosen. A valid level is itself the step number, so
  // level 0 calls CalibrateClicked(0).
  const int level = power_->Level();
  if (level < 0 || level > PowerLevelChoice::kFiveWattLevel) {
    ShowError(this, RadioMessage(kSelectPowerLevel));
    return;
  }
  CalibrateClicked(level);
}

void TForm_RadioCalibrate::CalibrateClicked(int step) {
  // No updating_ check: this runs only from button clicks, directly or through
  // PowerLevelCalibrateClicked.
  if (busy_ || unit_ == nullptr) return;
  bool ok = false;
  {
    Exchange exchange(*this);
    ok = unit_->CalibrateRadio(step);
  }
  if (!ok) {
    owner_.ShowCommsError(RadioMessage(kErrorSettingLevel));
    Abort();
    return;
  }
  owner_.UpdateButtons();
}

void TForm_RadioCalibrate::RSSIDefaultClicked() {
  if (busy_ || unit_ == nullptr) return;
  // The question comes before any Exchange; any answer but Yes sends nothing.
  if (ShowMessage(this, model::MessageKind::Warning, model::MessageButtons::YesNo,
                  RadioMessage(kRSSIDefaultQuestion)) != model::MessageAnswer::Yes)
    return;
  bool ok = false;
  {
    Exchange exchange(*this);
    ok = unit_->CalibrateSignalStrengthVerified();
  }
  if (!ok) {
    owner_.ShowCommsError(RadioMessage(kErrorRSSIDefault));
    Abort();
    return;
  }
  owner_.UpdateButtons();
}

// "OFF" is clicked first, as the user would: its failure aborts with its message.
void TForm_RadioCalibrate::ExitClicked() {
  if (busy_) return;
  if (Tone() != kToneOff) {
    QPointer<TForm_RadioCalibrate> self(this);
    // click() runs ToneChosen at once; that may Abort (setting cancelled_ and hiding the dialog)
    // or the dialog may be deleted, and each case ends Exit here, so accept does not follow a
    // reject.
    toneGroup_->button(kToneOff)->click();
    if (!self || cancelled_ || !isVisible()) return;
  }
  accept();
}

void TForm_RadioCalibrate::Abort() {
  // cancelled_ is what Execute and Cancelled() report; reject closes through done, which switches
  // a possible tone off.
  cancelled_ = true;
  reject();
}

void TForm_RadioCalibrate::done(int result) {
  // Abort always runs after its Exchange has ended, so its reject is never dropped here.
  if (busy_) return;
  // SwitchToneOff runs an Exchange of its own; busy_ is false again before QDialog::done.
  if (toneMayBeOn_) SwitchToneOff();
  power_->CloseHint();
  QDialog::done(result);
}

// Best effort: the dialog goes whatever the unit answers.
void TForm_RadioCalibrate::SwitchToneOff() {
  if (unit_ != nullptr) SendTone(kToneOff);
  // Cleared even when the OFF send failed, so a second close does not retry.
  toneMayBeOn_ = false;
  // updating_ keeps this check of OFF from sending a tone through ToneChosen.
  updating_ = true;
  toneGroup_->button(kToneOff)->setChecked(true);
  UpdateEnabling();
  updating_ = false;
}

}  // namespace ui
