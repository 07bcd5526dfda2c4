/*
 * Builds and runs the modal routing editor: a path frame and, for a routing table entry, a panel
 * with the first protocol address, an optional last address and a label with the destination range
 * those addresses map to. EditPath and EditRoute load the frame and the controls, run exec() and
 * copy the values back only when the OK button has set Accepted_, which each showing clears again.
 * The check box, both spin boxes and the frame's changes all lead into UpdateDestinationRange, so
 * the range label follows every edit.
 */
#include "ui/dialogs/routing_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/dialogs/prompt_dialog.h"
#include "ui/dialogs/routing_texts.h"
#include "ui/widgets/dialog_frame.h"
#include "ui/widgets/routing_frame.h"
#include "ui/widgets/text_controls.h"

namespace ui {

namespace {

// Both spin boxes run from 0 to this; with the first address here there is no room for a last one.
constexpr int kMaxProtocolAddress = 65535;
// The destination the frame offers for an empty path: 0 for a bare path, 1 for a table entry.
constexpr std::uint8_t kPathDefaultDestination = 0;
constexpr std::uint8_t kRouteDefaultDestination = 1;

QSpinBox* NewProtocolSpin(QWidget* parent, const char* name) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(name);
  spin->setRange(0, kMaxProtocolAddress);
  spin->setValue(0);
  return spin;
}

}  // namespace

TForm_Routing::TForm_Routing(QWidget* parent) : QDialog(parent) {
  setObjectName("Form_Routing");
  SetDialogFrame(this);
  setWindowTitle(tr(RoutingTexts::kRoutingCaption));
  BuildControls();
  // Any change of the box counts, whatever made it (a click, the keys, the accessibility
  // interface); filling the dialog with an entry runs the same steps.
  connect(CheckBox_ProtAddrEnd, &QCheckBox::toggled, this,
          &TForm_Routing::CheckBox_ProtAddrEndClick);
  // A new first address moves the floor of the last address and then refreshes the range label.
  connect(SpinEdit_ProtAddr, &QSpinBox::valueChanged, this,
          &TForm_Routing::SpinEdit_ProtAddrChange);
  connect(SpinEdit_ProtAddrEnd, &QSpinBox::valueChanged, this, &TForm_Routing::UpdateDestinationRange);
  connect(Frame_Routing, &TFrame_Routing::OnChange, this, &TForm_Routing::UpdateDestinationRange);
  // Only this button sets Accepted_; Cancel, Escape and the close box leave it false, so the
  // caller keeps its value.
  connect(Button_OK, &QPushButton::clicked, this, [this] {
    Accepted_ = true;
    accept();
  });
  connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_Routing::BuildControls() {
  Panel_Protocol = new QWidget(this);
  Panel_Protocol->setObjectName("Panel_Protocol");
  Label_Protaddr = new QLabel(tr(RoutingTexts::kProtocolRange), Panel_Protocol);
  Label_Protaddr->setObjectName("Label_Protaddr");
  Label1 = new QLabel(tr(RoutingTexts::kFirstAddress), Panel_Protocol);
  Label1->setObjectName("Label1");
  SpinEdit_ProtAddr = NewProtocolSpin(Panel_Protocol, "SpinEdit_ProtAddr");
  CheckBox_ProtAddrEnd = new QCheckBox(tr(RoutingTexts::kLastAddress), Panel_Protocol);
  CheckBox_ProtAddrEnd->setObjectName("CheckBox_ProtAddrEnd");
  SpinEdit_ProtAddrEnd = NewProtocolSpin(Panel_Protocol, "SpinEdit_ProtAddrEnd");
  // The check box before it is its caption.
  SpinEdit_ProtAddrEnd->setAccessibleName(CheckBox_ProtAddrEnd->text());
  Label_DestinationRange = new QLabel(Panel_Protocol);
  Label_DestinationRange->setObjectName("Label_DestinationRange");
  Label_DestinationRange->setTextFormat(Qt::PlainText);
  Label_DestinationRange->setWordWrap(true);

  auto* protocol = new QGridLayout(Panel_Protocol);
  protocol->setContentsMargins(0, 0, 0, 0);
  protocol->addWidget(Label_Protaddr, 0, 0, 1, 2);
  protocol->addWidget(NameByLabel(Label1, SpinEdit_ProtAddr), 1, 0);
  protocol->addWidget(SpinEdit_ProtAddr, 1, 1);
  protocol->addWidget(CheckBox_ProtAddrEnd, 2, 0);
  protocol->addWidget(SpinEdit_ProtAddrEnd, 2, 1);
  protocol->addWidget(Label_DestinationRange, 3, 0, 1, 2);
  protocol->setRowStretch(4, 1);

  Frame_Routing = new TFrame_Routing(this);
  Button_OK = MakeButton(this, "Button_OK", tr(RoutingTexts::kOK));
  Button_OK->setDefault(true);
  Button_Cancel = MakeButton(this, "Button_Cancel", tr(RoutingTexts::kCancel));

  auto* top = new QHBoxLayout;
  top->addWidget(Panel_Protocol, 0, Qt::AlignTop);
  top->addWidget(Frame_Routing, 0, Qt::AlignTop);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(ButtonRow({Button_OK, Button_Cancel}));
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm_Routing::showEvent(QShowEvent* event) {
  // Cleared on every showing, so an OK from an earlier run of the dialog cannot count for this
  // one.
  Accepted_ = false;
  QDialog::showEvent(event);
}

void TForm_Routing::PrepareFrame(bool excludeZero, std::uint8_t defaultDestination,
                                 const model::TRoutingPath& path) {
  Frame_Routing->SetExcludeAddressZero(excludeZero);
  Frame_Routing->SetDefaultDestination(defaultDestination);
  Frame_Routing->SetPath(path);
}

bool TForm_Routing::EditPath(model::TRoutingPath& path, bool excludeZero) {
  // A bare path has no protocol addresses, so their panel is hidden and the frame alone is edited.
  Panel_Protocol->hide();
  PrepareFrame(excludeZero, kPathDefaultDestination, path);
  exec();
  if (Accepted_) path = Frame_Routing->GetPath();
  return Accepted_;
}

bool TForm_Routing::EditRoute(model::TRoutingTableEntry& entry, bool excludeZero) {
  Panel_Protocol->show();
  // Emptied first so nothing of the previous entry shows until the steps below fill the label
  // again.
  Label_DestinationRange->clear();
  PrepareFrame(excludeZero, kRouteDefaultDestination, entry.Hops);
  SpinEdit_ProtAddrEnd->setMinimum(0);  // the range of the previous entry does not clamp this one
  SpinEdit_ProtAddr->setValue(entry.SourceAddress);  // -1 shows as 0
  CheckBox_ProtAddrEnd->setChecked(entry.SecondAddress > -1);
  // After the handler call below the floor is first + 1 in every case, so a stored last address at
  // or below the first opens raised: first 10 with last 10 shows 11.
  if (entry.SecondAddress > -1) SpinEdit_ProtAddrEnd->setValue(entry.SecondAddress);
  // setChecked emits toggled only when the state changes, so the handler is called directly to set
  // the enabled state, the floor and the label when the box kept its state.
  CheckBox_ProtAddrEndClick();
  exec();
  if (!Accepted_) return false;
  entry.Hops = Frame_Routing->GetPath();
  // An accepted entry is marked used, whatever it held before.
  entry.Used = 1;
  entry.SourceAddress = SpinEdit_ProtAddr->value();
  // -1 stores the absence of a last address.
  entry.SecondAddress = CheckBox_ProtAddrEnd->isChecked() ? SpinEdit_ProtAddrEnd->value() : -1;
  return true;
}

// Enables the last address with the box; SpinEdit_ProtAddrChange may disable it again when the
// first address is at its maximum.
void TForm_Routing::CheckBox_ProtAddrEndClick() {
  SpinEdit_ProtAddrEnd->setEnabled(CheckBox_ProtAddrEnd->isChecked());
  SpinEdit_ProtAddrChange();
  UpdateDestinationRange();
}

// The last address stays above the first; with the first at its maximum there is no room for a
// last one. The check box decides whether there is a last address, so that one switched off at
// the maximum comes back (above the first) when the first address comes down again, and a
// checked box never stores a last address below the first.
void TForm_Routing::SpinEdit_ProtAddrChange() {
  if (CheckBox_ProtAddrEnd->isChecked()) {
    const int first = SpinEdit_ProtAddr->value();
    const bool room = first < SpinEdit_ProtAddr->maximum();
    SpinEdit_ProtAddrEnd->setEnabled(room);
    if (room) SpinEdit_ProtAddrEnd->setMinimum(first + 1);  // raises the value when below
  } else {
    // Unchecked, the last address drops to 0 with no floor, so checking the box again raises it
    // afresh above the first address.
    SpinEdit_ProtAddrEnd->setMinimum(0);
    SpinEdit_ProtAddrEnd->setValue(0);
  }
  UpdateDestinationRange();
}

void TForm_Routing::UpdateDestinationRange() {
  // A negative destination means the frame has none; then, as without a last address, the label is
  // emptied.
  const int destination = Frame_Routing->GetDestinationAddress();
  // A fresh palette on each call, so the red of an earlier warning goes once the range fits again.
  QPalette palette;
  QString text;
  if (destination >= 0 && CheckBox_ProtAddrEnd->isChecked()) {
    // The destination range is as wide as the protocol range: destination 5 with addresses 100 to
    // 110 gives 5 to 15.
    const int last = destination + SpinEdit_ProtAddrEnd->value() - SpinEdit_ProtAddr->value();
    text = tr(RoutingTexts::kDestinationUnits) + QString::number(destination) +
           tr(RoutingTexts::kRangeTo) + QString::number(last);
    // Past 127 the text gets a warning and is drawn in red.
    if (last > 127) {
      text += tr(RoutingTexts::kAddressesAbove127);
      palette.setColor(QPalette::WindowText, Qt::red);
    }
  }
  Label_DestinationRange->setText(text);
  Label_DestinationRange->setPalette(palette);
}

}  // namespace ui
