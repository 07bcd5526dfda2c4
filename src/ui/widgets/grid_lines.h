#pragma once
// A report list's grid: a line along the right and bottom edge of every cell, drawn over what the
// list's style draws, so that a selected row keeps the style's own selection colours (a style
// sheet that draws the lines takes over the items' drawing and leaves a selected row's text
// unreadable on it).

class QAbstractItemView;

namespace ui {

// Gives the list grid lines in its palette's mid colour.
void ShowGridLines(QAbstractItemView* list);

}  // namespace ui
