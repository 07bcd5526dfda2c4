#pragma once
// "Set Configuration Port": the serial port (a COM number) and the retry count of the unit on the
// current modem page. Prepared from the page's values, shown modally; only OK clears its
// cancelled flag, and the caller then takes Settings() into the page. A unit whose port is not
// present on this machine (a system file from another one) keeps its port unless the user picks
// one of the ports listed.

#include "ui/dialogs/prompt_dialog.h"

class QComboBox;
class QGroupBox;
class QSpinBox;

namespace ui {

struct CommsSettings {
  int port = 0;     // COM number
  int retries = 0;  // retries over the radio, 0 to 8
  bool operator==(const CommsSettings&) const = default;
};

class TForm_CommsSettings : public PromptDialog {
  Q_OBJECT

 public:
  static constexpr int kMaxRetries = 8;

  explicit TForm_CommsSettings(QWidget* parent = nullptr);

  // Lists the ports present now, selects the current one (none when it is not there) and sets
  // the retries.
  void Execute(const CommsSettings& current);
  // The port chosen, or the current one when none is; the retries.
  CommsSettings Settings() const;

 private:
  int ComboWidthFor(const QString& text) const;

  CommsSettings current_;
  QComboBox* ComboBoxComPort;
  QSpinBox* SpinEdit_Retries;
  QGroupBox* RadioGroup_Channel;
};

}  // namespace ui
