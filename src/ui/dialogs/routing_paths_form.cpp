/*
 * Shows a unit's routing table as a sortable list of rows, each a RoutingPathItem carrying its
 * entry and priority, and lets the user add, edit, insert, delete and move entries. Execute copies
 * the caller's table into RoutingPaths_, showEvent turns it into rows, and OK renumbers the rows
 * without gaps, builds a new table from them and clears Armed_, which is how Execute tells an OK
 * from any other close. The priority arithmetic lives in RoutingPriorityList and works on Rows(),
 * pointers into the rows' objects; afterwards the row texts are refreshed and MarkChanged re-sorts
 * when priority order is forced. Button handlers run through Guarded, so a thrown std::exception
 * becomes an error message.
 */
#include "ui/dialogs/routing_paths_form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

#include "ui/dialogs/routing_form.h"
#include "ui/dialogs/routing_texts.h"
#include "ui/widgets/dialog_frame.h"
#include "ui/widgets/grid_lines.h"
#include "ui/widgets/list_sorting.h"
#include "ui/widgets/message_box.h"
#include "ui/widgets/rescale.h"

namespace ui {

namespace List = RoutingPriorityList;

// A row of the list: its entry and priority, and the texts shown from them.
class RoutingPathItem : public QTreeWidgetItem {
 public:
  // Constructing the item inserts it into the list as a top-level row.
  RoutingPathItem(QTreeWidget* list, const TItemObject& object)
      : QTreeWidgetItem(list, UserType), Object(object) {
    ShowTexts();
  }

  // Rewrites the columns from the entry and priority; call it after any change to Object.
  void ShowTexts() {
    const List::RowTexts texts = List::FormatPath(Object.Entry);
    setText(List::kPriorityColumn, QString::number(Object.Priority));
    setText(List::kProtocolColumn, QString::fromStdString(texts.Protocol));
    for (std::size_t i = 0; i < texts.Repeaters.size(); ++i)
      setText(List::kFirstRepeaterColumn + static_cast<int>(i), QString::fromStdString(texts.Repeaters[i]));
    setText(List::kDestinationColumn, QString::fromStdString(texts.Destination));
    setText(List::kPortColumn, QString::fromStdString(texts.Port));
  }

  // The entry and priority the list works on; Rows() hands out pointers to it.
  TItemObject Object;
};

namespace {

constexpr int kMinimumWidth = 716;
constexpr int kMinimumHeight = 357;
// Starting widths in pixels, one per column; BuildControls widens any that its caption would not
// fit.
constexpr int kColumnWidths[List::kColumnCount] = {50, 90, 50, 50, 50, 50, 50, 50, 70, 50};
constexpr int kCaptionMargin = 16;
// Room kept beside the list for the buttons when the first width is worked out.
constexpr int kSidePanelWidth = 200;

// Only RoutingPathItem rows are ever added to the list, so every top-level item can be cast back.
RoutingPathItem* AsRow(QTreeWidgetItem* item) { return static_cast<RoutingPathItem*>(item); }

// Every handler is a user's action: a failure is shown and the dialog stays usable.
template <typename Handler>
auto Guarded(QWidget* window, Handler handler) {
  // Only std::exception is caught; its message is shown over the window and the dialog carries on.
  return [window, handler] {
    try {
      handler();
    } catch (const std::exception& error) {
      ShowError(window, error.what());
    }
  };
}

}  // namespace

TForm_RoutingPaths::TForm_RoutingPaths(QWidget* parent) : QDialog(parent) {
  setObjectName("Form_RoutingPaths");
  SetDialogFrame(this);
  setWindowTitle(tr(RoutingTexts::kPathsCaption));
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  // Every column starts ascending; a header click flips its own column before sorting, so the
  // first click on a column sorts it descending.
  SortAscending_.fill(true);
  BuildControls();
  ConnectHandlers();
  // One entry editor, created once and reused by Add, Edit and both inserts.
  Form_Routing = new TForm_Routing(this);
  // Room for every column at first; the user may make it as small as the minimum.
  resize(std::max(kMinimumWidth, ListView_RoutingPaths->header()->length() + kSidePanelWidth),
         kMinimumHeight + 40);
  Rescale::RescaleForm(this);
}

QPushButton* TForm_RoutingPaths::NewButton(const char* name, const char* text, const char* hint) {
  auto* button = new QPushButton(tr(text), this);
  button->setObjectName(name);
  // Only OK is the default button; otherwise a focused push button in a dialog would take the
  // Enter key.
  button->setAutoDefault(false);
  if (hint != nullptr) button->setToolTip(tr(hint));
  return button;
}

void TForm_RoutingPaths::BuildControls() {
  ListView_RoutingPaths = new QTreeWidget(this);
  ListView_RoutingPaths->setObjectName("ListView_RoutingPaths");
  ListView_RoutingPaths->setAccessibleName(tr(RoutingTexts::kPathsCaption));
  ListView_RoutingPaths->setRootIsDecorated(false);
  ListView_RoutingPaths->setAllColumnsShowFocus(true);
  ListView_RoutingPaths->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView_RoutingPaths->setSelectionMode(QAbstractItemView::SingleSelection);
  // Rows cannot be edited in place; every change goes through the entry dialog.
  ListView_RoutingPaths->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView_RoutingPaths->setContextMenuPolicy(Qt::CustomContextMenu);
  ListView_RoutingPaths->header()->setSectionsClickable(true);
  ShowGridLines(ListView_RoutingPaths);
  QStringList columns;
  for (const char* column : RoutingTexts::kColumns) columns << tr(column);
  ListView_RoutingPaths->setHeaderLabels(columns);
  // Each column at least as wide as its caption, so that every caption reads in full.
  const QFontMetrics metrics = ListView_RoutingPaths->header()->fontMetrics();
  for (int column = 0; column < List::kColumnCount; ++column) {
    // A caption 60 pixels wide over a 50-pixel column makes that column 60 + 16 = 76.
    const int caption = metrics.horizontalAdvance(columns[column]) + kCaptionMargin;
    ListView_RoutingPaths->setColumnWidth(column, std::max(kColumnWidths[column], caption));
  }

  Button_Add = NewButton("Button_Add", RoutingTexts::kAdd);
  Button_Edit = NewButton("Button_Edit", RoutingTexts::kEdit);
  Button_Delete = NewButton("Button_Delete", RoutingTexts::kDelete, RoutingTexts::kDeleteHint);
  Button_DeleteAll = NewButton("Button_DeleteAll", RoutingTexts::kDeleteAll, RoutingTexts::kDeleteAllHint);
  GroupBox_Priority = new QGroupBox(tr(RoutingTexts::kPriority), this);
  GroupBox_Priority->setObjectName("GroupBox_Priority");
  Button_InsertHigher = NewButton("Button_InsertHigher", RoutingTexts::kInsertHigher);
  Button_InsertLower = NewButton("Button_InsertLower", RoutingTexts::kInsertLower);
  Button_Increase = NewButton("Button_Increase", RoutingTexts::kIncrease);
  Button_Decrease = NewButton("Button_Decrease", RoutingTexts::kDecrease);
  auto* priority = new QVBoxLayout(GroupBox_Priority);
  for (QPushButton* button : {Button_InsertHigher, Button_InsertLower, Button_Increase, Button_Decrease})
    priority->addWidget(button);
  CheckBox_ForcePrioirtySort = new QCheckBox(tr(RoutingTexts::kForceSort), this);
  CheckBox_ForcePrioirtySort->setObjectName("CheckBox_ForcePrioirtySort");
  // While checked, the list returns to priority order after every change, whatever column was
  // clicked.
  CheckBox_ForcePrioirtySort->setChecked(true);
  Button_OK = NewButton("Button_OK", RoutingTexts::kOK, RoutingTexts::kOKHint);
  Button_OK->setDefault(true);
  Button_Cancel = NewButton("Button_Cancel", RoutingTexts::kCancel, RoutingTexts::kCancelHint);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  // The menu offers Add only, guarded like the buttons.
  PopupMenu1->addAction(tr(RoutingTexts::kAddItem), this, Guarded(this, [this] { Button_AddClick(); }));

  auto* side = new QVBoxLayout;
  for (QWidget* control : std::initializer_list<QWidget*>{Button_Add, Button_Edit, Button_Delete,
                                                          Button_DeleteAll, GroupBox_Priority,
                                                          CheckBox_ForcePrioirtySort})
    side->addWidget(control);
  side->addStretch();
  side->addWidget(Button_OK);
  side->addWidget(Button_Cancel);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(ListView_RoutingPaths, 1);
  layout->addLayout(side);
}

void TForm_RoutingPaths::ConnectHandlers() {
  // Each button's click goes to its member through Guarded; Cancel goes to the reject override,
  // which asks before changes are lost.
  const std::pair<QPushButton*, void (TForm_RoutingPaths::*)()> clicks[] = {
      {Button_Add, &TForm_RoutingPaths::Button_AddClick},
      {Button_Edit, &TForm_RoutingPaths::Button_EditClick},
      {Button_Delete, &TForm_RoutingPaths::Button_DeleteClick},
      {Button_DeleteAll, &TForm_RoutingPaths::Button_DeleteAllClick},
      {Button_InsertHigher, &TForm_RoutingPaths::Button_InsertHigherClick},
      {Button_InsertLower, &TForm_RoutingPaths::Button_InsertLowerClick},
      {Button_Increase, &TForm_RoutingPaths::Button_IncreaseClick},
      {Button_Decrease, &TForm_RoutingPaths::Button_DecreaseClick},
      {Button_OK, &TForm_RoutingPaths::Button_OKClick},
      {Button_Cancel, &TForm_RoutingPaths::reject},
  };
  for (const auto& [button, handler] : clicks)
    connect(button, &QPushButton::clicked, this, Guarded(this, [this, handler] { (this->*handler)(); }));
  // A double-click runs the same edit as the Edit button, on the selected row.
  connect(ListView_RoutingPaths, &QTreeWidget::itemDoubleClicked, this,
          Guarded(this, [this] { Button_EditClick(); }));
  connect(ListView_RoutingPaths->header(), &QHeaderView::sectionClicked, this,
          [this](int column) { ListView_RoutingPathsColumnClick(column); });
  connect(ListView_RoutingPaths, &QWidget::customContextMenuRequested, this,
          &TForm_RoutingPaths::ShowPopupMenu);
  // Toggling the box re-sorts at once: by priority when checked, by the last clicked column
  // otherwise.
  connect(CheckBox_ForcePrioirtySort, &QCheckBox::toggled, this, &TForm_RoutingPaths::Sort);
}

bool TForm_RoutingPaths::Execute(model::TRoutingPathsObj& table) {
  // The dialog edits its own copy; showEvent builds the rows from it.
  RoutingPaths_.Assign(table);
  exec();
  // Armed_ is still set after any close but OK, so then the caller's table is left alone.
  if (Armed_) return false;
  table.Assign(RoutingPaths_);
  return true;
}

void TForm_RoutingPaths::showEvent(QShowEvent* event) {
  // The rows are rebuilt from RoutingPaths_ on each showing, so rows left from an earlier
  // cancelled showing are dropped.
  PathsToList();
  Armed_ = true;
  Changed_ = false;
  QDialog::showEvent(event);
}

// Closing without OK loses the changes: the user is asked first.
void TForm_RoutingPaths::reject() {
  // No question after OK, which clears Armed_, or when nothing changed; any answer but OK keeps
  // the dialog open.
  if (Changed_ && Armed_ &&
      ShowMessage(this, model::MessageKind::Warning, model::MessageButtons::OkCancel,
                  tr(RoutingTexts::kChangesLost).toStdString()) != model::MessageAnswer::Ok)
    return;
  QDialog::reject();
}

void TForm_RoutingPaths::PathsToList() {
  // clear() deletes the old rows, so pointers from an earlier Rows() are gone after this.
  ListView_RoutingPaths->clear();
  for (const TItemObject& object : List::PathsToList(RoutingPaths_))
    new RoutingPathItem(ListView_RoutingPaths, object);
  Sort();
}

// Pointers to each row's object in display order; they hold only until those rows are deleted.
RoutingRows TForm_RoutingPaths::Rows() const {
  RoutingRows rows;
  for (int i = 0; i < ListView_RoutingPaths->topLevelItemCount(); ++i)
    rows.push_back(&AsRow(ListView_RoutingPaths->topLevelItem(i))->Object);
  return rows;
}

RoutingPathItem* TForm_RoutingPaths::SelectedRow() const {
  const QList<QTreeWidgetItem*> selected = ListView_RoutingPaths->selectedItems();
  // Single selection, so at most one row is selected; null when none is.
  return selected.isEmpty() ? nullptr : AsRow(selected.front());
}

RoutingPathItem* TForm_RoutingPaths::AddRow(const model::TRoutingTableEntry& entry, int priority) {
  return new RoutingPathItem(ListView_RoutingPaths, TItemObject{entry, priority});
}

// A new entry, edited before it takes its place; null when the user cancelled it.
RoutingPathItem* TForm_RoutingPaths::AddEditedEntry(int priority) {
  model::TRoutingTableEntry entry;
  // Cleared first so the editor starts from an empty entry; excludeZero is passed as true here and
  // in Edit.
  model::RoutingPaths::ClearRoutingEntry(entry);
  if (!Form_Routing->EditRoute(entry, true)) return nullptr;
  return AddRow(entry, priority);
}

void TForm_RoutingPaths::SelectRow(RoutingPathItem* row) {
  // Makes the new row current, selected and focused, so the next Edit or insert acts on it.
  ListView_RoutingPaths->setCurrentItem(row);
  row->setSelected(true);
  ListView_RoutingPaths->setFocus();
}

void TForm_RoutingPaths::Renumber() {
  List::Renumber(Rows());
  ShowPriorities();
}

// Refreshes every row, since a shift or swap changes the priorities of rows other than the
// selected one.
void TForm_RoutingPaths::ShowPriorities() {
  for (int i = 0; i < ListView_RoutingPaths->topLevelItemCount(); ++i)
    AsRow(ListView_RoutingPaths->topLevelItem(i))->ShowTexts();
}

void TForm_RoutingPaths::MarkChanged() {
  Changed_ = true;
  Resort();
}

// Without forced priority order, rows keep their places after a change until a header is clicked.
void TForm_RoutingPaths::Resort() {
  if (CheckBox_ForcePrioirtySort->isChecked()) Sort();
}

void TForm_RoutingPaths::Sort() {
  // The settings are copied into the comparator, so the sort uses them as they stand at this call.
  const bool force = CheckBox_ForcePrioirtySort->isChecked();
  const int column = SortColumn_;
  const bool ascending = SortAscending_[static_cast<std::size_t>(column)];
  SortTopLevelRows(ListView_RoutingPaths, [=](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
    return List::RowLess(static_cast<const RoutingPathItem*>(a)->Object,
                         static_cast<const RoutingPathItem*>(b)->Object, force, column, ascending);
  });
}

void TForm_RoutingPaths::Button_AddClick() {
  // The lowest unused priority, so a new entry fills the first gap; -1 when none is free.
  const int priority = List::FindFreePriority(Rows());
  if (priority < 0) {
    ShowError(this, tr(RoutingTexts::kNoMorePaths).toStdString());
    return;
  }
  // A cancelled edit adds nothing and marks nothing changed.
  if (RoutingPathItem* row = AddEditedEntry(priority)) {
    MarkChanged();
    SelectRow(row);
  }
}

void TForm_RoutingPaths::Button_EditClick() {
  RoutingPathItem* row = SelectedRow();
  if (row == nullptr) return;
  // The entry is edited as a copy and written back only on OK.
  model::TRoutingTableEntry entry = row->Object.Entry;
  if (!Form_Routing->EditRoute(entry, true)) return;
  row->Object.Entry = entry;
  row->ShowTexts();
  MarkChanged();
}

void TForm_RoutingPaths::Button_DeleteClick() {
  RoutingPathItem* row = SelectedRow();
  if (row == nullptr) return;
  // Deleting the item takes it out of the list; Renumber then closes its gap: rows 0, 1, 2 with 1
  // deleted become 0, 1.
  delete row;
  Renumber();
  MarkChanged();
}

void TForm_RoutingPaths::Button_DeleteAllClick() {
  if (ShowMessage(this, model::MessageKind::Warning, model::MessageButtons::OkCancel,
                  tr(RoutingTexts::kRemoveAll).toStdString()) != model::MessageAnswer::Ok)
    return;
  // An empty list needs no renumbering.
  ListView_RoutingPaths->clear();
  MarkChanged();
}

void TForm_RoutingPaths::Button_InsertHigherClick() {
  RoutingPathItem* selected = SelectedRow();
  // Nothing happens without a selection or when the selected row has a negative priority.
  if (selected == nullptr || selected->Object.Priority < 0) return;
  const int priority = selected->Object.Priority;
  // The selected row and those after it up to the first free priority move down one, so the new
  // entry takes the selected priority: rows 0, 1, 2 with 1 selected become 0, 2, 3 and the new one
  // gets 1.
  if (!List::MakeRoomAt(Rows(), priority)) {
    ShowError(this, tr(RoutingTexts::kNoMorePaths).toStdString());
    return;
  }
  ShowPriorities();
  // The shift counts as a change even when the edit is then cancelled.
  MarkChanged();
  if (RoutingPathItem* row = AddEditedEntry(priority)) {
    SelectRow(row);
    Resort();
  } else {
    // A cancelled insert leaves a gap where the new entry was to go; renumbering closes it, so 0,
    // 2, 3 return to 0, 1, 2 in their former order.
    Renumber();
  }
}

void TForm_RoutingPaths::Button_InsertLowerClick() {
  RoutingPathItem* selected = SelectedRow();
  if (selected == nullptr || selected->Object.Priority < 0) return;
  const int priority = selected->Object.Priority;
  // A row at the last priority has no place below it, so the error names that limit.
  if (priority >= List::kLastPriority) {
    ShowError(this, (tr(RoutingTexts::kCannotInsertLower) + QString::number(List::kLastPriority))
                        .toStdString());
    return;
  }
  const RoutingRows rows = Rows();
  // Room is made only when the priority just below is taken; a gap there is used as it is.
  if (List::FindPriority(rows, priority + 1) != nullptr) {
    if (!List::MakeRoomAt(rows, priority + 1)) {
      ShowError(this, tr(RoutingTexts::kNoMorePaths).toStdString());
      return;
    }
    ShowPriorities();
  }
  // The new entry goes directly below the selected row.
  if (RoutingPathItem* row = AddEditedEntry(priority + 1)) {
    SelectRow(row);
    Resort();
  } else {
    Renumber();
  }
  // Marked changed even after a cancel, since rows may have been shifted and renumbered.
  MarkChanged();
}

void TForm_RoutingPaths::Button_IncreaseClick() {
  RoutingPathItem* row = SelectedRow();
  // List::Increase swaps the row with the one above or moves it into a gap above; at priority 0 it
  // returns false and nothing changes.
  if (row == nullptr || !List::Increase(Rows(), row->Object)) return;
  ShowPriorities();
  MarkChanged();
}

void TForm_RoutingPaths::Button_DecreaseClick() {
  RoutingPathItem* row = SelectedRow();
  // List::Decrease only swaps with a row directly below; with no row there, or at the last
  // priority, nothing changes.
  if (row == nullptr || !List::Decrease(Rows(), row->Object)) return;
  ShowPriorities();
  MarkChanged();
}

void TForm_RoutingPaths::Button_OKClick() {
  // Renumbered first so the table gets priorities from 0 without gaps.
  Renumber();
  // Cleared before accept(), so Execute sees an OK close.
  Armed_ = false;
  RoutingPaths_ = List::ListToPaths(Rows());
  accept();
}

void TForm_RoutingPaths::ListView_RoutingPathsColumnClick(int column) {
  // Unknown columns are ignored; each column keeps its own direction, flipped on each click, and
  // with priority order forced the direction is stored but the rows stay in priority order.
  if (column < 0 || column >= List::kColumnCount) return;
  SortColumn_ = column;
  bool& ascending = SortAscending_[static_cast<std::size_t>(column)];
  ascending = !ascending;
  Sort();
}

void TForm_RoutingPaths::ShowPopupMenu(const QPoint& position) {
  // The position comes in the viewport's coordinates, so it is mapped from the viewport to the
  // screen.
  PopupMenu1->popup(ListView_RoutingPaths->viewport()->mapToGlobal(position));
}

}  // namespace ui
