/*
 * Shows the unit on the cable next to the selected configuration's unit, each with its name and
 * serial number, and returns which way the user goes. Execute calls Prepare to fill the four
 * labels and reset result_, then Run. The two action buttons store their Result through choose
 * before accepting, while Cancel rejects. When Run returns false, Execute gives kNoAction whatever
 * result_ holds; otherwise it returns what choose stored.
 */
#include "ui/dialogs/different_unit_form.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "model/unit/unit_model.h"
#include "ui/dialogs/prompt_texts.h"
#include "ui/dialogs/reconcile_texts.h"

namespace ui {

using namespace reconcile_texts;

namespace {

QString SerialLabel(std::int64_t serial) {
  // The prefix text followed by the unit model's formatting of the serial number.
  return ReconcileText(kSerialPrefix) +
         QString::fromStdString(model::TK762Runit::FormatSerialNumber(serial));
}

}  // namespace

TForm_DifferentUnit::TForm_DifferentUnit(QWidget* parent)
    : PromptDialog(parent, QStringLiteral("Form_DifferentUnit"), true) {
  setWindowTitle(ReconcileText(kDifferentUnitCaption));
  Label_ConnectedUnit = MakeLabel(this, "Label_ConnectedUnit", QString());
  Label_ConnectedSN = MakeLabel(this, "Label_ConnectedSN", QString());
  Label_Configuration = MakeLabel(this, "Label_Configuration", QString());
  Label_ConfigSN = MakeLabel(this, "Label_ConfigSN", QString());
  Button_LoadIntoSelected =
      MakeButton(this, "Button_LoadIntoSelected", ReconcileText(kLoadIntoSelectedButton));
  Button_GoToConfiguration =
      MakeButton(this, "Button_GoToConfiguration", ReconcileText(kGoToConfigurationButton));
  Button_Cancel = MakeButton(this, "Button_Cancel", PromptText(prompt_texts::kCancel));
  // Going to the configuration is the default, so pressing Enter does not load the connected unit
  // into the selected configuration.
  Button_GoToConfiguration->setDefault(true);

  auto* units = new QGridLayout;
  units->addWidget(MakeLabel(this, "Label_ConnectedCaption", ReconcileText(kConnectedUnit)), 0, 0);
  units->addWidget(Label_ConnectedUnit, 0, 1);
  units->addWidget(Label_ConnectedSN, 0, 2);
  units->addWidget(MakeLabel(this, "Label_ConfigurationCaption", ReconcileText(kConfiguration)), 1,
                   0);
  units->addWidget(Label_Configuration, 1, 1);
  units->addWidget(Label_ConfigSN, 1, 2);
  // Keeps the name column at least 120 px wide; both rows put their serial number in column 2, so
  // the serials line up.
  units->setColumnMinimumWidth(1, 120);
  units->setHorizontalSpacing(12);
  auto* layout = FixedLayout(this);
  layout->addWidget(MakeLabel(this, "Label_Different", ReconcileText(kDifferentUnitLabel)));
  layout->addLayout(units);
  layout->addLayout(ButtonRow({Button_LoadIntoSelected, Button_GoToConfiguration, Button_Cancel}));

  connect(Button_LoadIntoSelected, &QPushButton::clicked, this,
          [this] { choose(kLoadIntoSelected); });
  connect(Button_GoToConfiguration, &QPushButton::clicked, this,
          [this] { choose(kGoToConfiguration); });
  connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_DifferentUnit::Prepare(const UnitLabel& current, const UnitLabel& other) {
  // Row 0 shows the connected unit, which the caller passes as other; row 1 shows the selected
  // one, passed as current.
  Label_ConnectedUnit->setText(QString::fromStdString(other.name));
  Label_ConnectedSN->setText(SerialLabel(other.serial));
  Label_Configuration->setText(QString::fromStdString(current.name));
  Label_ConfigSN->setText(SerialLabel(current.serial));
  // Reset so a reused dialog does not return the previous run's choice.
  result_ = kNoAction;
}

TForm_DifferentUnit::Result TForm_DifferentUnit::Execute(const UnitLabel& current,
                                                         const UnitLabel& other) {
  Prepare(current, other);
  if (!Run()) return kNoAction;
  return result_;
}

void TForm_DifferentUnit::choose(Result result) {
  // Stored before accept, so it is set by the time the modal run returns.
  result_ = result;
  accept();
}

}  // namespace ui
