#pragma once
// TZlTerminalSelection: the cells the user selected with the mouse, from an anchor to the pointer
// in reading order. Selected cells carry the attribute bit kAttrSelected in the buffer. The
// selection follows its text when rows scroll: a scroll of the whole array (a line feed at the
// bottom, clearing the screen) moves it with the rows, and a selection that leaves the buffer is
// dropped; a scroll inside a region clears it first, so highlight and copied text always agree.
// Rows and columns as in TZlCellRect.
#include <string>

#include "terminal_view.h"

namespace terminal {

class TZlTerminalBuffer;

class TZlTerminalSelection {
 public:
  explicit TZlTerminalSelection(TZlTerminalBuffer& buffer) : buffer_(buffer) {}

  // Clears any selection and anchors a new one at the cell; nothing is selected until ExtendTo.
  void Start(int row, int col);
  // Selects from the anchor to the cell (clamped into the buffer); only cells whose membership
  // changes are touched, and their rows are invalidated. Does nothing without an anchor (before
  // the first Start, and after a change of the buffer's sizes dropped the selection).
  void ExtendTo(int row, int col);
  // Unselects the selected cells; the anchor stays for a later ExtendTo.
  void Clear();
  bool Present() const { return present_; }
  // Left/Top: the first selected cell, Right/Bottom: the last, in reading order.
  TZlCellRect Bounds() const;
  // The selected rows as screen bytes, each row ending in CR LF: the first row from its start
  // column, the last up to its end column, the others whole. Empty without a selection.
  std::string Text() const;

 private:
  friend class TZlTerminalBuffer;
  struct Cell {
    int row = 0;  // internal row of the buffer
    int col = 0;  // 0-based
  };
  // Called by the buffer before rows firstRow..lastRow (internal) move up by count.
  void RowsScrolling(int count, int firstRow, int lastRow);
  void Forget() { present_ = false; }
  // The buffer's sizes are about to change: clears the selection while its cells are still where
  // they were, and drops the anchor, whose cell may not exist afterwards.
  void Drop();
  long Index(const Cell& cell) const;
  Cell ClampedCell(int row, int col) const;
  void SetSelectedBits(long first, long last, long newFirst, long newLast);

  TZlTerminalBuffer& buffer_;
  Cell anchor_;
  Cell start_;
  Cell end_;
  bool present_ = false;
  bool anchored_ = false;
};

}  // namespace terminal
