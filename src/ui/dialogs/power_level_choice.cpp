/*
 * Builds and keeps the power-level controls that a radio dialog places in its own layout: a label
 * tied to a combo box, and a red warning label. Fill loads the unit's levels and preselects its
 * current one. ShowWarning, called after a level changes, shows or hides the warning and may pop
 * up a bubble hint beside the dialog, which CloseHint closes.
 */
#include "ui/dialogs/power_level_choice.h"

#include <QComboBox>
#include <QLabel>

#include <string>
#include <vector>

#include "model/unit/unit_model.h"
#include "ui/dialogs/prompt_dialog.h"
#include "ui/dialogs/radio_dialog_texts.h"
#include "ui/widgets/bubble_hint.h"

namespace ui {

using namespace radio_texts;

namespace {

constexpr int kHintWidth = 300;
constexpr int kHintHeight = 150;

}  // namespace

PowerLevelChoice::PowerLevelChoice(QWidget* parent, QWidget* dialog) : dialog_(dialog) {
  label_ = MakeLabel(parent, "Label_PowerLevel", RadioText(kPowerLevel));
  comboBox_ = new QComboBox(parent);
  comboBox_->setObjectName("ComboBox_PowerLevel");
  label_->setBuddy(comboBox_);
  warning_ = MakeLabel(parent, "Label_PowerWarning", RadioText(kPowerWarningLabel));
  warning_->setStyleSheet("color: red;");
  // The warning keeps its room when hidden, so the dialog does not change size with the level.
  QSizePolicy keepRoom = warning_->sizePolicy();
  keepRoom.setRetainSizeWhenHidden(true);
  warning_->setSizePolicy(keepRoom);
  warning_->hide();
}

int PowerLevelChoice::Level() const { return comboBox_->currentIndex(); }

void PowerLevelChoice::Fill(const model::TK762Runit& unit) {
  std::vector<std::string> levels;
  unit.PowerLevelList(levels);
  comboBox_->clear();
  for (const std::string& level : levels) comboBox_->addItem(QString::fromStdString(level));
  const int power = unit.Read.Radio.PowerIndex;
  // An index outside the list, such as 5 with four levels, leaves nothing selected (-1) rather
  // than a wrong level.
  comboBox_->setCurrentIndex(power >= 0 && power < comboBox_->count() ? power : -1);
}

// 5 W from a board that is not the high-power variant needs a supply of at least 2 A.
void PowerLevelChoice::ShowWarning(const model::TK762Runit* unit, bool withHint) {
  const bool warn =
      Level() == kFiveWattLevel && unit != nullptr && unit->StoredIdentity.RadioVariant == 0;
  warning_->setVisible(warn);
  if (!warn || !withHint) return;
  // The hint is made on first need and reused. The QPointer turns null if the dialog deletes it,
  // and it is then made again.
  if (!hint_) hint_ = new TForm_BubbleHint(dialog_);
  hint_->SetHint(RadioText(kPowerWarningHint), kHintWidth, kHintHeight);
  hint_->PlaceBesideControl(dialog_, false);
  hint_->Popup();
}

void PowerLevelChoice::SetEnabled(bool on) {
  label_->setEnabled(on);
  comboBox_->setEnabled(on);
}

void PowerLevelChoice::CloseHint() {
  if (hint_) hint_->close();
}

}  // namespace ui
