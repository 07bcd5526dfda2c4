/*
 * Asks for the unit's protected-mode password and one field value, and enables OK only when
 * FieldEntryAcceptable approves the pair. Prepare sets the caption, label and kind, shows the
 * serial number range row only for kSerialNumber, and clears both edits. Any edit change rechecks
 * OK, and each show rechecks it and puts focus on the password. The caller reads Field() and
 * Password() after the run.
 */
#include "ui/dialogs/enter_field_form.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "model/unit/unit_model.h"
#include "ui/dialogs/prompt_rules.h"
#include "ui/dialogs/prompt_texts.h"
#include "ui/widgets/text_controls.h"

namespace ui {

using namespace prompt_texts;

namespace {

// The serial numbers a unit takes, written as the program shows serial numbers.
QString SerialNumberRange() {
  using model::TK762Runit;
  // The first and last serial numbers fill the range text's two placeholders in that order.
  return PromptText(kSerialNumberRange)
      .arg(QString::fromStdString(TK762Runit::FormatSerialNumber(TK762Runit::kFirstSerialNumber)),
           QString::fromStdString(TK762Runit::FormatSerialNumber(TK762Runit::kLastSerialNumber)));
}

}  // namespace

TForm_EnterField::TForm_EnterField(QWidget* parent)
    : PromptDialog(parent, QStringLiteral("Form_EnterField"), false) {
  Edit_PassWord = new QLineEdit(this);
  Edit_PassWord->setObjectName("Edit_PassWord");
  Edit_PassWord->setEchoMode(QLineEdit::Password);
  Label_Field = MakeLabel(this, "Label_Field", PromptText(kFieldLabel));
  Edit_Field = new QLineEdit(this);
  Edit_Field->setObjectName("Edit_Field");
  Edit_Field->setMinimumWidth(200);
  Label_FieldRange = MakeLabel(this, "Label_FieldRange", SerialNumberRange());
  Button_OK = MakeButton(this, "Button_OK", PromptText(kOk));
  Button_OK->setDefault(true);
  auto* cancel = MakeButton(this, "Button_Cancel", PromptText(kCancel));

  fields_ = new QFormLayout;
  fields_->addRow(
      NameByLabel(MakeLabel(this, "Label_Password", PromptText(kFieldPasswordLabel)),
                  Edit_PassWord),
      Edit_PassWord);
  fields_->addRow(NameByLabel(Label_Field, Edit_Field), Edit_Field);
  // A row with no label, under the field, that holds the range text.
  fields_->addRow(QString(), Label_FieldRange);
  auto* layout = FixedLayout(this);
  layout->addLayout(fields_);
  // Hidden at first because kind_ starts as kText; Prepare shows it for kSerialNumber.
  fields_->setRowVisible(Label_FieldRange, false);
  layout->addLayout(ButtonRow({Button_OK, cancel}));

  connect(Button_OK, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(Edit_PassWord, &QLineEdit::textChanged, this, &TForm_EnterField::updateActions);
  connect(Edit_Field, &QLineEdit::textChanged, this, &TForm_EnterField::updateActions);
}

void TForm_EnterField::Prepare(const QString& caption, const QString& label, FieldKind kind) {
  setWindowTitle(caption);
  Label_Field->setText(label);
  kind_ = kind;
  // Set on every Prepare, so a reused dialog never keeps the range row of the previous kind.
  fields_->setRowVisible(Label_FieldRange, kind == kSerialNumber);
  Edit_PassWord->clear();
  // Clearing a non-empty edit emits textChanged and rechecks OK; a kind change alone emits
  // nothing, so showEvent rechecks as well.
  Edit_Field->clear();
}

QString TForm_EnterField::Field() const { return Edit_Field->text(); }

QString TForm_EnterField::Password() const { return Edit_PassWord->text(); }

void TForm_EnterField::showEvent(QShowEvent* event) {
  // Rechecked here because Prepare may have changed the kind without either edit changing.
  updateActions();
  PromptDialog::showEvent(event);
  // Set after the base handler runs, so the password edit has the focus when the dialog appears.
  Edit_PassWord->setFocus();
}

void TForm_EnterField::updateActions() {
  // The third argument is true only for kSerialNumber, so the field is checked as a serial number
  // only for that kind.
  Button_OK->setEnabled(FieldEntryAcceptable(Edit_PassWord->text().toStdString(),
                                             Edit_Field->text().toStdString(),
                                             kind_ == kSerialNumber));
}

}  // namespace ui
