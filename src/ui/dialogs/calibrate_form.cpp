#include "ui/dialogs/calibrate_form.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

#include <exception>
#include <string>

#include "model/unit/unit_host.h"
#include "ui/dialogs/prompt_texts.h"
#include "ui/widgets/message_box.h"

namespace ui {

using namespace prompt_texts;

TForm_Calibrate::TForm_Calibrate(QWidget* parent)
    : PromptDialog(parent, QStringLiteral("Form_Calibrate"), false) {
  Label_Value = MakeLabel(this, "Label_Value", QStringLiteral("0"));
  Label_Value->setAlignment(Qt::AlignCenter);
  ScrollBar = new QScrollBar(Qt::Horizontal, this);
  ScrollBar->setObjectName("ScrollBar");
  ScrollBar->setRange(kMinimum, kMaximum);
  ScrollBar->setSingleStep(1);
  ScrollBar->setPageStep(kLargeChange);
  // A scroll bar's keys run against its values by default; here Right and Page Up raise the value.
  ScrollBar->setInvertedControls(false);
  ScrollBar->setFocusPolicy(Qt::StrongFocus);
  ScrollBar->setMinimumWidth(320);
  auto* save = MakeButton(this, "Button_Save", PromptText(kSave));
  auto* cancel = MakeButton(this, "Button_Cancel", PromptText(kCancel));
  // Return must not save by accident while the bar has the focus: only a click saves.
  save->setAutoDefault(false);
  cancel->setAutoDefault(false);

  auto* layout = FixedLayout(this);
  layout->addWidget(Label_Value);
  layout->addWidget(ScrollBar);
  layout->addLayout(ButtonRow({save, cancel}));

  connect(save, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ScrollBar, &QScrollBar::valueChanged, this, &TForm_Calibrate::ScrollBarChange);
}

void TForm_Calibrate::Prepare(const QString& caption, model::CalibrationControl& control) {
  setWindowTitle(caption);
  control_ = &control;
  ShowValue(control.value());
  ScrollBar->setFocus();
}

bool TForm_Calibrate::Execute(const QString& caption, model::CalibrationControl& control) {
  Prepare(caption, control);
  QPointer<TForm_Calibrate> self(this);
  const bool saved = Run();
  if (self) control_ = nullptr;
  return saved;
}

// A move while a key's exchange runs (the model lets events through while it waits for the
// unit) is ignored; the bar then snaps to what the unit reported.
void TForm_Calibrate::ScrollBarChange(int position) {
  if (updating_ || exchanging_ || control_ == nullptr) return;
  QPointer<TForm_Calibrate> self(this);
  exchanging_ = true;
  int reported = control_->value();
  std::string failure;
  try {
    reported = control_->moveTo(position);
  } catch (const std::exception& error) {
    failure = error.what();
  }
  if (!self) return;
  exchanging_ = false;
  ShowValue(reported);
  if (!failure.empty()) ShowError(this, failure);
}

void TForm_Calibrate::ShowValue(int value) {
  updating_ = true;
  ScrollBar->setValue(value);
  Label_Value->setText(QString::number(value));
  updating_ = false;
}

}  // namespace ui
