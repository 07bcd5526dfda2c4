#pragma once
// The power level of a unit's radio as the radio dialogs show it: its label, a combo box of the
// unit's levels and a red warning for the 5 W level on a board that is not the high-power
// variant, with a bubble hint that can pop up beside the dialog. The dialog places the three
// controls in its own layout.

#include <QPointer>

class QComboBox;
class QLabel;
class QWidget;

namespace model {
class TK762Runit;
}

namespace ui {

class TForm_BubbleHint;

class PowerLevelChoice {
 public:
  static constexpr int kFiveWattLevel = 3;

  // The controls are children of parent; the hint is a child of dialog and pops up beside it.
  PowerLevelChoice(QWidget* parent, QWidget* dialog);

  QLabel* Label() const { return label_; }
  QComboBox* ComboBox() const { return comboBox_; }
  QLabel* Warning() const { return warning_; }
  // The index of the level chosen; -1 when none is.
  int Level() const;

  // Lists the unit's levels with its own chosen, none when its own is not in the list.
  void Fill(const model::TK762Runit& unit);
  // Shows the warning when the level chosen is 5 W and the unit's board is not the high-power
  // variant (never without a unit), and hides it otherwise; withHint pops the hint up with it.
  void ShowWarning(const model::TK762Runit* unit, bool withHint);
  // The label and the combo box.
  void SetEnabled(bool on);
  void CloseHint();

 private:
  QWidget* dialog_;
  QLabel* label_;
  QComboBox* comboBox_;
  QLabel* warning_;
  QPointer<TForm_BubbleHint> hint_;
};

}  // namespace ui
