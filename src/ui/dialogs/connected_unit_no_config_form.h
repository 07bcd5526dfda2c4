#pragma once
// "Configuration not in this project": a write found a modem that is not a unit of the system.
// The user writes the selected configuration into it (the configuration then belongs to it) or
// adds it to the system as a new unit with a copy of the selected configuration.

#include "ui/dialogs/prompt_dialog.h"

class QButtonGroup;
class QPushButton;

namespace ui {

class TForm_ConnectedUnitNoConfig : public PromptDialog {
  Q_OBJECT

 public:
  enum Option { kNoOption = -1, kWriteIntoNewUnit = 0, kAddAsNewUnit = 1 };

  explicit TForm_ConnectedUnitNoConfig(QWidget* parent = nullptr);

  // Shows the dialog modally with no option chosen; the option on OK, else kNoOption.
  Option Execute();
  Option Selected() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QButtonGroup* RadioGroup_Options;
  QPushButton* Button_OK;
  QPushButton* Button_Cancel;
};

}  // namespace ui
