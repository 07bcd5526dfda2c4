/*
 * Asks for one unit address with a spin box limited to kFirstAddress through kLastAddress. The
 * caller can preset it with SetUnitAddress and reads UnitAddress after an accepted run. OK accepts
 * and Cancel rejects.
 */
#include "ui/dialogs/filter_by_unit_addr_form.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "ui/dialogs/prompt_texts.h"
#include "ui/widgets/text_controls.h"

namespace ui {

using namespace prompt_texts;

namespace {
// At most three digits can be typed into the spin box's edit; the range still bounds the value.
constexpr int kMaxDigits = 3;
}

TForm_FilterByUnitAddr::TForm_FilterByUnitAddr(QWidget* parent)
    : PromptDialog(parent, QStringLiteral("Form_FilterByUnitAddr"), false) {
  setWindowTitle(PromptText(kFilterCaption));
  SpinEdit_UnitAddr = new QSpinBox(this);
  SpinEdit_UnitAddr->setObjectName("SpinEdit_UnitAddr");
  SpinEdit_UnitAddr->setRange(kFirstAddress, kLastAddress);
  // Starts at the lowest address until SetUnitAddress sets another.
  SpinEdit_UnitAddr->setValue(kFirstAddress);
  SpinEdit_UnitAddr->findChild<QLineEdit*>()->setMaxLength(kMaxDigits);
  auto* ok = MakeButton(this, "Button_OK", PromptText(kOk));
  ok->setDefault(true);
  auto* cancel = MakeButton(this, "Button_Cancel", PromptText(kCancel));

  auto* fields = new QFormLayout;
  fields->addRow(
      NameByLabel(MakeLabel(this, "Label_UnitAddr", PromptText(kFilterLabel)), SpinEdit_UnitAddr),
      SpinEdit_UnitAddr);
  auto* layout = FixedLayout(this);
  layout->addLayout(fields);
  layout->addLayout(ButtonRow({ok, cancel}));

  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int TForm_FilterByUnitAddr::UnitAddress() const { return SpinEdit_UnitAddr->value(); }

// QSpinBox clamps a value outside the range to the nearest bound.
void TForm_FilterByUnitAddr::SetUnitAddress(int address) { SpinEdit_UnitAddr->setValue(address); }

}  // namespace ui
