/*
 * Builds and drives the radio configuration dialog: two frequency edits with range labels, a
 * frequency increment group, the power level choice and a hidden bandwidth list, over Save and
 * Cancel. Prepare copies the unit's radio record into the controls with updating_ set and then
 * colours both edits. Every later keystroke, Enter and step change checks the text through
 * ValidateFrequencyText with the chosen step and the edit's range. SaveClicked checks both
 * frequencies again and sends step, power and frequencies in one ConfigureRadio call only when
 * both pass, closing with kSaved once the unit takes them.
 */
#include "ui/dialogs/radio_config_form.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <charconv>
#include <string>

#include "model/unit/frequency_model.h"
#include "model/unit/unit_model.h"
#include "ui/dialogs/dialog_busy.h"
#include "ui/dialogs/prompt_dialog.h"
#include "ui/dialogs/radio_dialog_texts.h"
#include "ui/widgets/dialog_frame.h"
#include "ui/widgets/message_box.h"
#include "ui/widgets/rescale.h"

namespace ui {

using namespace radio_texts;
namespace grid = model::Q310VGlobals;

namespace {

// The product index reported before a unit is set; it is neither of the fixed-step products 0 and
// 1 that Prepare checks for.
constexpr int kUnknownProduct = 2;

// A range end as short as it can be written ("450", "470.5").
std::string RangeEnd(double mhz) {
  // to_chars with no format writes the shortest text that reads back as the same double, so 450.0
  // gives "450"; 64 chars leave ample room, and ptr marks the end of what was written.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, mhz);
  return std::string(buffer, result.ptr);
}

// Min 450 and max 470.5 give "(450-470.5) MHz"; the constructor's (0, 0) gives "(0-0) MHz" until
// Prepare.
QString RangeText(double min, double max) {
  return QString::fromStdString("(" + RangeEnd(min) + "-" + RangeEnd(max) + ") MHz");
}

void SetTextColour(QLineEdit* edit, const QColor& colour) {
  QPalette palette = edit->palette();
  // Returns early when the colour is already set, so validating on every keystroke leaves the
  // palette alone.
  if (palette.color(QPalette::Text) == colour) return;
  palette.setColor(QPalette::Text, colour);
  edit->setPalette(palette);
}

}  // namespace

TForm_RadioConfig::TForm_RadioConfig(QWidget* parent) : QDialog(parent) {
  setObjectName("Form_RadioConfig");
  setWindowTitle(RadioText(kConfigureCaption));
  SetDialogFrame(this);
  content_ = new QWidget(this);

  auto* txLabel = MakeLabel(content_, "Label_TxFreq", RadioText(kTxFrequency));
  auto* rxLabel = MakeLabel(content_, "Label_RxFreq", RadioText(kRxFrequency));
  Edit_TxFreq = new QLineEdit(content_);
  Edit_TxFreq->setObjectName("Edit_TxFreq");
  Edit_RxFreq = new QLineEdit(content_);
  Edit_RxFreq->setObjectName("Edit_RxFreq");
  for (QLineEdit* edit : {Edit_TxFreq, Edit_RxFreq}) {
    edit->setMaxLength(kMaxFrequencyLength);
    edit->setToolTip(RadioText(kFrequencyHint));
    // Room for nine digits and the point with a little to spare.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000.000000")) +
                          12);
  }
  txLabel->setBuddy(Edit_TxFreq);
  rxLabel->setBuddy(Edit_RxFreq);
  // Placeholder ranges until Prepare reads the unit's own.
  Label_TxRange = MakeLabel(content_, "Label_TxRange", RangeText(0, 0));
  Label_RxRange = MakeLabel(content_, "Label_RxRange", RangeText(0, 0));

  power_ = std::make_unique<PowerLevelChoice>(content_, this);
  ComboBox_RadioBandWidth = new QComboBox(content_);
  ComboBox_RadioBandWidth->setObjectName("ComboBox_RadioBandWidth");
  ComboBox_RadioBandWidth->addItems({RadioText(kWide), RadioText(kNarrow)});
  ComboBox_RadioBandWidth->setEnabled(false);
  ComboBox_RadioBandWidth->hide();

  BitBtn_OK = MakeButton(content_, "BitBtn_OK", RadioText(kSave));
  BitBtn_Cancel = MakeButton(content_, "BitBtn_Cancel", RadioText(kCancel));
  // Enter in a frequency edit picks the nearest valid frequency; it must not press a button too.
  for (QPushButton* button : {BitBtn_OK, BitBtn_Cancel}) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }

  auto* grid = new QGridLayout;
  grid->addWidget(txLabel, 0, 0);
  grid->addWidget(Edit_TxFreq, 0, 1);
  grid->addWidget(Label_TxRange, 0, 2);
  grid->addWidget(rxLabel, 1, 0);
  grid->addWidget(Edit_RxFreq, 1, 1);
  grid->addWidget(Label_RxRange, 1, 2);
  grid->addWidget(BuildStepGroup(), 2, 0, 1, 3);
  grid->addWidget(power_->Label(), 3, 0);
  grid->addWidget(power_->ComboBox(), 3, 1);
  grid->addWidget(power_->Warning(), 3, 2);
  grid->addWidget(ComboBox_RadioBandWidth, 4, 1);
  auto* column = new QVBoxLayout(content_);
  column->addLayout(grid);
  column->addLayout(ButtonRow({BitBtn_OK, BitBtn_Cancel}));
  auto* layout = FixedLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(content_);

  for (QLineEdit* edit : {Edit_TxFreq, Edit_RxFreq}) {
    // textChanged and editingFinished only recolour; returnPressed replaces the text, and that
    // setText fires textChanged again.
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { ValidateEdit(edit); });
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] { ValidateEdit(edit); });
    connect(edit, &QLineEdit::returnPressed, this, [this, edit] { SnapToNearest(edit); });
  }
  // A step checked any way (a click, the keys, the accessibility interface) is the step chosen.
  connect(stepGroup_, &QButtonGroup::idToggled, this, [this](int step, bool checked) {
    // updating_ keeps Prepare's check of the unit's step from reaching StepChosen; Prepare
    // validates both edits itself afterwards.
    if (checked && !updating_) StepChosen(step);
  });
  connect(power_->ComboBox(), &QComboBox::currentIndexChanged, this,
          &TForm_RadioConfig::PowerLevelChanged);
  connect(BitBtn_OK, &QPushButton::clicked, this, &TForm_RadioConfig::SaveClicked);
  connect(BitBtn_Cancel, &QPushButton::clicked, this, &TForm_RadioConfig::reject);
  Rescale::RescaleForm(this);
}

QGroupBox* TForm_RadioConfig::BuildStepGroup() {
  RadioGroup_FreqStep = new QGroupBox(RadioText(kFrequencyIncrement), content_);
  RadioGroup_FreqStep->setObjectName("RadioGroup_FreqStep");
  stepGroup_ = new QButtonGroup(RadioGroup_FreqStep);
  auto* row = new QHBoxLayout(RadioGroup_FreqStep);
  const std::pair<const char*, const char*> steps[] = {{"RadioButton_Step6250", kStep6250},
                                                       {"RadioButton_Step5000", kStep5000}};
  // The loop index is the button id, so this array order fixes which id means which increment.
  for (int step = 0; step < 2; ++step) {
    auto* button = new QRadioButton(RadioText(steps[step].second), RadioGroup_FreqStep);
    button->setObjectName(steps[step].first);
    stepGroup_->addButton(button, step);
    row->addWidget(button, 1);
  }
  return RadioGroup_FreqStep;
}

// Prepare reads overRadio_ when it enables the step group, so a setting made before Prepare holds
// for that showing; a later call sets the group's state directly, even on a fixed-step board.
void TForm_RadioConfig::SetOverRadio(bool on) {
  overRadio_ = on;
  RadioGroup_FreqStep->setEnabled(!on);
  power_->SetEnabled(!on);
}

int TForm_RadioConfig::GetModelKind() const {
  return unit_ != nullptr ? unit_->GetProductIndex() : kUnknownProduct;
}

void TForm_RadioConfig::Prepare(model::TK762Runit& unit, RadioDialogOwner owner) {
  unit_ = &unit;
  owner_ = std::move(owner);
  const model::TRadioSettings& radio = unit.Read.Radio;
  // The two smaller boards work on the 6250 Hz grid only.
  const int product = GetModelKind();
  const bool fixedStep = product == 0 || product == 1;
  // A product 0 board always gets the 6250 Hz step; a product 2 board gets 5000 Hz only when its
  // record's ChannelStep equals kStep5000. step_ is used as a button id just below, so it must be
  // 0 or 1, the ids BuildStepGroup gave.
  step_ = fixedStep || radio.ChannelStep != grid::kStep5000 ? grid::kStep6250 : grid::kStep5000;
  RadioGroup_FreqStep->setEnabled(!overRadio_ && !fixedStep);

  // Checking the step button here skips StepChosen, and PowerLevelChanged passes false, but each
  // setText still fires textChanged and validates against the step_ just chosen.
  updating_ = true;
  stepGroup_->button(step_)->setChecked(true);
  Edit_TxFreq->setText(QString::fromStdString(grid::FrequencyText(radio.TxFrequency)));
  Edit_RxFreq->setText(QString::fromStdString(grid::FrequencyText(radio.RxFrequency)));
  Label_TxRange->setText(RangeText(radio.TxMin, radio.TxMax));
  Label_RxRange->setText(RangeText(radio.RxMin, radio.RxMax));
  // Bandwidth 0 or 1 selects Wide or Narrow; a larger value gives index -1, no selection.
  ComboBox_RadioBandWidth->setCurrentIndex(radio.Bandwidth <= 1 ? radio.Bandwidth : -1);
  power_->Fill(unit);
  power_->ShowWarning(unit_, false);
  updating_ = false;
  // Runs once the filling is done, so both colours reflect the final step and ranges.
  ValidateBoth();
  Edit_TxFreq->setFocus();
}

int TForm_RadioConfig::Execute(model::TK762Runit& unit, RadioDialogOwner owner) {
  Prepare(unit, std::move(owner));
  QPointer<TForm_RadioConfig> self(this);
  const int result = exec();
  // A dialog deleted during exec counts as cancelled.
  return self ? result : kCancelled;
}

void TForm_RadioConfig::RangeOf(const QLineEdit* edit, double& min, double& max) const {
  const model::TRadioSettings& radio = unit_->Read.Radio;
  // Any edit other than Edit_TxFreq gets the receive range; unit_ must be set.
  const bool tx = edit == Edit_TxFreq;
  min = tx ? radio.TxMin : radio.RxMin;
  max = tx ? radio.TxMax : radio.RxMax;
}

// A text that is not a number, lies off the grid of the chosen increment or outside the edit's
// range is invalid.
bool TForm_RadioConfig::FrequencyOf(QLineEdit* edit, double& mhz) const {
  if (unit_ == nullptr) return false;
  double min = 0;
  double max = 0;
  RangeOf(edit, min, max);
  const grid::FrequencyEntry entry = grid::ValidateFrequencyText(
      GetModelKind(), edit->text().toStdString(), step_, min, max);
  mhz = entry.value;
  // A result marked changed counts as invalid; mhz receives entry.value either way.
  return !entry.changed;
}

bool TForm_RadioConfig::ValidateEdit(QLineEdit* edit) {
  double mhz = 0;
  const bool valid = FrequencyOf(edit, mhz);
  // With no unit FrequencyOf fails, so both edits show red.
  SetTextColour(edit, valid ? QColor(Qt::black) : QColor(Qt::red));
  return valid;
}

void TForm_RadioConfig::ValidateBoth() {
  ValidateEdit(Edit_TxFreq);
  ValidateEdit(Edit_RxFreq);
}

// Runs the same check as FrequencyOf and puts its entry.text in place of what was typed; ignored
// while the settings are being sent.
void TForm_RadioConfig::SnapToNearest(QLineEdit* edit) {
  if (unit_ == nullptr || busy_) return;
  double min = 0;
  double max = 0;
  RangeOf(edit, min, max);
  const grid::FrequencyEntry entry = grid::ValidateFrequencyText(
      GetModelKind(), edit->text().toStdString(), step_, min, max);
  edit->setText(QString::fromStdString(entry.text));
  ValidateEdit(edit);
}

void TForm_RadioConfig::StepChosen(int step) {
  // Both edits are recoloured, as a frequency on one grid may lie off the other.
  step_ = step;
  ValidateBoth();
}

// During Prepare's fill updating_ is set, so the warning call there gets false.
void TForm_RadioConfig::PowerLevelChanged(int) { power_->ShowWarning(unit_, !updating_); }

void TForm_RadioConfig::SaveClicked() {
  if (unit_ == nullptr || busy_) return;
  double tx = 0;
  double rx = 0;
  const bool txValid = FrequencyOf(Edit_TxFreq, tx);
  const bool rxValid = FrequencyOf(Edit_RxFreq, rx);
  // The results are taken before recolouring, and both edits are coloured even when only one is
  // wrong.
  ValidateBoth();
  std::string messages;
  if (!txValid) messages = RadioMessage(kTxInvalid);
  // Both invalid gives the Tx message, CRLF, the Rx message, then CRLF and the Enter hint.
  if (!rxValid) messages += (messages.empty() ? "" : "\r\n") + RadioMessage(kRxInvalid);
  if (!messages.empty()) {
    ShowError(this, messages + "\r\n" + RadioMessage(kPressEnter));
    return;
  }
  // A level the list does not hold is sent as the level the unit has.
  int power = power_->Level();
  // PowerIndex below 0 becomes 0 and above kFiveWattLevel becomes kFiveWattLevel.
  if (power < 0)
    power = std::clamp(unit_->Read.Radio.PowerIndex, 0, PowerLevelChoice::kFiveWattLevel);
  bool sent = false;
  {
    // busy_ makes done, Enter snapping and a second Save ignore input until ConfigureRadio
    // returns.
    busy_ = true;
    DialogBusy disabled(this);
    sent = unit_->ConfigureRadio(step_, power, tx, rx);
    busy_ = false;
  }
  if (!sent) {
    // Passes an empty text to the owner's failure message; busy_ is already false, so Save and
    // Cancel work again on the same entries.
    owner_.ShowCommsError({});
    return;
  }
  // done rather than accept, so exec returns kSaved.
  done(kSaved);
}

// Routing reject through done gives kCancelled rather than QDialog::Rejected, which is 0 like
// kNoUnit.
void TForm_RadioConfig::reject() { done(kCancelled); }

void TForm_RadioConfig::done(int result) {
  // Otherwise the power hint is closed before the dialog goes.
  if (busy_) return;
  power_->CloseHint();
  QDialog::done(result);
}

}  // namespace ui
