/*
 * Lays the terminal control's view out in cells. The setters store the buffer sizes, cell size and
 * client size. Layout derives how many cells fit, clamps the origin and decides which scroll bars
 * are wanted. Scroll requests and cursor moves go through SetOrigin, which clamps the origin and
 * runs Layout again. The sizes must be set before Layout, since every range depends on them.
 */
#include "terminal_viewport.h"

#include "int_range.h"

namespace terminal {
namespace {

// Division rounding towards minus infinity, so pixels left of the client map to earlier cells.
int FloorDiv(int value, int divisor) {
  const int quotient = value / divisor;
  // FloorDiv(-1, 8): the quotient is 0 and the remainder -1 is nonzero with differing signs, so
  // the result is -1; plain division would map that pixel to the origin column.
  return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

// CeilDiv(17, 8) = -FloorDiv(-17, 8) = 3, so a partly shown third cell is counted.
int CeilDiv(int value, int divisor) { return -FloorDiv(-value, divisor); }

}  // namespace

void TZlTerminalViewport::SetCellSize(int width, int height) {
  // Kept at least 1 so the divisions in Layout, ColumnAt and RowAt never divide by zero.
  cellWidth_ = MaxInt(1, width);
  cellHeight_ = MaxInt(1, height);
}

void TZlTerminalViewport::SetClientSize(int width, int height) {
  clientWidth_ = MaxInt(0, width);
  clientHeight_ = MaxInt(0, height);
}

int TZlTerminalViewport::FirstRow() const {
  // With scroll-back on, the range reaches into it: 24 rows and 200 scroll-back rows give -175.
  return scrollback_ ? sizes_.Rows - sizes_.ScrollbackRows + 1 : 1;
}

int TZlTerminalViewport::LastOriginCol() const {
  // The last origin that still fills the whole columns: 80 columns with 30 whole ones give 51, and
  // never below 1.
  return MaxInt(1, sizes_.Columns - MaxInt(1, wholeCols_) + 1);
}

int TZlTerminalViewport::LastOriginRow() const {
  return MaxInt(1, sizes_.Rows - MaxInt(1, wholeRows_) + 1);
}

bool TZlTerminalViewport::Layout() {
  const int fitCols = clientWidth_ / cellWidth_;
  const int fitRows = clientHeight_ / cellHeight_;
  // The origin first, so that a client larger than the buffer never leaves it past the start.
  wholeCols_ = MinInt(fitCols, sizes_.Columns);
  wholeRows_ = MinInt(fitRows, sizes_.Rows);
  originCol_ = ClampInt(originCol_, 1, LastOriginCol());
  originRow_ = ClampInt(originRow_, FirstRow(), LastOriginRow());
  const int colsLeft = sizes_.Columns - originCol_ + 1;
  const int rowsLeft = sizes_.Rows - originRow_ + 1;
  // Cut at the cells left after the origin: at origin row 20 of 24, with room for 10 rows, only 5
  // show.
  visibleCols_ = MinInt(CeilDiv(clientWidth_, cellWidth_), colsLeft);
  visibleRows_ = MinInt(CeilDiv(clientHeight_, cellHeight_), rowsLeft);
  wholeCols_ = MinInt(fitCols, colsLeft);
  wholeRows_ = MinInt(fitRows, rowsLeft);

  const bool oldHorz = horzWanted_;
  const bool oldVert = vertWanted_;
  const bool colsFit = fitCols >= sizes_.Columns;
  const bool rowsFit = fitRows >= sizes_.Rows;
  // With HideScrollbars, a bar whose cells no longer fit keeps its previous state, and
  // BarsForCursor decides it instead.
  if (colsFit) horzWanted_ = false;
  else if (!hideScrollbars_) horzWanted_ = true;
  if (rowsFit) vertWanted_ = false;
  else if (!hideScrollbars_) vertWanted_ = true;
  return horzWanted_ != oldHorz || vertWanted_ != oldVert;
}

void TZlTerminalViewport::ResetOrigin() {
  originCol_ = 1;
  originRow_ = 1;
}

int TZlTerminalViewport::TextWidth() const {
  return MinInt(cellWidth_ * visibleCols_, clientWidth_);
}

int TZlTerminalViewport::TextHeight() const {
  return MinInt(cellHeight_ * visibleRows_, clientHeight_);
}

TZlScrollBarSetting TZlTerminalViewport::HorzBar() const {
  // The range is 0 to LastOriginCol - 1 with the whole columns as page; the value is the 0-based
  // origin.
  return {0, LastOriginCol() - 1, MaxInt(1, wholeCols_), originCol_ - 1};
}

TZlScrollBarSetting TZlTerminalViewport::VertBar() const {
  return {FirstRow() - 1, LastOriginRow() - 1, MaxInt(1, wholeRows_), originRow_ - 1};
}

namespace {

int Target(TZlScrollCode code, int origin, int page, int value) {
  switch (code) {
    case TZlScrollCode::LineBack: return origin - 1;
    case TZlScrollCode::LineForward: return origin + 1;
    case TZlScrollCode::PageBack: return origin - MaxInt(1, page);
    case TZlScrollCode::PageForward: return origin + MaxInt(1, page);
    // The bar's value is 0-based, the origin 1-based.
    case TZlScrollCode::Thumb: return value + 1;
  }
  return origin;
}

}  // namespace

bool TZlTerminalViewport::SetOrigin(int col, int row) {
  col = ClampInt(col, 1, LastOriginCol());
  row = ClampInt(row, FirstRow(), LastOriginRow());
  // An origin that clamping leaves unchanged skips the layout.
  if (col == originCol_ && row == originRow_) return false;
  originCol_ = col;
  originRow_ = row;
  Layout();
  return true;
}

bool TZlTerminalViewport::ScrollHorz(TZlScrollCode code, int value) {
  return SetOrigin(Target(code, originCol_, wholeCols_, value), originRow_);
}

bool TZlTerminalViewport::ScrollVert(TZlScrollCode code, int value) {
  if ((vertWanted_ || scrollback_) && autoScrollback_) {
    // FirstRow now reaches into scroll-back, so the SetOrigin below can already move above row 1
    // when the range extends there.
    if (!scrollback_ && code == TZlScrollCode::LineBack && originRow_ == 1) {
      scrollback_ = true;
    } else if (scrollback_ && originRow_ > 1) {
      scrollback_ = false;
    }
  }
  return SetOrigin(originCol_, Target(code, originRow_, wholeRows_, value));
}

bool TZlTerminalViewport::FollowCursor(int row, int col) {
  int newCol = originCol_;
  int newRow = originRow_;
  if (col < newCol) newCol = col;
  // With origin 1, 30 whole columns and the cursor at column 35, the new origin is 6, making 35
  // the last whole column.
  if (col >= newCol + MaxInt(1, wholeCols_)) newCol = col - MaxInt(1, wholeCols_) + 1;
  if (row < newRow) newRow = row;
  if (row >= newRow + MaxInt(1, wholeRows_)) newRow = row - MaxInt(1, wholeRows_) + 1;
  return SetOrigin(newCol, newRow);
}

bool TZlTerminalViewport::BarsForCursor(int row, int col) {
  if (!hideScrollbars_) return false;
  const bool oldHorz = horzWanted_;
  const bool oldVert = vertWanted_;
  // Compares with the count of whole cells, not with the origin.
  vertWanted_ = row > wholeRows_;
  horzWanted_ = col > wholeCols_;
  return horzWanted_ != oldHorz || vertWanted_ != oldVert;
}

// With 8-pixel cells and origin 1, x = -1 gives column 0.
int TZlTerminalViewport::ColumnAt(int x) const { return FloorDiv(x, cellWidth_) + originCol_; }

int TZlTerminalViewport::RowAt(int y) const { return FloorDiv(y, cellHeight_) + originRow_; }

}  // namespace terminal
