/*
 * Builds the dialog that asks what to do with a modem that is not part of the system. The two
 * radio buttons sit in an exclusive button group whose ids are the Option values. OK stays
 * disabled until an option is checked, and each showing unchecks both buttons. Execute returns the
 * checked option only when the dialog was accepted.
 */
#include "ui/dialogs/connected_unit_no_config_form.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/dialogs/prompt_texts.h"
#include "ui/dialogs/reconcile_texts.h"

namespace ui {

using namespace reconcile_texts;

TForm_ConnectedUnitNoConfig::TForm_ConnectedUnitNoConfig(QWidget* parent)
    : PromptDialog(parent, QStringLiteral("Form_ConnectedUnitNoConfig"), false) {
  setWindowTitle(ReconcileText(kNoConfigCaption));
  auto* options = new QGroupBox(ReconcileText(kOptions), this);
  options->setObjectName("GroupBox_Options");
  RadioGroup_Options = new QButtonGroup(this);
  RadioGroup_Options->setObjectName("RadioGroup_Options");
  auto* rows = new QVBoxLayout(options);
  const struct {
    const char* objectName;
    const char* text;
    Option option;
  } kItems[] = {{"RadioButton_WriteIntoNewUnit", kWriteIntoNewUnitItem, Option::kWriteIntoNewUnit},
                {"RadioButton_AddAsNewUnit", kAddAsNewUnitItem, Option::kAddAsNewUnit}};
  for (const auto& item : kItems) {
    auto* radio = new QRadioButton(ReconcileText(item.text), options);
    radio->setObjectName(item.objectName);
    // Each button's id is its Option value, so Selected can cast checkedId back to an Option.
    RadioGroup_Options->addButton(radio, item.option);
    rows->addWidget(radio);
  }
  Button_OK = MakeButton(this, "Button_OK", PromptText(prompt_texts::kOk));
  Button_Cancel = MakeButton(this, "Button_Cancel", PromptText(prompt_texts::kCancel));
  Button_OK->setDefault(true);

  auto* layout = FixedLayout(this);
  layout->addWidget(MakeLabel(this, "Label_NotInProject", ReconcileText(kNoConfigLabel)));
  layout->addWidget(options);
  layout->addLayout(ButtonRow({Button_OK, Button_Cancel}));

  // idToggled fires on every check and uncheck. checkedId is -1, the same value as kNoOption,
  // while no button is checked.
  connect(RadioGroup_Options, &QButtonGroup::idToggled, this,
          [this] { Button_OK->setEnabled(RadioGroup_Options->checkedId() != kNoOption); });
  connect(Button_OK, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TForm_ConnectedUnitNoConfig::Option TForm_ConnectedUnitNoConfig::Execute() {
  if (!Run()) return kNoOption;
  return Selected();
}

TForm_ConnectedUnitNoConfig::Option TForm_ConnectedUnitNoConfig::Selected() const {
  const int id = RadioGroup_Options->checkedId();
  // Any other id, including -1 when nothing is checked, maps to kNoOption.
  return id == kWriteIntoNewUnit || id == kAddAsNewUnit ? static_cast<Option>(id) : kNoOption;
}

// Every showing starts with no option chosen, so OK waits for the user's choice.
void TForm_ConnectedUnitNoConfig::showEvent(QShowEvent* event) {
  // An exclusive group does not let its checked button be unchecked. Exclusivity is therefore
  // dropped while both buttons are cleared and is restored afterwards.
  RadioGroup_Options->setExclusive(false);
  for (QAbstractButton* button : RadioGroup_Options->buttons()) button->setChecked(false);
  RadioGroup_Options->setExclusive(true);
  // The buttons were unchecked with exclusivity off, so OK is disabled here explicitly rather than
  // relying on the idToggled handler.
  Button_OK->setEnabled(false);
  PromptDialog::showEvent(event);
}

}  // namespace ui
