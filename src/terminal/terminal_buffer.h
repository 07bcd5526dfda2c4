#pragma once
// TZlTerminalBuffer: what a terminal shows. A screen of rows x columns at the bottom of a larger
// array whose upper rows are the scroll-back, with a cursor, tab stops, a scroll region, the
// current attributes and colours, and the terminal's modes. Five planes hold the cells:
// characters, char sets, attributes, fore colours, back colours.
//
// External rows and columns are 1-based: with AbsAddressing row 1 is the top screen row, without
// it rows count from the active region's top. Painting addresses rows as in TZlCellRect (1 = top
// screen row, 0 and below the scroll-back). Every change queues an invalid rectangle and tells
// the registered view. Belongs to the window thread; takes no lock.
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "terminal_array.h"
#include "terminal_selection.h"
#include "terminal_view.h"

namespace terminal {

class TZlTerminalBuffer {
 public:
  // 80 columns, 24 rows, 200 rows in all (screen included); narrow characters.
  TZlTerminalBuffer();
  TZlTerminalBuffer(const TZlTerminalBuffer&) = delete;
  TZlTerminalBuffer& operator=(const TZlTerminalBuffer&) = delete;

  // Modes; plain stores with no other effect.
  bool AbsAddressing = true;
  bool AutoWrap = true;
  bool AutoWrapDelay = true;
  bool InsertMode = false;
  bool NewLineMode = false;

  // Called after every cursor move with the external row and column.
  std::function<void(TZlTerminalBuffer&, int row, int col)> OnCursorMoved;

  // Cursor and tabs. Each clears a pending wrap, except the tab-stop setters.
  void SetCursorPosition(int row, int col);
  void SetCursorRow(int row);  // clamped to the screen
  void SetCursorCol(int col);  // clamped to the columns
  int GetCursorRow() const;
  int GetCursorCol() const;
  int GetDisplayOriginRow() const;
  int GetDisplayOriginCol() const;
  void MoveCursorUp(bool scroll);
  void MoveCursorDown(bool scroll);
  void MoveCursorLeft(bool wrap, bool scroll);
  void MoveCursorRight(bool wrap, bool scroll);
  void Backspace();
  void CarriageReturn();
  void LineFeed();
  void HorzTab();
  void BackHorzTab();
  void VertTab();
  void BackVertTab();
  void SetHorzTabStop();
  void ClearHorzTabStop();
  void SetVertTabStop();
  void ClearVertTabStop();
  void ClearAllHorzTabStops();
  void ClearAllVertTabStops();

  // Writing and editing; n counts cells or lines, and nothing happens for n below 1.
  void WriteChar(std::uint8_t ch);
  void WriteString(std::string_view text);
  void InsertChars(int n);
  void DeleteChars(int n);
  void InsertLines(int n);
  void DeleteLines(int n);
  void EraseChars(int n);
  void EraseToEOL();
  void EraseFromBOL();
  void EraseLine();
  void EraseToEOW();
  void EraseFromBOW();
  void EraseScreen();  // the screen goes into the scroll-back
  void EraseAll();     // scroll-back included; cursor to row 1, column 1
  void Reset();

  // Current attributes and colours; setting one also makes it the fill of its plane, so erased
  // and scrolled-in cells take it.
  std::uint8_t GetCharAttrs() const { return attr_; }
  void SetCharAttrs(std::uint8_t attrs);
  TZlColor GetForeColor() const { return foreColor_; }
  void SetForeColor(TZlColor color);
  TZlColor GetBackColor() const { return backColor_; }
  void SetBackColor(TZlColor color);
  std::uint8_t GetCharSet() const { return charSet_; }
  void SetCharSet(std::uint8_t charSet);
  std::uint8_t GetDefChar() const { return defChar_; }
  void SetDefChar(std::uint8_t ch);
  TZlColor GetDefForeColor() const { return defForeColor_; }
  TZlColor GetDefBackColor() const { return defBackColor_; }
  // Every cell (scroll-back included) holding the old default colour takes the new one; the
  // current colour is unchanged.
  void SetDefForeColor(TZlColor color);
  void SetDefBackColor(TZlColor color);

  // Sizes. Each throws ETerminalError with its fixed message for a count below 2 and leaves the
  // buffer unchanged; the same count does nothing.
  int GetColCount() const { return colCount_; }
  int GetRowCount() const { return rowCount_; }
  int GetSVRowCount() const { return svRowCount_; }
  void SetColCount(int n);
  void SetRowCount(int n);  // ignored above the scroll-back row count
  void SetSVRowCount(int n);
  void SetScrollRegion(int top, int bottom);
  void SetUseScrollRegion(bool on);
  bool GetUseScrollRegion() const { return scrollRegionOn_; }
  bool GetWrapPending() const { return wrapPending_; }

  // Reading for painting: a row's cells, row as in TZlCellRect; GetColCount() cells each.
  const std::uint8_t* GetLineCharPtr(int row) const;
  const std::uint8_t* GetLineAttrPtr(int row) const;
  const TZlColor* GetLineForeColorPtr(int row) const;
  const TZlColor* GetLineBackColorPtr(int row) const;
  bool HasDisplayChanged() const { return invalid_; }
  // Takes the merged invalid rectangle; false when nothing changed since the last take.
  bool GetInvalidRect(TZlCellRect& rect);
  bool HasCursorMoved();  // returns the flag and clears it
  void RegisterTerminalHandle(TerminalView* view) { view_ = view; }
  void DeregisterTerminalHandle() { view_ = nullptr; }

  // The mouse selection, kept in step with the rows as they scroll.
  TZlTerminalSelection& Selection() { return selection_; }
  const TZlTerminalSelection& Selection() const { return selection_; }

  // Queues rows top..bottom (TZlCellRect rows) as invalid across all columns.
  void InvalidateRows(int top, int bottom);

 private:
  friend class TZlTerminalSelection;
  enum Plane { kChars, kCharSets, kAttrs, kFore, kBack, kPlaneCount };

  int FirstScreenRow() const { return svRowCount_ - rowCount_; }
  int LastRow() const { return svRowCount_ - 1; }
  int RegionBottom() const { return regionTop_ + regionRows_ - 1; }
  int LastCol() const { return leftMargin_ + regionWidth_ - 1; }
  int ToViewRow(int internalRow) const { return internalRow - FirstScreenRow() + 1; }
  int FromViewRow(int row) const { return FirstScreenRow() + row - 1; }

  void Invalidate(int left, int top, int right, int bottom);  // 0-based columns, internal rows
  void InvalidateScreen();
  void InvalidateAll();
  void ReportCursor();
  void MoveCursorTo(int row, int col);
  bool NextRowOrScroll(bool scroll);
  bool PreviousRowOrScroll(bool scroll);
  void ScrollRows(int count, int firstRow, int lastRow);
  void ScrollUpForNewLine();
  void FillCells(int row, int firstCol, int lastCol);
  void ResetTabStops();
  void ApplyPlaneFills();
  std::uint8_t* AttrRow(int internalRow) { return planes_[kAttrs].Row<std::uint8_t>(internalRow); }

  std::array<TadTerminalArray, kPlaneCount> planes_;
  int colCount_ = 80;
  int rowCount_ = 24;
  int svRowCount_ = 200;
  int cursorRow_ = 0;  // internal row
  int cursorCol_ = 0;
  bool cursorMoved_ = false;
  bool wrapPending_ = false;
  int leftMargin_ = 0;
  int regionTop_ = 0;
  int regionWidth_ = 80;
  int regionRows_ = 24;
  int scrollTop_ = 0;  // internal rows of the stored scroll region
  int scrollBottom_ = 0;
  bool scrollRegionOn_ = false;
  std::vector<bool> horzTabs_;
  std::vector<bool> vertTabs_;  // index 0: the top screen row

  std::uint8_t attr_ = 0;
  std::uint8_t charSet_ = 0;
  TZlColor foreColor_ = 0xC0C0C0;
  TZlColor backColor_ = 0;
  std::uint8_t defChar_ = ' ';
  std::uint8_t defAttr_ = 0;
  std::uint8_t defCharSet_ = 0;
  TZlColor defForeColor_ = 0xC0C0C0;
  TZlColor defBackColor_ = 0;

  bool invalid_ = false;
  TZlCellRect invalidRect_;
  TerminalView* view_ = nullptr;
  TZlTerminalSelection selection_;
};

}  // namespace terminal
