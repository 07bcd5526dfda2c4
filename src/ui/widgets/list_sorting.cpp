/*
 * Reorders a tree widget's top-level rows by taking them all out, stable-sorting them and adding
 * them back, with signals blocked so that the move sends no selection changes. ColumnNumber gives
 * comparisons a cell read as a number.
 */
#include "ui/widgets/list_sorting.h"

#include <QTreeWidget>

#include <algorithm>
#include <vector>

namespace ui {

void SortTopLevelRows(QTreeWidget* list, const RowLess& less) {
  QTreeWidgetItem* current = list->currentItem();
  const QList<QTreeWidgetItem*> selected = list->selectedItems();
  const bool blocked = list->blockSignals(true);
  std::vector<QTreeWidgetItem*> rows;
  rows.reserve(static_cast<std::size_t>(list->topLevelItemCount()));
  while (list->topLevelItemCount() > 0) rows.push_back(list->takeTopLevelItem(0));
  std::stable_sort(rows.begin(), rows.end(), less);
  for (QTreeWidgetItem* row : rows) list->addTopLevelItem(row);
  if (current != nullptr) list->setCurrentItem(current);
  // setCurrentItem can change the selection, so the selection is cleared and then rebuilt from the
  // rows saved before the move.
  list->clearSelection();
  for (QTreeWidgetItem* row : selected) row->setSelected(true);
  list->blockSignals(blocked);
}

int ColumnNumber(const QTreeWidgetItem* row, int column) {
  bool ok = false;
  const int value = row->text(column).toInt(&ok);
  return ok ? value : -1;
}

}  // namespace ui
