/*
 * Builds the routing path editor's controls and keeps them in step with its RoutingEntries. Each
 * edit in a repeater or destination combo goes to entries_.Apply, then Render copies every entry's
 * text, enabled state and red caption back into the controls, and then OnChange is emitted. While
 * Render writes the controls it holds updating_, so the edit-text and port signals its own writes
 * raise come back as no-ops and the entries never take their own output as input. Setters that
 * change a display rule pass it to the entries and render again; SetExcludeAddressZero refills the
 * destination list first, so its items start at FirstDestination.
 */
#include "ui/widgets/routing_frame.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>


#include "ui/widgets/text_controls.h"
namespace ui {

namespace {

// Rows an address drop-down shows before it scrolls; a repeater list holds 129 items, the blank
// plus 0..127.
constexpr int kDropDownCount = 20;
// Room each address combo keeps, in characters: the widest address, 127, has three digits.
constexpr int kAddressDigits = 3;

// Red for a repeated address; otherwise the caption takes the window's own colours again.
void SetRed(QLabel* label, bool red) {
  // A default palette sets no colour, so with red false the caption resolves WindowText from its
  // window again instead of keeping an earlier red.
  QPalette palette;
  if (red) palette.setColor(QPalette::WindowText, Qt::red);
  label->setPalette(palette);
}

// Shows the text without touching a combo whose text is already that: the user may be typing
// in it, and setting its text again would move the caret.
void ShowText(QComboBox* combo, const QString& text) {
  if (combo->currentText() == text) return;
  // An exact, case-sensitive match selects the item; any other text, such as "200" or "ab", is
  // shown as edit text with nothing selected.
  const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (index >= 0) {
    combo->setCurrentIndex(index);
  } else {
    // Deselecting keeps the previous item from staying current behind text that is not an item;
    // because index -1 empties an editable combo, setEditText puts the text back.
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
  }
}

QComboBox* NewAddressCombo(QWidget* parent, const QString& name) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  combo->setEditable(true);
  // The text typed is checked against the list; Enter must never add it to the list, and no
  // completion may change it behind the user's back.
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setCompleter(nullptr);
  combo->setMaxVisibleItems(kDropDownCount);
  combo->setMinimumContentsLength(kAddressDigits);
  combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  return combo;
}

}  // namespace

TFrame_Routing::TFrame_Routing(QWidget* parent) : QWidget(parent) {
  setObjectName("Frame_Routing");
  BuildControls();
  // Each lambda captures its own entry number, so one handler serves entries 1..7; editTextChanged
  // fires for typing and also when choosing an item changes the edit text.
  for (int n = 1; n <= RoutingEntries::kDestination; ++n) {
    connect(Combos[n], &QComboBox::editTextChanged, this,
            [this, n](const QString& text) { ComboBox_UnitXChange(n, text); });
  }
  // The port is stored without Render or OnChange; the signal raised by Render's own
  // setCurrentIndex arrives with updating_ set and is dropped.
  connect(ComboBox_Port, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!updating_) entries_.SetPortIndex(index);
  });
  Render();
}

void TFrame_Routing::BuildControls() {
  GroupBox_path = new QGroupBox(tr("Repeater Path"), this);
  GroupBox_path->setObjectName("GroupBox_path");
  auto* repeaters = new QHBoxLayout(GroupBox_path);
  // The empty first item comes before 0..127: choosing it applies empty text, which ends the path
  // at that repeater.
  QStringList repeaterItems{QString()};
  for (int address = 0; address <= RoutingEntries::kMaxAddress; ++address)
    repeaterItems << QString::number(address);
  for (int n = 1; n <= RoutingEntries::kRepeaters; ++n) {
    Labels[n] = new QLabel(tr("Repeater"), GroupBox_path);
    Labels[n]->setObjectName(QString("Label_%1").arg(n));
    Combos[n] = NewAddressCombo(GroupBox_path, QString("ComboBox_Unit%1").arg(n));
    Combos[n]->addItems(repeaterItems);
    // Six boxes under one caption: the name says which hop each is.
    Combos[n]->setAccessibleName(tr("Repeater %1").arg(n));
    repeaters->addWidget(BuildEntry(n, Labels[n], Combos[n]));
  }

  GroupBox_DestinationUnit = new QGroupBox(tr("Destination Unit"), this);
  GroupBox_DestinationUnit->setObjectName("GroupBox_DestinationUnit");
  auto* destination = new QHBoxLayout(GroupBox_DestinationUnit);
  Labels[RoutingEntries::kDestination] = new QLabel(tr("Address"), GroupBox_DestinationUnit);
  Labels[RoutingEntries::kDestination]->setObjectName("Label_Dest");
  // This combo gets its items from FillDestinationItems, because its first address depends on the
  // exclude-zero flag.
  Combos[RoutingEntries::kDestination] = NewAddressCombo(GroupBox_DestinationUnit, "ComboBox_DestUnit");
  Combos[RoutingEntries::kDestination]->setAccessibleName(tr("Destination Unit Address"));
  destination->addWidget(BuildEntry(RoutingEntries::kDestination, Labels[RoutingEntries::kDestination],
                                    Combos[RoutingEntries::kDestination]));
  Label_Port = new QLabel(tr("Port"), GroupBox_DestinationUnit);
  Label_Port->setObjectName("Label_Port");
  ComboBox_Port = new QComboBox(GroupBox_DestinationUnit);
  ComboBox_Port->setObjectName("ComboBox_Port");
  ComboBox_Port->addItems({tr("RS232"), tr("RS485")});
  // Entry number 0 marks the port column, which BuildEntry names Entry_Port instead of Entry_n.
  destination->addWidget(BuildEntry(0, Label_Port, ComboBox_Port));
  // Filled before the first Render, so the destination text can match an item.
  FillDestinationItems();

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(GroupBox_path);
  layout->addWidget(GroupBox_DestinationUnit);
}

QWidget* TFrame_Routing::BuildEntry(int n, QLabel* label, QComboBox* combo) {
  // The column takes the combo's parent, so it sits in, and is owned by, the same group box as the
  // combo.
  auto* entry = new QWidget(combo->parentWidget());
  entry->setObjectName(n > 0 ? QString("Entry_%1").arg(n) : QString("Entry_Port"));
  auto* column = new QVBoxLayout(entry);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  column->addWidget(NameByLabel(label, combo));
  column->addWidget(combo);
  return entry;
}

void TFrame_Routing::FillDestinationItems() {
  QComboBox* combo = Combos[RoutingEntries::kDestination];
  // Clearing and refilling changes the edit text; blocking the combo's signals keeps those changes
  // from reaching ComboBox_UnitXChange as typed input, whatever updating_ holds.
  const QSignalBlocker blocker(combo);
  combo->clear();
  // With address 0 excluded the list is 1..127, 127 items; otherwise 0..127, 128 items.
  for (int address = entries_.FirstDestination(); address <= RoutingEntries::kMaxAddress; ++address)
    combo->addItem(QString::number(address));
}

void TFrame_Routing::SetPortVisible(bool visible) {
  Label_Port->setVisible(visible);
  ComboBox_Port->setVisible(visible);
}

void TFrame_Routing::SetPortIndex(int index) {
  entries_.SetPortIndex(index);
  Render();
}

void TFrame_Routing::SetPortEnabled(bool enabled) { ComboBox_Port->setEnabled(enabled); }

void TFrame_Routing::SetFirstRepeaterZero(bool flag) {
  entries_.SetFirstRepeaterZero(flag);
  Render();
}

void TFrame_Routing::SetExcludeAddressZero(bool flag) {
  entries_.SetExcludeAddressZero(flag);
  FillDestinationItems();
  Render();
}

void TFrame_Routing::SetDefaultDestination(std::uint8_t destination) {
  // Only stored, with no Render: the default destination appears only when SetPath next loads an
  // empty path.
  entries_.SetDefaultDestination(destination);
}

void TFrame_Routing::SetPath(const model::TRoutingPath& path) {
  entries_.SetPath(path);
  Render();
}

model::TRoutingPath TFrame_Routing::GetPath() const { return entries_.GetPath(); }

QString TFrame_Routing::Duplicates() const {
  return QString::fromStdString(entries_.Duplicates());
}

void TFrame_Routing::EnterDestination(int address) {
  // Takes the same route as a typed address: the text is checked against the destination list, the
  // controls are rendered and OnChange fires.
  ComboBox_UnitXChange(RoutingEntries::kDestination, QString::number(address));
}

void TFrame_Routing::ComboBox_UnitXChange(int n, const QString& text) {
  // Signals raised while Render writes the controls arrive here with updating_ set and are
  // dropped.
  if (updating_) return;
  entries_.Apply(n, text.toStdString());
  // Render follows Apply because one edit can change other entries: a bad repeater value ends the
  // path, later entries clear and lock, and duplicate captions turn red or back.
  Render();
  // Emitted after Render, so a handler reading the path, the duplicates or the controls sees the
  // applied state.
  emit OnChange();
}

// Every control from the entries' state, under the updating flag: the texts set here are the
// editor's own and must not be applied again as the user's.
void TFrame_Routing::Render() {
  // The earlier flag is restored rather than cleared, so a Render nested inside another update
  // leaves the flag set.
  const bool wasUpdating = updating_;
  updating_ = true;
  for (int n = 1; n <= RoutingEntries::kDestination; ++n) {
    const RoutingEntries::Entry& entry = entries_.At(n);
    // ShowText leaves a combo alone when its text already matches, so the combo being typed into
    // keeps its caret.
    ShowText(Combos[n], QString::fromStdString(entry.text));
    Combos[n]->setEnabled(entry.enabled);
    Labels[n]->setEnabled(entry.labelEnabled);
    SetRed(Labels[n], entry.repeated);
  }
  // The port combo follows the entries as well; its currentIndexChanged is ignored here because
  // updating_ is set.
  ComboBox_Port->setCurrentIndex(entries_.PortIndex());
  updating_ = wasUpdating;
}

}  // namespace ui
