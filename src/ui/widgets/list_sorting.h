#pragma once
// Sorting the rows of a report list by a rule of the window's own (numbers compared as numbers,
// priorities, names by character code), which Qt's own sorting of a tree widget cannot take.

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

namespace ui {

using RowLess = std::function<bool(const QTreeWidgetItem* a, const QTreeWidgetItem* b)>;

// Puts the top-level rows in the order of `less` (rows it finds equal keep their order). The
// current row and the selected rows stay current and selected.
void SortTopLevelRows(QTreeWidget* list, const RowLess& less);

// The text of a column read as a whole decimal number; -1 for anything else, empty text included.
int ColumnNumber(const QTreeWidgetItem* row, int column);

}  // namespace ui
