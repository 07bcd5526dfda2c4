#pragma once
// "Optimal Path Routing": a unit's routing table as a list of up to 100 entries in priority
// order, where the user adds, inserts, edits, deletes and reorders them. The dialog works on a
// copy of the table; the unit's table changes only when OK closes it.

#include <QDialog>

#include <array>

#include "model/routing/routing_tables.h"
#include "ui/dialogs/routing_priority_list.h"

class QCheckBox;
class QGroupBox;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace ui {

class TForm_Routing;
class RoutingPathItem;

class TForm_RoutingPaths : public QDialog {
  Q_OBJECT

 public:
  explicit TForm_RoutingPaths(QWidget* parent = nullptr);

  // Shows the table modally; when OK closes the dialog the table takes the edited entries (at
  // their new priorities, without gaps) and the result is true. Cancel, Escape and the close box
  // ask first when there are changes, and leave the table as it was.
  bool Execute(model::TRoutingPathsObj& table);

  // The dialog's own table, filled before a showing and read after it.
  model::TRoutingPathsObj& RoutingPaths() { return RoutingPaths_; }
  // Set while the dialog shows; cleared only by OK.
  bool Armed() const { return Armed_; }
  bool Changed() const { return Changed_; }
  // The dialog that edits one entry, opened by Add, Edit and the inserts.
  TForm_Routing* EntryEditor() const { return Form_Routing; }

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  void BuildControls();
  QPushButton* NewButton(const char* name, const char* text, const char* hint = nullptr);
  void ConnectHandlers();

  void Button_AddClick();
  void Button_EditClick();
  void Button_DeleteClick();
  void Button_DeleteAllClick();
  void Button_InsertHigherClick();
  void Button_InsertLowerClick();
  void Button_IncreaseClick();
  void Button_DecreaseClick();
  void Button_OKClick();
  void ListView_RoutingPathsColumnClick(int column);
  void ShowPopupMenu(const QPoint& position);

  void PathsToList();
  RoutingRows Rows() const;
  RoutingPathItem* SelectedRow() const;
  RoutingPathItem* AddRow(const model::TRoutingTableEntry& entry, int priority);
  RoutingPathItem* AddEditedEntry(int priority);
  void SelectRow(RoutingPathItem* row);
  void Renumber();
  void ShowPriorities();
  void MarkChanged();
  void Resort();
  void Sort();

  QTreeWidget* ListView_RoutingPaths;
  QPushButton* Button_Add;
  QPushButton* Button_Edit;
  QPushButton* Button_Delete;
  QPushButton* Button_DeleteAll;
  QGroupBox* GroupBox_Priority;
  QPushButton* Button_InsertHigher;
  QPushButton* Button_InsertLower;
  QPushButton* Button_Increase;
  QPushButton* Button_Decrease;
  QCheckBox* CheckBox_ForcePrioirtySort;
  QPushButton* Button_OK;
  QPushButton* Button_Cancel;
  QMenu* PopupMenu1;
  TForm_Routing* Form_Routing;

  model::TRoutingPathsObj RoutingPaths_;
  bool Changed_ = false;
  bool Armed_ = false;
  int SortColumn_ = RoutingPriorityList::kPriorityColumn;
  std::array<bool, RoutingPriorityList::kColumnCount> SortAscending_{};
};

}  // namespace ui
