#pragma once
// A tree's context menu as the user meets it: a right click on a node's row (or on the empty
// space below the rows), the items the menu then shows, and a click on one of them.

#include <QAction>
#include <QMenu>
#include <QRect>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "list_clicks.h"

namespace uitest {

// Right-clicks the middle of the node's row, or below the last row for none; the menu pops up. The
// row is first brought into view (its parents expanded), as the user would.
inline void RightClickNode(QTreeWidget* tree, QTreeWidgetItem* node) {
  QPoint point(5, tree->viewport()->height() - 5);
  if (node != nullptr)
    ASSERT_TRUE(RowCentre(tree, node, point));
  else
    ASSERT_EQ(tree->itemAt(point), nullptr) << "the point is below every row";
  QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, point);
}

// The captions of the items the menu shows, in menu order (separators left out).
inline std::vector<std::string> ShownItems(const QMenu* menu) {
  std::vector<std::string> captions;
  for (const QAction* action : menu->actions())
    if (action->isVisible() && !action->isSeparator())
      captions.push_back(action->text().toStdString());
  return captions;
}

// The items of the menu that a right click on the node pops up; the menu is closed again.
inline std::vector<std::string> ContextMenuOf(QTreeWidget* tree, QTreeWidgetItem* node,
                                              QMenu* menu) {
  RightClickNode(tree, node);
  EXPECT_TRUE(menu->isVisible()) << "the menu popped up";
  const std::vector<std::string> captions = ShownItems(menu);
  menu->hide();
  return captions;
}

// A right click on the node, then a click on the menu's item with the caption.
inline void ChooseFromContextMenu(QTreeWidget* tree, QTreeWidgetItem* node, QMenu* menu,
                                  const QString& caption) {
  RightClickNode(tree, node);
  ASSERT_TRUE(menu->isVisible()) << "the menu popped up";
  for (QAction* action : menu->actions()) {
    if (!action->isVisible() || action->text() != caption) continue;
    ASSERT_TRUE(action->isEnabled()) << caption.toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    EXPECT_FALSE(menu->isVisible()) << "the click closed the menu";
    return;
  }
  menu->hide();
  ADD_FAILURE() << "the menu shows no " << caption.toStdString();
}

}  // namespace uitest
