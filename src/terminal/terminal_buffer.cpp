/*
 * Keeps a terminal's screen and scroll-back as five planes of equal size: characters, character
 * sets, attributes, fore colours and back colours. The screen rows lie below the scroll-back rows,
 * and a scroll moves screen rows up into the history. Cursor, region and tab state is held in
 * internal 0-based rows and columns, while the public getters and setters speak 1-based positions
 * relative to the screen or to the scroll region, as AbsAddressing chooses. Each edit writes all
 * planes and then widens one invalid rectangle that the view takes with GetInvalidRect. Each
 * cursor move sets a flag that HasCursorMoved takes and calls OnCursorMoved. The current
 * attributes and colours are also the planes' default values, so cleared cells take them.
 */
#include "terminal_buffer.h"

#include <algorithm>

#include "terminal_error.h"

namespace terminal {

namespace {

// An 80 x 24 screen inside 200 rows of planes, with tab stops every 8 columns.
constexpr int kDefaultCols = 80;
constexpr int kDefaultRows = 24;
constexpr int kDefaultSVRows = 200;
constexpr int kTabWidth = 8;

// Counts of 1, 0 or below throw before any state is changed.
void CheckCount(int n, const char* message) {
  if (n < 2) throw ETerminalError(message);
}

}  // namespace

TZlTerminalBuffer::TZlTerminalBuffer()
    : planes_{TadTerminalArray(1, kDefaultSVRows, kDefaultCols),
              TadTerminalArray(1, kDefaultSVRows, kDefaultCols),
              TadTerminalArray(1, kDefaultSVRows, kDefaultCols),
              TadTerminalArray(4, kDefaultSVRows, kDefaultCols),
              TadTerminalArray(4, kDefaultSVRows, kDefaultCols)},
      colCount_(kDefaultCols),
      rowCount_(kDefaultRows),
      svRowCount_(kDefaultSVRows),
      selection_(*this) {
  // The plane defaults must be set before the rows are filled, or the cells would start from each
  // plane's zero default.
  ApplyPlaneFills();
  for (auto& plane : planes_) plane.FillRows(0, LastRow());
  ResetTabStops();
  // The active region and the stored scroll region both start as the whole screen.
  regionTop_ = scrollTop_ = FirstScreenRow();
  regionRows_ = rowCount_;
  regionWidth_ = colCount_;
  scrollBottom_ = LastRow();
  cursorRow_ = FirstScreenRow();
  cursorCol_ = 0;
  InvalidateScreen();
  ReportCursor();
}

// ---- Invalidation and cursor reports

void TZlTerminalBuffer::Invalidate(int left, int top, int right, int bottom) {
  // Only the first change after the rectangle was taken notifies the view. Later changes just
  // widen it, so (3,5)-(3,5) followed by (10,2)-(10,2) gives (3,2)-(10,5).
  if (!invalid_) {
    invalidRect_ = {left, top, right, bottom};
    invalid_ = true;
    if (view_ != nullptr) view_->DisplayChanged();
    return;
  }
  invalidRect_.Left = std::min(invalidRect_.Left, left);
  invalidRect_.Top = std::min(invalidRect_.Top, top);
  invalidRect_.Right = std::max(invalidRect_.Right, right);
  invalidRect_.Bottom = std::max(invalidRect_.Bottom, bottom);
}

void TZlTerminalBuffer::InvalidateRows(int top, int bottom) { Invalidate(1, top, colCount_, bottom); }
void TZlTerminalBuffer::InvalidateScreen() { InvalidateRows(1, rowCount_); }
// Starts at the view row of internal row 0, so the scroll-back rows are repainted too.
void TZlTerminalBuffer::InvalidateAll() { InvalidateRows(ToViewRow(0), rowCount_); }

bool TZlTerminalBuffer::GetInvalidRect(TZlCellRect& rect) {
  // Taking the rectangle also clears it, so the next change starts a new one and notifies the view
  // again.
  if (!invalid_) return false;
  rect = invalidRect_;
  invalid_ = false;
  return true;
}

bool TZlTerminalBuffer::HasCursorMoved() {
  // Read-and-clear, like GetInvalidRect.
  const bool moved = cursorMoved_;
  cursorMoved_ = false;
  return moved;
}

void TZlTerminalBuffer::ReportCursor() {
  cursorMoved_ = true;
  if (OnCursorMoved) OnCursorMoved(*this, GetCursorRow(), GetCursorCol());
}

void TZlTerminalBuffer::MoveCursorTo(int row, int col) {
  if (row == cursorRow_ && col == cursorCol_) {
    // Tabs and carriage returns that leave the cursor in place still report an earlier move
    // that nobody has taken yet.
    if (cursorMoved_ && OnCursorMoved) OnCursorMoved(*this, GetCursorRow(), GetCursorCol());
    return;
  }
  cursorRow_ = row;
  cursorCol_ = col;
  ReportCursor();
}

// ---- Cursor

int TZlTerminalBuffer::GetCursorRow() const {
  // With AbsAddressing off, a cursor on the region's top row reports row 1. With it on, the same
  // cursor four rows below the screen top reports row 5.
  return cursorRow_ - (AbsAddressing ? FirstScreenRow() : regionTop_) + 1;
}

int TZlTerminalBuffer::GetCursorCol() const {
  // Without absolute addressing, columns count from the left margin.
  return cursorCol_ - (AbsAddressing ? 0 : leftMargin_) + 1;
}

int TZlTerminalBuffer::GetDisplayOriginRow() const { return ToViewRow(regionTop_); }
int TZlTerminalBuffer::GetDisplayOriginCol() const { return leftMargin_ + 1; }

void TZlTerminalBuffer::SetCursorPosition(int row, int col) {
  SetCursorRow(row);
  SetCursorCol(col);
}

void TZlTerminalBuffer::SetCursorRow(int row) {
  wrapPending_ = false;
  // The pending wrap is dropped even when the cursor stays, so the next character is written in
  // place.
  if (row == GetCursorRow()) return;
  // The 64-bit sum keeps a huge row from overflowing before the clamp. Row 0 or less lands on the
  // first screen row.
  const long long internal = (AbsAddressing ? FirstScreenRow() : regionTop_) + 1LL * row - 1;
  // The cursor never leaves the screen: the scroll-back is history, not a place to write.
  MoveCursorTo(static_cast<int>(std::clamp<long long>(internal, FirstScreenRow(), LastRow())),
               cursorCol_);
}

void TZlTerminalBuffer::SetCursorCol(int col) {
  wrapPending_ = false;
  if (col == GetCursorCol()) return;
  const long long internal = (AbsAddressing ? 0 : leftMargin_) + 1LL * col - 1;
  MoveCursorTo(cursorRow_, static_cast<int>(std::clamp<long long>(internal, 0, colCount_ - 1)));
}

void TZlTerminalBuffer::ScrollRows(int count, int firstRow, int lastRow) {
  if (firstRow > lastRow) return;
  // The selection is told before the planes move, while it can still see the rows as they were.
  selection_.RowsScrolling(count, firstRow, lastRow);
  for (auto& plane : planes_) plane.Scroll(count, firstRow, lastRow);
  // Every scrolled row is repainted, scroll-back rows included, so a view showing the
  // scroll-back never keeps rows that moved away under it.
  InvalidateRows(ToViewRow(firstRow), ToViewRow(lastRow));
  // The view gets the same shift in view rows.
  if (view_ != nullptr) view_->RowsScrolled(count, ToViewRow(firstRow), ToViewRow(lastRow));
}

// With the scroll region off the top screen row moves into the scroll-back.
void TZlTerminalBuffer::ScrollUpForNewLine() {
  ScrollRows(1, scrollRegionOn_ ? regionTop_ : 0, RegionBottom());
}

// Returns whether the cursor had somewhere to go. At the region bottom it scrolls only when asked,
// and the cursor keeps its row. Elsewhere it steps down unless it is on the last row. Callers
// report the move themselves.
bool TZlTerminalBuffer::NextRowOrScroll(bool scroll) {
  if (cursorRow_ == RegionBottom()) {
    if (scroll) ScrollUpForNewLine();
    return scroll;
  }
  if (cursorRow_ < LastRow()) {
    ++cursorRow_;
    return true;
  }
  return false;
}

// The mirror of NextRowOrScroll: scrolls the region down at its top row, and otherwise steps up
// while above the first screen row.
bool TZlTerminalBuffer::PreviousRowOrScroll(bool scroll) {
  if (cursorRow_ == regionTop_) {
    if (scroll) ScrollRows(-1, regionTop_, RegionBottom());
    return scroll;
  }
  if (cursorRow_ > FirstScreenRow()) {
    --cursorRow_;
    return true;
  }
  return false;
}

void TZlTerminalBuffer::MoveCursorUp(bool scroll) {
  wrapPending_ = false;
  const int row = cursorRow_;
  PreviousRowOrScroll(scroll);
  // A scroll leaves the cursor's row unchanged, so it is not reported as a move.
  if (cursorRow_ != row) ReportCursor();
}

void TZlTerminalBuffer::MoveCursorDown(bool scroll) {
  wrapPending_ = false;
  const int row = cursorRow_;
  NextRowOrScroll(scroll);
  if (cursorRow_ != row) ReportCursor();
}

void TZlTerminalBuffer::MoveCursorRight(bool wrap, bool scroll) {
  wrapPending_ = false;
  if (cursorCol_ < LastCol()) {
    ++cursorCol_;
    ReportCursor();
  } else if (wrap && NextRowOrScroll(scroll)) {
    cursorCol_ = leftMargin_;
    ReportCursor();
  }
}

void TZlTerminalBuffer::MoveCursorLeft(bool wrap, bool scroll) {
  wrapPending_ = false;
  if (cursorCol_ > leftMargin_) {
    --cursorCol_;
    ReportCursor();
  } else if (wrap && PreviousRowOrScroll(scroll)) {
    cursorCol_ = LastCol();
    ReportCursor();
  }
}

void TZlTerminalBuffer::Backspace() {
  wrapPending_ = false;
  // Backspace neither wraps nor goes past the left margin.
  if (cursorCol_ > leftMargin_) MoveCursorTo(cursorRow_, cursorCol_ - 1);
}

void TZlTerminalBuffer::CarriageReturn() {
  wrapPending_ = false;
  MoveCursorTo(cursorRow_, leftMargin_);
}

void TZlTerminalBuffer::LineFeed() {
  // In new-line mode a line feed also returns to the left margin.
  if (NewLineMode) CarriageReturn();
  MoveCursorDown(true);
}

// ---- Tabs

void TZlTerminalBuffer::HorzTab() {
  wrapPending_ = false;
  // Searches from the next column. With stops at 0, 8 and 16, a cursor at 0 goes to 8. With no
  // stop ahead, the search ends on the last column.
  int col = cursorCol_ + 1;
  while (col < LastCol() && !horzTabs_[col]) ++col;
  MoveCursorTo(cursorRow_, std::min(col, LastCol()));
}

void TZlTerminalBuffer::BackHorzTab() {
  wrapPending_ = false;
  int col = cursorCol_ - 1;
  while (col > leftMargin_ && !horzTabs_[col]) --col;
  MoveCursorTo(cursorRow_, std::max(col, leftMargin_));
}

void TZlTerminalBuffer::VertTab() {
  wrapPending_ = false;
  int row = cursorRow_ + 1;
  while (row < RegionBottom() && !vertTabs_[row - FirstScreenRow()]) ++row;
  MoveCursorTo(std::min(row, RegionBottom()), cursorCol_);
}

void TZlTerminalBuffer::BackVertTab() {
  wrapPending_ = false;
  int row = cursorRow_ - 1;
  while (row > regionTop_ && !vertTabs_[row - FirstScreenRow()]) --row;
  MoveCursorTo(std::max(row, regionTop_), cursorCol_);
}

void TZlTerminalBuffer::SetHorzTabStop() { horzTabs_[cursorCol_] = true; }
void TZlTerminalBuffer::ClearHorzTabStop() { horzTabs_[cursorCol_] = false; }
void TZlTerminalBuffer::SetVertTabStop() { vertTabs_[cursorRow_ - FirstScreenRow()] = true; }
void TZlTerminalBuffer::ClearVertTabStop() { vertTabs_[cursorRow_ - FirstScreenRow()] = false; }
void TZlTerminalBuffer::ClearAllHorzTabStops() { horzTabs_.assign(horzTabs_.size(), false); }
void TZlTerminalBuffer::ClearAllVertTabStops() { vertTabs_.assign(vertTabs_.size(), false); }

void TZlTerminalBuffer::ResetTabStops() {
  horzTabs_.assign(static_cast<std::size_t>(colCount_), false);
  // Stops at columns 0, 8, 16 and so on; all vertical stops are cleared.
  for (int col = 0; col < colCount_; col += kTabWidth) horzTabs_[col] = true;
  vertTabs_.assign(static_cast<std::size_t>(rowCount_), false);
}

// ---- Writing and editing

void TZlTerminalBuffer::WriteChar(std::uint8_t ch) {
  // A character written into the last column under delayed wrap leaves the cursor there, and the
  // wrap happens only when the next character arrives.
  if (wrapPending_) MoveCursorRight(AutoWrap, true);
  const int row = cursorRow_;
  const int col = cursorCol_;
  if (InsertMode) {
    // Every plane shifts, so each character keeps its attributes and colours.
    for (auto& plane : planes_) plane.Insert(1, row, col);
  }
  planes_[kChars].Row<std::uint8_t>(row)[col] = ch;
  planes_[kCharSets].Row<std::uint8_t>(row)[col] = charSet_;
  planes_[kAttrs].Row<std::uint8_t>(row)[col] = attr_;
  planes_[kFore].Row<TZlColor>(row)[col] = foreColor_;
  planes_[kBack].Row<TZlColor>(row)[col] = backColor_;
  // An inserted character shifts the rest of the row, which must be repainted too.
  Invalidate(col + 1, ToViewRow(row), InsertMode ? LastCol() + 1 : col + 1, ToViewRow(row));
  // Under delayed wrap the cursor stays on the last column with a wrap pending, instead of moving
  // on.
  if (AutoWrapDelay && col == LastCol()) {
    wrapPending_ = true;
    return;
  }
  // Wraps only under AutoWrap, and scrolls when the cursor is on the region bottom.
  MoveCursorRight(AutoWrap, true);
}

void TZlTerminalBuffer::WriteString(std::string_view text) {
  for (char ch : text) WriteChar(static_cast<std::uint8_t>(ch));
}

// Cleared cells take each plane's default, that is, the current attributes and colours.
void TZlTerminalBuffer::FillCells(int row, int firstCol, int lastCol) {
  if (firstCol > lastCol) return;
  for (auto& plane : planes_) plane.Fill(row, firstCol, lastCol);
  Invalidate(firstCol + 1, ToViewRow(row), lastCol + 1, ToViewRow(row));
}

void TZlTerminalBuffer::InsertChars(int n) {
  wrapPending_ = false;
  if (n < 1) return;
  // With 80 columns, the cursor at column 75 and n = 10, only 5 cells are inserted.
  n = std::min(n, LastCol() - cursorCol_ + 1);
  for (auto& plane : planes_) plane.Insert(n, cursorRow_, cursorCol_);
  Invalidate(cursorCol_ + 1, ToViewRow(cursorRow_), LastCol() + 1, ToViewRow(cursorRow_));
}

void TZlTerminalBuffer::DeleteChars(int n) {
  wrapPending_ = false;
  if (n < 1) return;
  n = std::min(n, LastCol() - cursorCol_ + 1);
  for (auto& plane : planes_) plane.Delete(n, cursorRow_, cursorCol_);
  Invalidate(cursorCol_ + 1, ToViewRow(cursorRow_), LastCol() + 1, ToViewRow(cursorRow_));
}

void TZlTerminalBuffer::InsertLines(int n) {
  wrapPending_ = false;
  // Rows from the cursor to the region bottom move down, and rows pushed past the bottom are lost.
  // When n covers the span, every row in it is cleared.
  if (n >= 1) ScrollRows(-n, cursorRow_, RegionBottom());
}

void TZlTerminalBuffer::DeleteLines(int n) {
  wrapPending_ = false;
  if (n >= 1) ScrollRows(n, cursorRow_, RegionBottom());
}

void TZlTerminalBuffer::EraseChars(int n) {
  wrapPending_ = false;
  int row = cursorRow_;
  int col = cursorCol_;
  // Erasing runs on into the following rows until n is used up or the region bottom is reached.
  // With 80 columns, the cursor at 78 and n = 5, two cells are erased on this row and three at the
  // margin of the next.
  while (n > 0) {
    const int count = std::min(n, LastCol() - col + 1);
    FillCells(row, col, col + count - 1);
    n -= count;
    if (row >= RegionBottom()) break;
    ++row;
    col = leftMargin_;
  }
}

void TZlTerminalBuffer::EraseToEOL() {
  wrapPending_ = false;
  FillCells(cursorRow_, cursorCol_, LastCol());
}

void TZlTerminalBuffer::EraseFromBOL() {
  wrapPending_ = false;
  FillCells(cursorRow_, leftMargin_, cursorCol_);
}

void TZlTerminalBuffer::EraseLine() {
  wrapPending_ = false;
  FillCells(cursorRow_, leftMargin_, LastCol());
}

void TZlTerminalBuffer::EraseToEOW() {
  wrapPending_ = false;
  // Clears to the row's true end, past any margin. Scrolling the rows below by their own count
  // clears all of them, and also tells the selection and the view.
  FillCells(cursorRow_, cursorCol_, colCount_ - 1);
  const int below = LastRow() - cursorRow_;
  if (below > 0) ScrollRows(below, cursorRow_ + 1, LastRow());
}

void TZlTerminalBuffer::EraseFromBOW() {
  wrapPending_ = false;
  FillCells(cursorRow_, 0, cursorCol_);
  const int above = cursorRow_ - FirstScreenRow();
  // Likewise clears the whole row start and every screen row above the cursor.
  if (above > 0) ScrollRows(above, FirstScreenRow(), cursorRow_ - 1);
}

void TZlTerminalBuffer::EraseScreen() {
  wrapPending_ = false;
  // Scrolls every row up by the screen height: the screen's text moves into the scroll-back, and
  // the rows that come in hold the defaults.
  ScrollRows(rowCount_, 0, LastRow());
}

void TZlTerminalBuffer::EraseAll() {
  wrapPending_ = false;
  // Unlike EraseScreen, the scroll-back is cleared too and nothing is kept in the history.
  selection_.Forget();
  for (auto& plane : planes_) plane.FillRows(0, LastRow());
  InvalidateAll();
  SetCursorPosition(1, 1);
}

void TZlTerminalBuffer::Reset() {
  // The defaults are restored before the plane fills are applied, so the cleared cells take the
  // default colours and not the last ones set.
  attr_ = defAttr_;
  foreColor_ = defForeColor_;
  backColor_ = defBackColor_;
  charSet_ = defCharSet_;
  ApplyPlaneFills();
  selection_.Forget();
  for (auto& plane : planes_) plane.FillRows(0, LastRow());
  ResetTabStops();
  AbsAddressing = AutoWrap = AutoWrapDelay = true;
  InsertMode = NewLineMode = false;
  // This also homes the cursor, but the position below is what counts.
  SetUseScrollRegion(false);
  wrapPending_ = false;
  SetCursorPosition(1, 1);
  // Every cell was cleared, so every cell is repainted.
  InvalidateAll();
}

// ---- Attributes and colours

void TZlTerminalBuffer::ApplyPlaneFills() {
  // Only the character plane uses its own default character; the other planes take the current
  // attributes and colours.
  planes_[kChars].SetDefaultValue(defChar_);
  planes_[kCharSets].SetDefaultValue(charSet_);
  planes_[kAttrs].SetDefaultValue(attr_);
  planes_[kFore].SetDefaultValue(foreColor_);
  planes_[kBack].SetDefaultValue(backColor_);
}

void TZlTerminalBuffer::SetCharAttrs(std::uint8_t attrs) {
  attr_ = attrs;
  // The plane default follows the current value, so the next erase uses it.
  planes_[kAttrs].SetDefaultValue(attrs);
}

void TZlTerminalBuffer::SetForeColor(TZlColor color) {
  foreColor_ = color;
  planes_[kFore].SetDefaultValue(color);
}

void TZlTerminalBuffer::SetBackColor(TZlColor color) {
  backColor_ = color;
  planes_[kBack].SetDefaultValue(color);
}

void TZlTerminalBuffer::SetCharSet(std::uint8_t charSet) {
  charSet_ = charSet;
  planes_[kCharSets].SetDefaultValue(charSet);
}

void TZlTerminalBuffer::SetDefChar(std::uint8_t ch) {
  defChar_ = ch;
  planes_[kChars].SetDefaultValue(ch);
}

void TZlTerminalBuffer::SetDefForeColor(TZlColor color) {
  if (color == defForeColor_) return;
  // Every cell still holding the old default, scroll-back included, takes the new colour. So do
  // cells set to that same colour on purpose.
  planes_[kFore].Replace(defForeColor_, color);
  defForeColor_ = color;
  InvalidateAll();
}

void TZlTerminalBuffer::SetDefBackColor(TZlColor color) {
  if (color == defBackColor_) return;
  planes_[kBack].Replace(defBackColor_, color);
  defBackColor_ = color;
  InvalidateAll();
}

// ---- Sizes

void TZlTerminalBuffer::SetColCount(int n) {
  // Throws ETerminalError for fewer than 2 columns.
  CheckCount(n, "TZlTerminalBuffer.tbSetColCount: new count too small");
  if (n == colCount_) return;
  selection_.Drop();
  // Existing stops are kept, and new columns get none.
  horzTabs_.resize(static_cast<std::size_t>(n), false);
  for (auto& plane : planes_) plane.Resize(svRowCount_, n);
  colCount_ = n;
  wrapPending_ = false;
  InvalidateScreen();
  // Both branches leave the cursor at the top-left screen cell: turning the region off homes it
  // too.
  if (scrollRegionOn_) {
    SetUseScrollRegion(false);
  } else {
    regionWidth_ = n;
    MoveCursorTo(FirstScreenRow(), 0);
  }
}

void TZlTerminalBuffer::SetRowCount(int n) {
  CheckCount(n, "TZlTerminalBuffer.tbSetRowCount: new count too small");
  // A screen taller than the planes is ignored. The planes are not resized; only the number of
  // bottom rows that form the screen changes.
  if (n == rowCount_ || n > svRowCount_) return;
  selection_.Drop();
  SetUseScrollRegion(false);
  vertTabs_.resize(static_cast<std::size_t>(n), false);
  rowCount_ = n;
  regionTop_ = FirstScreenRow();
  regionRows_ = n;
  // The cursor moves only when the taller screen leaves it above the new top.
  if (cursorRow_ < regionTop_) MoveCursorTo(regionTop_, cursorCol_);
  InvalidateScreen();
}

void TZlTerminalBuffer::SetSVRowCount(int n) {
  CheckCount(n, "TZlTerminalBuffer.tbSetSVRowCount: new count too small");
  if (n == svRowCount_) return;
  selection_.Drop();
  // The cursor's screen row is saved so that it can be restored after the rows shift.
  const int screenRow = cursorRow_ - FirstScreenRow();
  // Resize keeps the bottom rows, so every internal row moves by the change in count. Going from
  // 200 to 300 rows moves a stored top of 180 to 280.
  const int shift = n - svRowCount_;
  // A scroll-back smaller than the screen shrinks the screen to fit.
  if (n < rowCount_) {
    rowCount_ = n;
    vertTabs_.resize(static_cast<std::size_t>(n), false);
  }
  for (auto& plane : planes_) plane.Resize(n, colCount_);
  svRowCount_ = n;
  // The stored region moves with the rows; the active region becomes the screen again.
  scrollTop_ += shift;
  scrollBottom_ += shift;
  scrollRegionOn_ = false;
  leftMargin_ = 0;
  regionWidth_ = colCount_;
  regionTop_ = FirstScreenRow();
  regionRows_ = rowCount_;
  // The cursor keeps its screen row, cut to the last row of a smaller screen.
  cursorRow_ = FirstScreenRow() + std::min(screenRow, rowCount_ - 1);
  InvalidateScreen();
  ReportCursor();
}

void TZlTerminalBuffer::SetScrollRegion(int top, int bottom) {
  // Rows are 1-based view rows, given in either order, so (20, 5) sets rows 5 to 20. A one-row
  // region is ignored.
  if (top > bottom) std::swap(top, bottom);
  if (top == bottom) return;
  top = std::clamp(top, 1, rowCount_);
  bottom = std::clamp(bottom, 1, rowCount_);
  scrollTop_ = FromViewRow(top);
  scrollBottom_ = FromViewRow(bottom);
  // Turning the region off first makes the call below apply the new bounds, instead of returning
  // because it is already on.
  if (scrollRegionOn_) SetUseScrollRegion(false);
  // A region that covers the whole screen leaves the region off.
  if (!(top == 1 && bottom == rowCount_)) SetUseScrollRegion(true);
}

void TZlTerminalBuffer::SetUseScrollRegion(bool on) {
  if (on == scrollRegionOn_) return;
  scrollRegionOn_ = on;
  // Both turning on and turning off drop the left margin and widen the region to every column.
  leftMargin_ = 0;
  regionWidth_ = colCount_;
  if (on) {
    // The stored rows may predate a change of size; keep them on the screen.
    const int top = std::clamp(scrollTop_, FirstScreenRow(), LastRow());
    const int bottom = std::clamp(scrollBottom_, top, LastRow());
    regionTop_ = top;
    regionRows_ = bottom - top + 1;
  } else {
    regionTop_ = FirstScreenRow();
    regionRows_ = rowCount_;
  }
  wrapPending_ = false;
  // The cursor goes to the top-left cell of the new region.
  MoveCursorTo(regionTop_, leftMargin_);
}

// ---- Reading for painting

const std::uint8_t* TZlTerminalBuffer::GetLineCharPtr(int row) const {
  // View rows that map outside the planes give nullptr, which PaintRow takes as nothing to draw.
  const int internal = FromViewRow(row);
  return internal < 0 || internal > LastRow() ? nullptr
                                              : planes_[kChars].Row<std::uint8_t>(internal);
}

const std::uint8_t* TZlTerminalBuffer::GetLineAttrPtr(int row) const {
  const int internal = FromViewRow(row);
  return internal < 0 || internal > LastRow() ? nullptr
                                              : planes_[kAttrs].Row<std::uint8_t>(internal);
}

const TZlColor* TZlTerminalBuffer::GetLineForeColorPtr(int row) const {
  const int internal = FromViewRow(row);
  return internal < 0 || internal > LastRow() ? nullptr : planes_[kFore].Row<TZlColor>(internal);
}

const TZlColor* TZlTerminalBuffer::GetLineBackColorPtr(int row) const {
  const int internal = FromViewRow(row);
  return internal < 0 || internal > LastRow() ? nullptr : planes_[kBack].Row<TZlColor>(internal);
}

}  // namespace terminal
