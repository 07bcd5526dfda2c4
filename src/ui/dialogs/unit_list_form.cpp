/*
 * Builds the unit list dialog once, and each LoadUnits call then replaces its rows. Each row's
 * data is the index of its unit in Units. Selecting or double-clicking a row turns that index back
 * into the unit's tree node, which SelectedNode returns after Select. Select stays disabled until
 * a selected row maps to a unit. The address column sorts by number through Compare, and the other
 * columns use the frame's text order.
 */
#include "ui/dialogs/unit_list_form.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

#include "ui/dialogs/prompt_dialog.h"
#include "ui/widgets/dialog_frame.h"
#include "ui/widgets/list_frame.h"
#include "ui/widgets/rescale.h"

namespace ui {

namespace {

constexpr const char* kCaption = "Select Unit From List";
constexpr const char* kUnits = "Units";  // the list's name for a screen reader
constexpr const char* kUnitName = "Unit Name";
constexpr const char* kAddress = "Address";
constexpr const char* kSerialNumber = "Serial Number";
constexpr const char* kSelect = "&Select";
constexpr const char* kCancel = "&Cancel";
constexpr int kNameWidth = 135;
constexpr int kAddressWidth = 50;
constexpr int kSerialWidth = 135;
constexpr int kAddressColumn = 1;
constexpr int kListHeight = 240;

}  // namespace

TForm_UnitList::TForm_UnitList(QWidget* parent) : QDialog(parent) {
  setObjectName("Form_UnitList");
  SetDialogFrame(this);
  setWindowTitle(tr(kCaption));
  Frame_List1_ = new TFrame_List(this);
  Frame_List1_->setObjectName("Frame_List1");
  QTreeWidget* list = Frame_List1_->ListView();
  list->setAccessibleName(tr(kUnits));
  list->setHeaderLabels({tr(kUnitName), tr(kAddress), tr(kSerialNumber)});
  list->header()->setStretchLastSection(false);
  list->header()->setMinimumSectionSize(30);
  list->setColumnWidth(0, Rescale::ScaleValue(kNameWidth));
  // At least the header's own width, so that "Address" is never cut.
  const int addressHeader = list->fontMetrics().horizontalAdvance(tr(kAddress)) + 16;
  // With a scaled width of 50 and a header text 60 pixels wide, the column gets max(50, 76) = 76.
  list->setColumnWidth(kAddressColumn,
                       std::max(Rescale::ScaleValue(kAddressWidth), addressHeader));
  list->setColumnWidth(2, Rescale::ScaleValue(kSerialWidth));
  list->setMinimumWidth(Rescale::ScaleValue(kNameWidth + kAddressWidth + kSerialWidth + 24));
  list->setMinimumHeight(Rescale::ScaleValue(kListHeight));
  // Sorting goes through Compare so that address 9 comes before 10, which a plain text order would
  // reverse.
  Frame_List1_->SetCompare([this](const QTreeWidgetItem* a, const QTreeWidgetItem* b, int column) {
    return Compare(a, b, column);
  });
  Button_Select = MakeButton(this, QStringLiteral("Button_Select"), tr(kSelect));
  Button_Select->setDefault(true);
  Button_Cancel = MakeButton(this, QStringLiteral("Button_Cancel"), tr(kCancel));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Frame_List1_);
  layout->addLayout(ButtonRow({Button_Select, Button_Cancel}));
  Rescale::RescaleForm(this);

  connect(Frame_List1_, &TFrame_List::OnSelectionChange, this, &TForm_UnitList::RowChosen);
  connect(Frame_List1_, &TFrame_List::OnDblClick, this, &TForm_UnitList::RowDoubleClicked);
  connect(Button_Select, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int TForm_UnitList::LoadUnits(const QString& caption, const std::vector<UnitListUnit>& units,
                              const std::vector<std::int64_t>& excludedSerials) {
  setWindowTitle(caption.isEmpty() ? tr(kCaption) : caption);
  // Cleared before the rows change, so a node from the previous use is never handed back and
  // Select waits for a new choice.
  SelectedNode_ = nullptr;
  Button_Select->setEnabled(false);
  // Kept because the rows store only indices into it; entries follows Units one to one, so
  // ListRows' indices are Units' indices.
  Units = units;
  Frame_List1_->Clear();
  std::vector<unit_list::UnitEntry> entries;
  entries.reserve(Units.size());
  for (const UnitListUnit& unit : Units) entries.push_back(unit.entry);
  for (const unit_list::UnitRow& row : unit_list::ListRows(entries, excludedSerials)) {
    // The row data is the unit's index, read back by TakeSelectedRow.
    Frame_List1_->AddRow(QString::fromStdString(row.name),
                         {QString::fromStdString(row.address),
                          QString::fromStdString(row.serialNumber)},
                         QVariant::fromValue(static_cast<qulonglong>(row.unit)));
  }
  // Counts every unit passed, excluded ones included: with 5 units and one excluded, this returns
  // 5 while ListedCount gives 4.
  return static_cast<int>(Units.size());
}

int TForm_UnitList::ListedCount() const { return Frame_List1_->ListView()->topLevelItemCount(); }

void TForm_UnitList::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Brought to front on every show, since the same dialog is opened again for each use.
  raise();
  activateWindow();
}

bool TForm_UnitList::TakeSelectedRow() {
  const QList<QTreeWidgetItem*> selected = Frame_List1_->ListView()->selectedItems();
  if (selected.isEmpty()) return false;
  const auto unit = static_cast<std::size_t>(TFrame_List::RowData(selected.front()).toULongLong());
  // An index outside Units, such as 7 with 5 units loaded, counts as no choice.
  if (unit >= Units.size()) return false;
  SelectedNode_ = Units[unit].node;
  Button_Select->setEnabled(true);
  return true;
}

// A row taken out of the selection (a Ctrl+click) leaves no unit chosen: Select would otherwise
// hand back a unit the list no longer shows as selected.
void TForm_UnitList::RowChosen() {
  if (TakeSelectedRow()) return;
  SelectedNode_ = nullptr;
  Button_Select->setEnabled(false);
}

void TForm_UnitList::RowDoubleClicked() {
  // A double-click closes the dialog as Select would, but only when the row maps to a unit.
  if (TakeSelectedRow()) accept();
}

int TForm_UnitList::Compare(const QTreeWidgetItem* a, const QTreeWidgetItem* b, int column) const {
  if (column == kAddressColumn) {
    return unit_list::CompareAddressTexts(a->text(column).toStdString(),
                                          b->text(column).toStdString());
  }
  // Every column but the address one uses the frame's text order.
  return TFrame_List::CompareTexts(a, b, column);
}

}  // namespace ui
