/*
 * Clicks rows and column headers of a QTreeWidget with real mouse events sent through QTest.
 * RowCentre scrolls the row into view, takes the middle of the part of it the viewport shows, and
 * checks that the list maps that point back to the same row. ClickRow and DoubleClickRow click
 * only when that check succeeds, and otherwise return its failure. A row given by text is found
 * through RowWithText, which accepts exactly one match.
 */
#include "list_clicks.h"

#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>

namespace uitest {

testing::AssertionResult RowCentre(QTreeWidget* list, QTreeWidgetItem* row, QPoint& centre) {
  if (row == nullptr) return testing::AssertionFailure() << "no row to click";
  list->scrollToItem(row);
  // A row wider than the list is drawn only as far as the list shows it.
  centre = list->visualItemRect(row).intersected(list->viewport()->rect()).center();
  // A point covered by another row, or outside the rows, maps to a different item, and clicking
  // there would choose something the user did not aim at.
  if (list->itemAt(centre) != row)
    return testing::AssertionFailure()
           << "the middle of row '" << row->text(0).toStdString() << "' is not drawn in the list";
  return testing::AssertionSuccess();
}

QTreeWidgetItem* RowWithText(QTreeWidget* list, const QString& text) {
  const QList<QTreeWidgetItem*> rows = list->findItems(text, Qt::MatchExactly);
  // Zero matches and several matches both give nullptr, so a name shown twice is never clicked by
  // chance.
  return rows.size() == 1 ? rows.front() : nullptr;
}

testing::AssertionResult ClickRow(QTreeWidget* list, QTreeWidgetItem* row,
                                  Qt::KeyboardModifiers modifiers) {
  QPoint centre;
  testing::AssertionResult drawn = RowCentre(list, row, centre);
  if (drawn) QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, centre);
  return drawn;
}

testing::AssertionResult ClickRow(QTreeWidget* list, const QString& text) {
  // The search is run a second time only to report how many rows showed the text.
  if (QTreeWidgetItem* row = RowWithText(list, text)) return ClickRow(list, row);
  return testing::AssertionFailure()
         << list->findItems(text, Qt::MatchExactly).size() << " rows show '" << text.toStdString()
         << "', not one";
}

testing::AssertionResult ClickRow(QTreeWidget* list, int index) {
  return ClickRow(list, list->topLevelItem(index));
}

testing::AssertionResult DoubleClickRow(QTreeWidget* list, QTreeWidgetItem* row) {
  QPoint centre;
  testing::AssertionResult drawn = RowCentre(list, row, centre);
  if (drawn) {
    // A user's double click delivers a single click first, so the same sequence is sent here.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
  }
  return drawn;
}

void ClickColumn(QTreeWidget* list, int column) {
  QHeaderView* header = list->header();
  // The click lands 5 pixels inside the section's left edge, halfway down the header;
  // sectionViewportPosition already allows for the header's horizontal scroll.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
}

}  // namespace uitest
