#include "terminal_selection.h"

#include <algorithm>
#include <cstdint>

#include "terminal_buffer.h"

namespace terminal {

long TZlTerminalSelection::Index(const Cell& cell) const {
  return static_cast<long>(cell.row) * buffer_.colCount_ + cell.col;
}

TZlTerminalSelection::Cell TZlTerminalSelection::ClampedCell(int row, int col) const {
  const int firstRow = buffer_.rowCount_ - buffer_.svRowCount_ + 1;
  row = std::clamp(row, firstRow, buffer_.rowCount_);
  col = std::clamp(col, 1, buffer_.colCount_);
  return {buffer_.FromViewRow(row), col - 1};
}

void TZlTerminalSelection::Start(int row, int col) {
  Clear();
  anchor_ = start_ = end_ = ClampedCell(row, col);
  anchored_ = true;
}

void TZlTerminalSelection::Drop() {
  Clear();
  anchored_ = false;
}

// Sets the selected bit of every cell that enters the range and clears it on every cell that
// leaves it, between the old range first..last (empty when first > last) and the new one, and
// repaints the rows it touched. Bits are set and cleared, never flipped: text written into the
// selection has lost its bit already, and clearing must not give it back.
void TZlTerminalSelection::SetSelectedBits(long first, long last, long newFirst, long newLast) {
  const long cols = buffer_.colCount_;
  const bool oldEmpty = first > last;
  const bool newEmpty = newFirst > newLast;
  if (oldEmpty && newEmpty) return;
  const long from = oldEmpty ? newFirst : newEmpty ? first : std::min(first, newFirst);
  const long to = oldEmpty ? newLast : newEmpty ? last : std::max(last, newLast);
  long touchedFirst = -1;
  long touchedLast = -1;
  for (long i = from; i <= to; ++i) {
    const bool wasIn = i >= first && i <= last;
    const bool isIn = i >= newFirst && i <= newLast;
    if (wasIn == isIn) continue;
    const int row = static_cast<int>(i / cols);
    std::uint8_t& attr = buffer_.AttrRow(row)[i % cols];
    attr = isIn ? (attr | kAttrSelected) : (attr & ~kAttrSelected);
    if (touchedFirst < 0) touchedFirst = row;
    touchedLast = row;
  }
  if (touchedFirst >= 0) {
    buffer_.InvalidateRows(buffer_.ToViewRow(static_cast<int>(touchedFirst)),
                           buffer_.ToViewRow(static_cast<int>(touchedLast)));
  }
}

void TZlTerminalSelection::ExtendTo(int row, int col) {
  if (!anchored_) return;
  const Cell point = ClampedCell(row, col);
  const bool pointFirst = Index(point) < Index(anchor_);
  const Cell newStart = pointFirst ? point : anchor_;
  const Cell newEnd = pointFirst ? anchor_ : point;
  const long oldFirst = present_ ? Index(start_) : 0;
  const long oldLast = present_ ? Index(end_) : -1;
  SetSelectedBits(oldFirst, oldLast, Index(newStart), Index(newEnd));
  start_ = newStart;
  end_ = newEnd;
  present_ = true;
}

void TZlTerminalSelection::Clear() {
  if (present_) SetSelectedBits(Index(start_), Index(end_), 0, -1);
  present_ = false;
}

TZlCellRect TZlTerminalSelection::Bounds() const {
  return {start_.col + 1, buffer_.ToViewRow(start_.row), end_.col + 1,
          buffer_.ToViewRow(end_.row)};
}

std::string TZlTerminalSelection::Text() const {
  std::string text;
  if (!present_) return text;
  for (int row = start_.row; row <= end_.row; ++row) {
    const int first = row == start_.row ? start_.col : 0;
    const int last = row == end_.row ? end_.col : buffer_.colCount_ - 1;
    const auto* chars = buffer_.planes_[TZlTerminalBuffer::kChars].Row<char>(row);
    text.append(chars + first, chars + last + 1);
    text += "\r\n";
  }
  return text;
}

void TZlTerminalSelection::RowsScrolling(int count, int firstRow, int lastRow) {
  const int lastBufferRow = buffer_.LastRow();
  if (firstRow == 0 && lastRow == lastBufferRow) {
    // The whole array moves: the selection moves with its text.
    for (Cell* cell : {&anchor_, &start_, &end_}) cell->row -= count;
    const Cell top{0, 0};
    const Cell bottom{lastBufferRow, buffer_.colCount_ - 1};
    if (end_.row < 0 || start_.row > lastBufferRow) present_ = false;
    for (Cell* cell : {&anchor_, &start_, &end_}) {
      if (cell->row < 0) *cell = top;
      if (cell->row > lastBufferRow) *cell = bottom;
    }
    return;
  }
  // Rows inside a region move while the rest stays: drop the highlight before it splits.
  if (present_ && start_.row <= lastRow && end_.row >= firstRow) Clear();
}

}  // namespace terminal
