#pragma once
// What the terminal core tells the window that shows it, and how the emulator paints into it.
// The terminal control implements these; the core never draws a pixel itself.
//
// Coordinates are cells: columns 1-based, rows counted from the top screen row as 1, so the
// scroll-back rows are 0 and below. Colours are 0x00BBGGRR (red in the low byte).
#include <cstdint>
#include <string_view>

namespace terminal {

using TZlColor = std::uint32_t;

// Cell attribute bits.
inline constexpr std::uint8_t kAttrBold = 1;
inline constexpr std::uint8_t kAttrUnderline = 2;
inline constexpr std::uint8_t kAttrStrikethrough = 4;
inline constexpr std::uint8_t kAttrBlink = 8;
inline constexpr std::uint8_t kAttrReverse = 16;
inline constexpr std::uint8_t kAttrInvisible = 32;
inline constexpr std::uint8_t kAttrSelected = 64;

struct TZlCellRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  friend bool operator==(const TZlCellRect&, const TZlCellRect&) = default;
};

// Registered with a buffer (RegisterTerminalHandle). Called on the window thread.
class TerminalView {
 public:
  virtual ~TerminalView() = default;
  // Cells changed: the buffer now holds an invalid rectangle (GetInvalidRect). Called when the
  // first change after the last GetInvalidRect arrives; later changes merge into that rectangle
  // until it is taken, so a burst of output costs one call. It comes from inside a buffer
  // operation: schedule the repaint, never paint or touch the buffer from here.
  virtual void DisplayChanged() = 0;
  // Rows top..bottom moved up by count (down when negative) in the buffer; they are invalid as
  // well, so a view may ignore this or use it to move pixels instead of repainting them.
  virtual void RowsScrolled(int /*count*/, int /*topRow*/, int /*bottomRow*/) {}
};

// One run of neighbouring cells of a row with the same colours and attributes, ready to draw:
// the text at cell (Column, Row) of the view (0-based from the view's first shown cell), each
// character advanced by exactly one cell width, opaque. Text holds screen bytes, shown as the
// glyphs of code page 437 (glyph_map.h).
struct TZlTextRun {
  int Column = 0;
  int Row = 0;
  std::string_view Text;
  TZlColor TextColor = 0;
  TZlColor BackColor = 0;
  bool Underline = false;      // a line in the text colour 2 pixels above the cell's bottom
  bool Strikethrough = false;  // a line in the text colour across the cell's middle
};

class TerminalCanvas {
 public:
  virtual ~TerminalCanvas() = default;
  virtual void DrawTextRun(const TZlTextRun& run) = 0;
};

// The part of the view that painting needs, as the terminal control lays it out.
struct TZlPaintView {
  int CellWidth = 1;   // pixels
  int CellHeight = 1;  // pixels
  int OriginCol = 1;   // first shown column
  int OriginRow = 1;   // first shown row (0 and below: scroll-back)
  int VisibleCols = 80;  // shown columns, a partly shown one included
  int VisibleRows = 24;
  bool FreezeScrollBack = true;
  int VertScrollPos = 0;  // the vertical scroll bar's position
};

struct TZlPixelRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;  // exclusive
  int Bottom = 0;
};

}  // namespace terminal
