#pragma once
// "Different Unit Selected": the modem on the cable is another unit of the system than the one
// selected. The user loads it into the selected configuration anyway, goes to that unit's
// configuration and reads it there, or does nothing.

#include <cstdint>
#include <string>

#include "ui/dialogs/prompt_dialog.h"

class QLabel;
class QPushButton;

namespace ui {

class TForm_DifferentUnit : public PromptDialog {
  Q_OBJECT

 public:
  enum Result { kLoadIntoSelected = 0, kGoToConfiguration = 1, kNoAction = 2 };

  // One unit as the dialog names it: its name and the serial number of its configuration.
  struct UnitLabel {
    std::string name;
    std::int64_t serial = 0;
  };

  explicit TForm_DifferentUnit(QWidget* parent = nullptr);

  // Fills the labels with the connected (other) unit and the selected (current) one.
  void Prepare(const UnitLabel& current, const UnitLabel& other);
  // Prepare, then shown modally; kNoAction unless one of the two load buttons closed it.
  Result Execute(const UnitLabel& current, const UnitLabel& other);
  Result Chosen() const { return result_; }

 private:
  void choose(Result result);

  QLabel* Label_ConnectedUnit;
  QLabel* Label_ConnectedSN;
  QLabel* Label_Configuration;
  QLabel* Label_ConfigSN;
  QPushButton* Button_LoadIntoSelected;
  QPushButton* Button_GoToConfiguration;
  QPushButton* Button_Cancel;
  Result result_ = kNoAction;
};

}  // namespace ui
