#include "ui/dialogs/comms_settings_form.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/widgets/com_port_lists.h"
#include "ui/widgets/text_controls.h"

namespace ui {
namespace {

QString Text(const char* text) {
  return QCoreApplication::translate("TForm_CommsSettings", text);
}

constexpr int kMinimumComboWidth = 180;

}  // namespace

// The combo's width that shows the text whole, as the style frames it; the combo's own size
// allows for its items only.
int TForm_CommsSettings::ComboWidthFor(const QString& text) const {
  QStyleOptionComboBox option;
  option.initFrom(ComboBoxComPort);
  const QSize contents(ComboBoxComPort->fontMetrics().horizontalAdvance(text),
                       ComboBoxComPort->fontMetrics().height());
  return ComboBoxComPort->style()
      ->sizeFromContents(QStyle::CT_ComboBox, &option, contents, ComboBoxComPort)
      .width();
}

TForm_CommsSettings::TForm_CommsSettings(QWidget* parent)
    : PromptDialog(parent, QStringLiteral("Form_CommsSettings"), false) {
  setWindowTitle(Text("Set Configuration Port"));
  ComboBoxComPort = new QComboBox(this);
  ComboBoxComPort->setObjectName("ComboBoxComPort");
  ComboBoxComPort->setMinimumWidth(kMinimumComboWidth);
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
  fields->addRow(NameByLabel(MakeLabel(this, "Label3", Text("Serial port")), ComboBoxComPort),
                 ComboBoxComPort);
  fields->addRow(NameByLabel(MakeLabel(this, "Label2", Text("Retries")), SpinEdit_Retries),
                 SpinEdit_Retries);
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
  const QString placeholder =
      current.port > 0 ? Text("COM%1 (not present)").arg(current.port) : QString();
  ComboBoxComPort->setPlaceholderText(placeholder);
  ComboBoxComPort->setMinimumWidth(std::max(kMinimumComboWidth, ComboWidthFor(placeholder)));
  SpinEdit_Retries->setValue(current.retries);
}

CommsSettings TForm_CommsSettings::Settings() const {
  // Nothing selected is no choice: port 0 names no port, and no file could keep it.
  const int chosen = ComboGetComPort(ComboBoxComPort);
  return {chosen > 0 ? chosen : current_.port, SpinEdit_Retries->value()};
}

}  // namespace ui
