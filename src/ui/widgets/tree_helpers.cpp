/*
 * Tree lookups built on QTreeWidgetItemIterator's pre-order walk, which visits every node whether
 * or not its parent is expanded. A node's index is its place in that walk, so
 * TreeNodeAbsoluteIndex and TreeNodeAtAbsoluteIndex undo each other while the tree is unchanged,
 * and TreeViewNodeIndexAt numbers a hit node the same way.
 */
#include "ui/widgets/tree_helpers.h"

#include <QRect>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QTreeWidgetItemIterator>

namespace ui {

bool PointInRect(int x, int y, const QRect& rect)
{
  return x >= rect.left() && x <= rect.right() && y >= rect.top() && y <= rect.bottom();
}

bool TreeNodeTextIsUnique(const QTreeWidgetItem* node, const QString& text)
{
  const QTreeWidgetItem* parent = node->parent();
  const QTreeWidget* tree = node->treeWidget();
  // A node with no parent and no tree has no siblings, so any text counts as unique.
  const int count = parent ? parent->childCount() : (tree ? tree->topLevelItemCount() : 0);
  for (int i = 0; i < count; ++i) {
    const QTreeWidgetItem* sibling = parent ? parent->child(i) : tree->topLevelItem(i);
    if (sibling != node && sibling->text(0) == text) {
      return false;
    }
  }
  return true;
}

int TreeViewNodeIndexAt(const QTreeWidget* tree, int x, int y)
{
  int index = 0;
  // Collapsed nodes are walked too, so the count stays the absolute index even when a hidden node
  // sits before the hit one.
  for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it, ++index) {
    if (PointInRect(x, y, tree->visualItemRect(*it))) {
      return index;
    }
  }
  return -1;
}

int TreeNodeAbsoluteIndex(const QTreeWidgetItem* node)
{
  if (!node || !node->treeWidget()) {
    return -1;
  }
  int index = 0;
  for (QTreeWidgetItemIterator it(node->treeWidget()); *it; ++it, ++index) {
    if (*it == node) {
      return index;
    }
  }
  return -1;
}

QTreeWidgetItem* TreeNodeAtAbsoluteIndex(const QTreeWidget* tree, int index)
{
  if (index < 0) {
    return nullptr;
  }
  QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree));
  // Steps forward index times; if the walk ends first, *it is null and null is returned.
  for (; *it && index > 0; ++it) {
    --index;
  }
  return *it;
}

}  // namespace ui
