/*
 * Builds the three-button security dialog. Each choice button stores its Choice value and accepts,
 * while Cancel rejects. Execute resets the choice before every run, so a cancelled run returns
 * kNone instead of an earlier choice.
 */
#include "ui/dialogs/security_choice_form.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "ui/dialogs/prompt_texts.h"

namespace ui {

using namespace prompt_texts;

TForm_SecurityChoice::TForm_SecurityChoice(QWidget* parent)
    : PromptDialog(parent, QStringLiteral("Form_SecurityChoice"), true) {
  setWindowTitle(PromptText(kSecurityCaption));
  auto* systemString = MakeButton(this, "Button_SystemString", PromptText(kEnterSystemString));
  auto* key = MakeButton(this, "Button_AESKey", PromptText(kEnterAESKey));
  auto* cancel = MakeButton(this, "Button_Cancel", PromptText(kCancel));
  // Both choice buttons get the same minimum width, so the two stacked buttons line up.
  for (QPushButton* button : {systemString, key}) button->setMinimumWidth(200);

  auto* layout = FixedLayout(this);
  layout->addWidget(systemString);
  layout->addWidget(key);
  layout->addLayout(ButtonRow({cancel}));

  connect(systemString, &QPushButton::clicked, this, [this] { choose(kSystemString); });
  connect(key, &QPushButton::clicked, this, [this] { choose(kAESKey); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int TForm_SecurityChoice::Execute() {
  choice_ = kNone;
  if (!Run()) return kNone;
  return choice_;
}

// The choice must be stored before accept(), because accept ends the modal run that Execute reads
// it after.
void TForm_SecurityChoice::choose(int choice) {
  choice_ = choice;
  accept();
}

}  // namespace ui
