#pragma once
// Choosing in a list as a user does: a click (or a double click) in the middle of a row where it
// is drawn, and a click on a column's header.

#include <QPoint>
#include <QString>
#include <Qt>

#include <gtest/gtest.h>

class QTreeWidget;
class QTreeWidgetItem;

namespace uitest {

// The one top-level row whose first column shows exactly this text; nullptr when there is none
// or more than one.
QTreeWidgetItem* RowWithText(QTreeWidget* list, const QString& text);

// The middle of the row as the list shows it, once the row is scrolled into view (its parents
// expanded), checked to be the row's own point.
[[nodiscard]] testing::AssertionResult RowCentre(QTreeWidget* list, QTreeWidgetItem* row,
                                                 QPoint& centre);

// Clicks the middle of the row with the left button and the modifiers held, once the row is
// scrolled into view and the point is the row's own.
[[nodiscard]] testing::AssertionResult ClickRow(QTreeWidget* list, QTreeWidgetItem* row,
                                                Qt::KeyboardModifiers modifiers = {});
// The row with the text in its first column (see RowWithText), or the top-level row at the index.
[[nodiscard]] testing::AssertionResult ClickRow(QTreeWidget* list, const QString& text);
[[nodiscard]] testing::AssertionResult ClickRow(QTreeWidget* list, int index);
// A double click on the row, after the click its first press is.
[[nodiscard]] testing::AssertionResult DoubleClickRow(QTreeWidget* list, QTreeWidgetItem* row);

// Clicks the column's header a little inside its left edge.
void ClickColumn(QTreeWidget* list, int column);

}  // namespace uitest
