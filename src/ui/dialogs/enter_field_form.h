#pragma once
// The field-entry dialog: one value for the unit (its serial number, its hardware revision) with
// the password of the unit's protected mode, in which alone the unit takes it. OK needs the
// password and, for a serial number, a valid serial number; the range serial numbers take is shown
// under the field.

#include <QString>

#include "ui/dialogs/prompt_dialog.h"

class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {

class TForm_EnterField : public PromptDialog {
  Q_OBJECT

 public:
  // The field kinds.
  enum FieldKind { kText = 0, kSerialNumber = 1 };

  explicit TForm_EnterField(QWidget* parent = nullptr);

  // Caption, the field's label and kind; both edits start empty.
  void Prepare(const QString& caption, const QString& label, FieldKind kind);

  QString Field() const;
  QString Password() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void updateActions();

  QLineEdit* Edit_PassWord;
  QLabel* Label_Field;
  QLineEdit* Edit_Field;
  QFormLayout* fields_;
  QLabel* Label_FieldRange;
  QPushButton* Button_OK;
  FieldKind kind_ = kText;
};

}  // namespace ui
