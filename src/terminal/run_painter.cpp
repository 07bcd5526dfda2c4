/*
 * Paints the buffer's cells onto a TerminalCanvas. PaintRows cuts a cell rectangle to the rows the
 * view shows and hands each row to PaintRow. PaintRow cuts the columns to the view and the buffer
 * width, splits the row into runs of cells that share attributes and both colours, and takes each
 * run's colours from RunColors before drawing it.
 */
#include "run_painter.h"

#include <algorithm>
#include <string_view>

#include "terminal_buffer.h"

namespace terminal {

namespace {

// Each of the low three bytes gains 128, capped at 255, so 0x40 becomes 0xC0 and 0xA0 becomes
// 0xFF. Bits above the low 24 come out cleared.
TZlColor Brightened(TZlColor color) {
  TZlColor result = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const TZlColor channel = std::min<TZlColor>(((color >> shift) & 0xFF) + 128, 255);
    result |= channel << shift;
  }
  return result;
}

}  // namespace

TZlRunColors RunColors(std::uint8_t attrs, TZlColor foreColor, TZlColor backColor) {
  // Reverse and selected cancel each other. A reversed cell that is also selected is shown in its
  // normal colours.
  const bool reverse = ((attrs & kAttrReverse) != 0) != ((attrs & kAttrSelected) != 0);
  TZlRunColors colors{reverse ? backColor : foreColor, reverse ? foreColor : backColor};
  if ((attrs & kAttrInvisible) != 0) {
    colors.text = colors.back;
  } else if ((attrs & kAttrBold) != 0) {
    TZlColor& fromFore = reverse ? colors.back : colors.text;
    fromFore = Brightened(fromFore);
  }
  return colors;
}

void PaintRow(const TZlTerminalBuffer& buffer, const TZlPaintView& view, int row, int firstCol,
              int lastCol, TerminalCanvas& canvas) {
  if (row < view.OriginRow || row >= view.OriginRow + view.VisibleRows) return;
  // Columns are 1-based. Clamping to at least 1 and at most the column count keeps the 0-based
  // indexes below inside the row.
  firstCol = std::max({firstCol, view.OriginCol, 1});
  lastCol = std::min({lastCol, view.OriginCol + view.VisibleCols - 1, buffer.GetColCount()});
  const std::uint8_t* chars = buffer.GetLineCharPtr(row);
  // A null row means the view row lies outside the buffer, and nothing is drawn.
  if (firstCol > lastCol || chars == nullptr) return;
  const std::uint8_t* attrs = buffer.GetLineAttrPtr(row);
  const TZlColor* fore = buffer.GetLineForeColorPtr(row);
  const TZlColor* back = buffer.GetLineBackColorPtr(row);
  // For firstCol 3 and lastCol 5, the cells at indexes 2, 3 and 4 are drawn, with start 2 and end
  // 5.
  int start = firstCol - 1;
  const int end = lastCol;  // one past the last cell, 0-based
  while (start < end) {
    int stop = start + 1;
    while (stop < end && attrs[stop] == attrs[start] && fore[stop] == fore[start] &&
           back[stop] == back[start]) {
      ++stop;
    }
    const TZlRunColors colors = RunColors(attrs[start], fore[start], back[start]);
    TZlTextRun run;
    // Run positions are 0-based offsets from the view origin. Buffer column 10 with OriginCol 5
    // gives run column 5, so the origin column itself gives 0.
    run.Column = start + 1 - view.OriginCol;
    run.Row = row - view.OriginRow;
    // The text is a view into the buffer's character row, not a copy.
    run.Text = std::string_view(reinterpret_cast<const char*>(chars) + start,
                                static_cast<std::size_t>(stop - start));
    run.TextColor = colors.text;
    run.BackColor = colors.back;
    run.Underline = (attrs[start] & kAttrUnderline) != 0;
    run.Strikethrough = (attrs[start] & kAttrStrikethrough) != 0;
    canvas.DrawTextRun(run);
    start = stop;
  }
}

void PaintRows(const TZlTerminalBuffer& buffer, const TZlPaintView& view, const TZlCellRect& cells,
               TerminalCanvas& canvas) {
  // Only rows the view shows are visited. PaintRow clips the columns itself.
  const int top = std::max(cells.Top, view.OriginRow);
  const int bottom = std::min(cells.Bottom, view.OriginRow + view.VisibleRows - 1);
  for (int row = top; row <= bottom; ++row) {
    PaintRow(buffer, view, row, cells.Left, cells.Right, canvas);
  }
}

}  // namespace terminal
