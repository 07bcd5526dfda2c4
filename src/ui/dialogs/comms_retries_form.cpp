/*
 * Builds the retries window and keeps its aborted flag. ShowRetries clears the flag, done sets it
 * on any close by the user, and CloseRetries only hides the window and leaves the flag as it is.
 */
#include "ui/dialogs/comms_retries_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "ui/dialogs/prompt_dialog.h"
#include "ui/dialogs/prompt_texts.h"
#include "ui/widgets/dialog_frame.h"

namespace ui {

using namespace prompt_texts;

TForm_CommsRetries::TForm_CommsRetries(QWidget* parent) : QDialog(parent) {
  setObjectName("Form_CommsRetries");
  setWindowTitle(PromptText(kRetriesCaption));
  SetDialogFrame(this, DialogStacking::StaysOnTop);
  setModal(false);
  Label_Retries = MakeLabel(this, "Label_Retries", QStringLiteral("0"));
  Label_Retries->setMinimumWidth(40);
  auto* cancel = MakeButton(this, "Button_Cancel", PromptText(kCancel));
  cancel->setDefault(true);

  auto* count = new QHBoxLayout;
  count->addWidget(MakeLabel(this, "Label_RetriesCaption", PromptText(kRetriesLabel)));
  count->addWidget(Label_Retries);
  count->addStretch();
  auto* layout = FixedLayout(this);
  layout->addLayout(count);
  layout->addLayout(ButtonRow({cancel}));

  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_CommsRetries::ShowRetries() {
  aborted_ = false;
  show();
  raise();
}

void TForm_CommsRetries::CloseRetries() { hide(); }

void TForm_CommsRetries::DisplayRetries(int count) {
  Label_Retries->setText(QString::number(count));
  // repaint draws the new count at once instead of queuing an update, so the count shows even
  // while the caller has not returned to the event loop.
  if (isVisible()) repaint();
}

// The flag is raised before the base class closes the window.
void TForm_CommsRetries::done(int result) {
  aborted_ = true;
  QDialog::done(result);
}

}  // namespace ui
