/*
 * Implements the cancelled-until-accepted state of every prompt, plus the small builders the
 * prompts lay themselves out with. showEvent sets cancelled_ at each showing and brings the dialog
 * forward. Only accept clears it, so reject, Escape and close leave it set, and Run reads it once
 * exec returns.
 */
#include "ui/dialogs/prompt_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "ui/widgets/dialog_frame.h"

namespace ui {

PromptDialog::PromptDialog(QWidget* parent, const QString& objectName, bool stayOnTop)
    : QDialog(parent) {
  setObjectName(objectName);
  SetDialogFrame(this, stayOnTop ? DialogStacking::StaysOnTop : DialogStacking::Normal);
}

bool PromptDialog::Run() {
  // exec spins an event loop in which the parent may delete the dialog. The QPointer then turns
  // null, so Run returns false without reading a freed member.
  QPointer<PromptDialog> self(this);
  exec();
  return self && !self->cancelled_;
}

void PromptDialog::accept() {
  cancelled_ = false;
  QDialog::accept();
}

void PromptDialog::showEvent(QShowEvent* event) {
  cancelled_ = true;
  QDialog::showEvent(event);
  raise();
  activateWindow();
}

QLabel* MakeLabel(QWidget* parent, const QString& objectName, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(objectName);
  label->setTextFormat(Qt::PlainText);
  return label;
}

QPushButton* MakeButton(QWidget* parent, const QString& objectName, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(objectName);
  return button;
}

QBoxLayout* FixedLayout(QWidget* dialog) {
  auto* layout = new QVBoxLayout(dialog);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  return layout;
}

QBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  for (QPushButton* button : buttons) row->addWidget(button);
  return row;
}

}  // namespace ui
