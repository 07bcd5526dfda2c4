#pragma once
// Helpers for tree views: sibling names, and the pre-order ("absolute") index by which a node is
// remembered between a mouse press and the command that acts on it.

class QRect;
class QString;
class QTreeWidget;
class QTreeWidgetItem;

namespace ui {

// True when the point lies in the rectangle, its edges included (Qt rectangles: right() and
// bottom() are the last pixel inside).
bool PointInRect(int x, int y, const QRect& rect);

// True when no sibling of the node (before or after it, the node itself not counted) carries the
// text in its first column. Siblings of a top-level node are the other top-level nodes.
bool TreeNodeTextIsUnique(const QTreeWidgetItem* node, const QString& text);

// The absolute index of the node whose row holds the viewport point (x, y); -1 when none does.
// Nodes under a collapsed parent are not shown and so never hit.
int TreeViewNodeIndexAt(const QTreeWidget* tree, int x, int y);

// The absolute index of a node: its place when the whole tree is walked in pre-order, each node
// before its children, counting from 0 whether or not the parents are expanded. -1 for null.
int TreeNodeAbsoluteIndex(const QTreeWidgetItem* node);

// The node at an absolute index; null when the index is out of range.
QTreeWidgetItem* TreeNodeAtAbsoluteIndex(const QTreeWidget* tree, int index);

}  // namespace ui
