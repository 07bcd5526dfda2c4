#pragma once
// How buffer cells become drawn runs: a row is split into runs of equal fore colour, back colour
// and attributes, and each run's colours follow the attribute rules (reverse and selected swap
// the colours, invisible text takes the background, bold brightens the colour that came from the
// fore colour).
#include <cstdint>

#include "terminal_view.h"

namespace terminal {

class TZlTerminalBuffer;

struct TZlRunColors {
  TZlColor text = 0;
  TZlColor back = 0;
};

TZlRunColors RunColors(std::uint8_t attrs, TZlColor foreColor, TZlColor backColor);

// Draws the cells firstCol..lastCol of a row (TZlCellRect rows and columns) that the view shows;
// nothing for a row or columns outside it.
void PaintRow(const TZlTerminalBuffer& buffer, const TZlPaintView& view, int row, int firstCol,
              int lastCol, TerminalCanvas& canvas);

// Draws every row top..bottom over the columns left..right.
void PaintRows(const TZlTerminalBuffer& buffer, const TZlPaintView& view, const TZlCellRect& cells,
               TerminalCanvas& canvas);

}  // namespace terminal
