/*
 * Builds a modal dialog that lists the serial ports present up to kLastListedPort and lets the
 * user pick one. FormCreate probes each port once, skips absent ones, and notes busy or forbidden
 * ones in the caption; such ports can still be chosen. The OK button is enabled only while an item
 * is selected. PortSelectionPrompt wraps the dialog in a callable that returns the chosen number,
 * or 0 on cancel.
 */
#include "ui/widgets/com_select_form.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/com_port_map.h"
#include "portlib/port_presence.h"
#include "ui/widgets/com_port_lists.h"
#include "ui/widgets/dialog_frame.h"
#include "ui/widgets/text_controls.h"

namespace ui {

namespace {

// The reason shown beside a port that is there but cannot be opened now.
QString PresenceNote(portlib::TPortPresence presence) {
  // Only the states that still leave a port worth listing get a note; every other state gets an
  // empty string, so its caption has no suffix.
  switch (presence) {
    case portlib::TPortPresence::Busy:
      return TComSelectForm::tr("in use");
    case portlib::TPortPresence::NoPermission:
      return TComSelectForm::tr("no permission; the device belongs to a group, usually dialout");
    default:
      return {};
  }
}

}  // namespace

TComSelectForm::TComSelectForm(QWidget* parent) : QDialog(parent) {
  setObjectName("ComSelectForm");
  setWindowTitle(tr("Select Port"));
  SetDialogFrame(this);
  auto* label1 = new QLabel(tr("The configured serial port is not valid."), this);
  label1->setObjectName("Label1");
  auto* label2 = new QLabel(tr("Please choose another port."), this);
  label2->setObjectName("Label2");
  auto* bevel1 = new QFrame(this);
  bevel1->setObjectName("Bevel1");
  bevel1->setFrameShape(QFrame::HLine);
  bevel1->setFrameShadow(QFrame::Sunken);
  PortsComboBox = new QComboBox(this);
  PortsComboBox->setObjectName("PortsComboBox");
  PortsComboBox->setEditable(false);
  OkBtn = new QPushButton(tr("OK"), this);
  OkBtn->setObjectName("OkBtn");
  OkBtn->setDefault(true);
  AbortBtn = new QPushButton(tr("Cancel"), this);
  AbortBtn->setObjectName("AbortBtn");

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkBtn);
  buttons->addWidget(AbortBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label1);
  layout->addWidget(NameByLabel(label2, PortsComboBox));
  layout->addWidget(bevel1);
  layout->addWidget(PortsComboBox);
  layout->addLayout(buttons);
  setLayout(layout);

  connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(AbortBtn, &QPushButton::clicked, this, &QDialog::reject);
  // Connected before FormCreate so filling and selecting the first item also updates the OK
  // button.
  connect(PortsComboBox, &QComboBox::currentIndexChanged, this, &TComSelectForm::updateActions);
  FormCreate();
}

void TComSelectForm::FormCreate() {
  for (const platform::ComPort& port : platform::ComPortMap::current().presentPorts()) {
    // The loop stops at the first number above the limit instead of skipping it, so any port that
    // comes after it is left out too.
    if (port.number > kLastListedPort) break;
    const portlib::TPortPresence presence = portlib::ProbePort(port.number);
    // Each port is probed once, when the dialog is built; a port that changes state while the
    // dialog is open keeps its caption.
    if (presence == portlib::TPortPresence::Absent) continue;
    QString caption = ComPortCaption(port);
    if (QString note = PresenceNote(presence); !note.isEmpty()) caption += "  - " + note;
    PortsComboBox->addItem(caption, port.number);
  }
  // With no ports the selection stays empty and updateActions leaves OK disabled, so Cancel is the
  // only way out.
  PortsComboBox->setCurrentIndex(PortsComboBox->count() > 0 ? 0 : -1);
  updateActions();
}

void TComSelectForm::updateActions() { OkBtn->setEnabled(PortsComboBox->currentIndex() >= 0); }

int TComSelectForm::SelectedComNumber() const { return ComboGetComPort(PortsComboBox); }

portlib::TZlPortPrompt PortSelectionPrompt(QWidget* parent) {
  // If the parent is deleted before the prompt runs, the guarded pointer reads null and the dialog
  // opens without a parent.
  QPointer<QWidget> owner(parent);
  return [owner]() -> int {
    TComSelectForm form(owner);
    // Cancel, or closing the dialog any other way, yields 0; acceptance needs a selection, so an
    // accepted dialog returns a port number.
    if (form.exec() != QDialog::Accepted) return 0;
    return form.SelectedComNumber();
  };
}

}  // namespace ui
