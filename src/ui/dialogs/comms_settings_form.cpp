#include "ui/dialogs/comms_settings_form.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/widgets/com_port_lists.h"

namespace ui {
namespace {

QString Text(const char* text) {
  return QCoreApplication::translate("TForm_CommsSettings", text);
}

}  // namespace

TForm_CommsSettings::TForm_CommsSettings(QWidget* parent)
    : PromptDialog(parent, QStringLiteral("Form_CommsSettings"), false) {
  setWindowTitle(Text("Set Configuration Port"));
  ComboBoxComPort = new QComboBox(this);
  ComboBoxComPort->setObjectName("ComboBoxComPort");
  ComboBoxComPort->setMinimumWidth(180);
  SpinEdit_Retries = new QSpinBox(this);
  SpinEdit_Retries->setObjectName("SpinEdit_Retries");
  SpinEdit_Retries->setRange(0, kMaxRetries);
  // The channel is always the configuration port; the group that would choose another and its
  // label are kept, hidden.
  auto* radioConfig = MakeLabel(this, "Label1", Text("Radio config"));
  RadioGroup_Channel = new QGroupBox(Text("Configuration Channel"), this);
  RadioGroup_Channel->setObjectName("RadioGroup_Channel");
  auto* channel = new QRadioButton(Text("Configuration Port"), RadioGroup_Channel);
  channel->setChecked(true);
  (new QVBoxLayout(RadioGroup_Channel))->addWidget(channel);
  radioConfig->setVisible(false);
  RadioGroup_Channel->setVisible(false);
  auto* ok = MakeButton(this, "Button_OK", Text("&OK"));
  ok->setDefault(true);
  auto* cancel = MakeButton(this, "Button_Cancel", Text("&Cancel"));

  auto* fields = new QFormLayout;
  fields->addRow(MakeLabel(this, "Label3", Text("Serial port")), ComboBoxComPort);
  fields->addRow(MakeLabel(this, "Label2", Text("Retries")), SpinEdit_Retries);
  auto* layout = FixedLayout(this);
  layout->addLayout(fields);
  layout->addWidget(radioConfig);
  layout->addWidget(RadioGroup_Channel);
  layout->addLayout(ButtonRow({ok, cancel}));

  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_CommsSettings::Execute(const CommsSettings& current) {
  current_ = current;
  RefreshComPortCombo(ComboBoxComPort);
  ComboSelectComPort(ComboBoxComPort, current.port);
  // Shown while no port is selected: the unit's own port, which it keeps unless another is
  // picked.
  ComboBoxComPort->setPlaceholderText(
      current.port > 0 ? Text("COM%1 (not present)").arg(current.port) : QString());
  SpinEdit_Retries->setValue(current.retries);
}

CommsSettings TForm_CommsSettings::Settings() const {
  // Nothing selected is no choice: port 0 names no port, and no file could keep it.
  const int chosen = ComboGetComPort(ComboBoxComPort);
  return {chosen > 0 ? chosen : current_.port, SpinEdit_Retries->value()};
}

}  // namespace ui
