#pragma once
// "Select Unit From List": one unit of the open system picked from a list of names, addresses and
// serial numbers, sortable by any column. Find uses it to go to a unit, Exchange Serial Number to
// pick the unit to exchange with. One dialog serves the whole run; each use loads the units anew.

#include <QDialog>

#include <cstdint>
#include <vector>

#include "ui/dialogs/unit_list_rows.h"

class QPushButton;
class QTreeWidgetItem;

namespace ui {

class TFrame_List;

// A unit of the system with the tree node the dialog hands back.
struct UnitListUnit {
  unit_list::UnitEntry entry;
  QTreeWidgetItem* node = nullptr;
};

class TForm_UnitList : public QDialog {
  Q_OBJECT

 public:
  explicit TForm_UnitList(QWidget* parent = nullptr);

  // Lists the units in their order under the caption (the dialog's own when empty), leaving out
  // those with an excluded serial number; nothing is chosen yet. Returns the number of units of
  // the system, listed or not.
  int LoadUnits(const QString& caption, const std::vector<UnitListUnit>& units,
                const std::vector<std::int64_t>& excludedSerials = {});
  // The number of rows the last LoadUnits listed.
  int ListedCount() const;

  // After the dialog closed with Select: the chosen unit's node.
  QTreeWidgetItem* SelectedNode() const { return SelectedNode_; }

  TFrame_List* Frame_List1() const { return Frame_List1_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void RowChosen();
  void RowDoubleClicked();
  bool TakeSelectedRow();
  int Compare(const QTreeWidgetItem* a, const QTreeWidgetItem* b, int column) const;

  TFrame_List* Frame_List1_;
  QPushButton* Button_Select;
  QPushButton* Button_Cancel;
  std::vector<UnitListUnit> Units;
  QTreeWidgetItem* SelectedNode_ = nullptr;
};

}  // namespace ui
