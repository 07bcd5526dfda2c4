/*
 * Asks whether the modem on the cable joins the system as a new unit or takes over the selected
 * configuration, with Cancel as a third way out. Each choice button records its Result and
 * accepts. showEvent resets the result to kNone at every showing, and Execute reports kNone
 * whenever Run says the dialog was not accepted.
 */
#include "ui/dialogs/new_unit_form.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "ui/dialogs/prompt_texts.h"
#include "ui/dialogs/reconcile_texts.h"

namespace ui {

using namespace reconcile_texts;

TForm_NewUnit::TForm_NewUnit(QWidget* parent)
    : PromptDialog(parent, QStringLiteral("Form_NewUnit"), false) {
  setWindowTitle(ReconcileText(kNewUnitCaption));
  Button_AddAsNew = MakeButton(this, "Button_AddAsNew", ReconcileText(kAddToProjectButton));
  Button_Replace = MakeButton(this, "Button_Replace", ReconcileText(kLoadIntoSelectedButton));
  Button_Cancel = MakeButton(this, "Button_Cancel", PromptText(prompt_texts::kCancel));
  // Enter presses the add button, not the one that loads into the selected configuration.
  Button_AddAsNew->setDefault(true);

  auto* layout = FixedLayout(this);
  layout->addWidget(MakeLabel(this, "Label_NewUnit", ReconcileText(kNewUnitLabel)));
  for (QPushButton* button : {Button_AddAsNew, Button_Replace, Button_Cancel})
    layout->addWidget(button);

  connect(Button_AddAsNew, &QPushButton::clicked, this, [this] { choose(kAddToProject); });
  connect(Button_Replace, &QPushButton::clicked, this, [this] { choose(kLoadIntoSelected); });
  connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TForm_NewUnit::Result TForm_NewUnit::Execute() {
  // Run is also false when the dialog was deleted while it showed, so result_ is read only after
  // Run reports a living, accepted dialog.
  if (!Run()) return kNone;
  return result_;
}

void TForm_NewUnit::showEvent(QShowEvent* event) {
  result_ = kNone;
  PromptDialog::showEvent(event);
}

void TForm_NewUnit::choose(Result result) {
  result_ = result;
  accept();
}

}  // namespace ui
