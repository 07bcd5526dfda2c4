#pragma once
// TZlTerminalViewport: which part of the buffer the terminal control shows, in cells. It keeps
// the view origin (first shown column and row, rows counted as in TZlCellRect, so scroll-back
// rows are 0 and below), lays the view out over the client area, decides which scroll bars are
// wanted, gives their ranges, and moves the origin for scroll requests and cursor moves, always
// clamped into the buffer. The control turns these numbers into pixels and Qt scroll bars.
namespace terminal {

// A scroll bar as Qt sees it: the maximum excludes the page.
struct TZlScrollBarSetting {
  int Minimum = 0;
  int Maximum = 0;
  int Page = 1;
  int Value = 0;
  friend bool operator==(const TZlScrollBarSetting&, const TZlScrollBarSetting&) = default;
};

enum class TZlScrollCode { LineBack, LineForward, PageBack, PageForward, Thumb };

class TZlTerminalViewport {
 public:
  // What the buffer and the control's properties say; set before Layout.
  struct Sizes {
    int Columns = 80;
    int Rows = 24;
    int ScrollbackRows = 200;
  };

  void SetSizes(const Sizes& sizes) { sizes_ = sizes; }
  const Sizes& GetSizes() const { return sizes_; }
  void SetCellSize(int width, int height);
  void SetClientSize(int width, int height);
  void SetScrollback(bool on) { scrollback_ = on; }
  bool Scrollback() const { return scrollback_; }
  void SetHideScrollbars(bool on) { hideScrollbars_ = on; }
  void SetAutoScrollback(bool on) { autoScrollback_ = on; }

  // Recomputes the visible counts and the wanted bars, and clamps the origin into the range the
  // bars allow (a client wider or taller than the buffer shows it from its first cell). True
  // when the wanted bars changed.
  bool Layout();
  // Back to the first column and row, as after a change of the buffer's columns or rows.
  void ResetOrigin();

  int OriginCol() const { return originCol_; }
  int OriginRow() const { return originRow_; }
  // Shown cells, a partly shown one counted; only whole ones.
  int VisibleCols() const { return visibleCols_; }
  int VisibleRows() const { return visibleRows_; }
  int WholeCols() const { return wholeCols_; }
  int WholeRows() const { return wholeRows_; }
  int CellWidth() const { return cellWidth_; }
  int CellHeight() const { return cellHeight_; }
  // The text area in pixels from the client's top left: the shown cells, cut at the client.
  int TextWidth() const;
  int TextHeight() const;

  bool HorzBarWanted() const { return horzWanted_; }
  bool VertBarWanted() const { return vertWanted_; }
  TZlScrollBarSetting HorzBar() const;
  TZlScrollBarSetting VertBar() const;

  // A scroll request; value is the bar's new position for Thumb. With AutoScrollback a line
  // back at the first screen row switches Scrollback on, and any vertical move from below the
  // first row switches it off. True when the origin moved.
  bool ScrollHorz(TZlScrollCode code, int value = 0);
  bool ScrollVert(TZlScrollCode code, int value = 0);
  // Keeps the cursor (row as in TZlCellRect, 1-based column) inside the whole cells of the view.
  // True when the origin moved.
  bool FollowCursor(int row, int col);
  // With HideScrollbars, the bars are wanted only while the cursor is outside the whole cells.
  // True when the wanted bars changed.
  bool BarsForCursor(int row, int col);

  // The cell under a client pixel, unclamped (pixels left of or above the client give cells
  // before the origin).
  int ColumnAt(int x) const;
  int RowAt(int y) const;
  // The client pixel of a cell's top left.
  int XOf(int col) const { return (col - originCol_) * cellWidth_; }
  int YOf(int row) const { return (row - originRow_) * cellHeight_; }

 private:
  int FirstRow() const;  // the first row the vertical range reaches
  int LastOriginRow() const;
  int LastOriginCol() const;
  bool SetOrigin(int col, int row);

  Sizes sizes_;
  int cellWidth_ = 8;
  int cellHeight_ = 16;
  int clientWidth_ = 0;
  int clientHeight_ = 0;
  bool scrollback_ = false;
  bool hideScrollbars_ = false;
  bool autoScrollback_ = true;
  int originCol_ = 1;
  int originRow_ = 1;
  int visibleCols_ = 0;
  int visibleRows_ = 0;
  int wholeCols_ = 0;
  int wholeRows_ = 0;
  bool horzWanted_ = false;
  bool vertWanted_ = false;
};

}  // namespace terminal
