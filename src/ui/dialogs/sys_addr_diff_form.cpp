/*
 * Builds the address-conflict dialog. Two labels show the project's and the unit's system
 * addresses, two radio buttons pick which address wins, and a red warning is visible only while
 * the unit's address is chosen. Prepare refills the labels and resets the choice on every use.
 * Execute runs the dialog modally, and Choice reads the radio buttons.
 */
#include "ui/dialogs/sys_addr_diff_form.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/dialogs/prompt_texts.h"

namespace ui {

using namespace prompt_texts;

TForm_SysAddrDiff::TForm_SysAddrDiff(QWidget* parent)
    : PromptDialog(parent, QStringLiteral("Form_SysAddrDiff"), true) {
  setWindowTitle(PromptText(kAddressCaption));
  Label_GlobalSysAddr = MakeLabel(this, "Label_GlobalSysAddr", QString());
  Label_UnitSysaddr = MakeLabel(this, "Label_UnitSysaddr", QString());
  auto* options = new QGroupBox(PromptText(kAddressOptions), this);
  options->setObjectName("RadioGroup_Options");
  RadioButton_KeepProject = new QRadioButton(PromptText(kKeepProjectAddress), options);
  RadioButton_KeepProject->setObjectName("RadioButton_KeepProject");
  RadioButton_TakeUnit = new QRadioButton(PromptText(kTakeUnitAddress), options);
  RadioButton_TakeUnit->setObjectName("RadioButton_TakeUnit");
  auto* optionRows = new QVBoxLayout(options);
  optionRows->addWidget(RadioButton_KeepProject);
  optionRows->addWidget(RadioButton_TakeUnit);
  Label_Warning = MakeLabel(this, "Label_Warning", PromptText(kReprogramWarning));
  Label_Warning->setStyleSheet(QStringLiteral("color: #c00000;"));
  auto* ok = MakeButton(this, "Button_OK", PromptText(kOk));
  ok->setDefault(true);

  auto* addresses = new QGridLayout;
  addresses->addWidget(MakeLabel(this, "Label_ProjectCaption", PromptText(kProjectAddressLabel)),
                       0, 0);
  addresses->addWidget(Label_GlobalSysAddr, 0, 1);
  addresses->addWidget(MakeLabel(this, "Label_UnitCaption", PromptText(kUnitAddressLabel)), 1, 0);
  addresses->addWidget(Label_UnitSysaddr, 1, 1);
  // An empty stretching third column keeps the captions and addresses packed to the left.
  addresses->setColumnStretch(2, 1);
  auto* layout = FixedLayout(this);
  layout->addWidget(MakeLabel(this, "Label_Different", PromptText(kAddressDifferent)));
  layout->addLayout(addresses);
  layout->addWidget(options);
  layout->addWidget(Label_Warning);
  layout->addLayout(ButtonRow({ok}));

  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  // Only one button's signal is needed. Both radio buttons share the group box as parent, so they
  // are auto-exclusive: checking either one toggles KeepProject and the warning follows.
  connect(RadioButton_KeepProject, &QRadioButton::toggled, this, &TForm_SysAddrDiff::updateWarning);
  RadioButton_KeepProject->setChecked(true);
  // Called directly so the warning's visibility is set even when setChecked emits no toggle.
  updateWarning();
}

void TForm_SysAddrDiff::Prepare(int projectAddress, int unitAddress) {
  Label_GlobalSysAddr->setText(QString::number(projectAddress));
  Label_UnitSysaddr->setText(QString::number(unitAddress));
  // A reused dialog starts on keeping the project's address, not on the previous run's choice.
  RadioButton_KeepProject->setChecked(true);
}

int TForm_SysAddrDiff::Execute(int projectAddress, int unitAddress) {
  Prepare(projectAddress, unitAddress);
  if (!Run()) return kNoChoice;
  return Choice();
}

int TForm_SysAddrDiff::Choice() const {
  // Any state other than TakeUnit checked, including neither button, reads as kKeepProject.
  return RadioButton_TakeUnit->isChecked() ? kTakeUnit : kKeepProject;
}

void TForm_SysAddrDiff::updateWarning() {
  Label_Warning->setVisible(RadioButton_TakeUnit->isChecked());
}

}  // namespace ui
