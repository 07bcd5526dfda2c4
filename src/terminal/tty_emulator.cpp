/*
 * Emulates a plain teletype. Incoming bytes pass through ProcessBlock, either straight to
 * HandleChar or first through OnProcessChar, which may replace the character and add commands.
 * HandleChar turns bytes below 32 into emulator commands and writes the rest into the buffer.
 * Painting first copies the terminal's colours into the buffer. It then paints only the buffer's
 * invalid rectangle, or everything after a colour change. The buffer's cursor moves are forwarded
 * to the attached terminal.
 */
#include "tty_emulator.h"

#include "run_painter.h"

namespace terminal {

using enum TZlEmuCommand;

TZlTTYEmulator::TZlTTYEmulator() : TZlTerminalEmulator(std::make_unique<TZlTerminalBuffer>()) {
  // Terminal() is checked at each move, since the emulator may have no terminal then.
  Buffer().OnCursorMoved = [this](TZlTerminalBuffer& buffer, int row, int col) {
    if (Terminal() != nullptr) Terminal()->CursorMoved(buffer, row, col);
  };
}

TZlEmuCommand TZlTTYEmulator::CharToCommand(std::uint8_t ch) {
  switch (ch) {
    case 7:
      return ecBell;
    case 8:
      return ecBackspace;
    case 9:
      return ecTabHorz;
    case 10:
      return ecLF;
    case 13:
      return ecCR;
    default:
      return ecNone;
  }
}

bool TZlTTYEmulator::NeedsUpdate() { return repaintAll_ || TZlTerminalEmulator::NeedsUpdate(); }

void TZlTTYEmulator::ClearScreen() { Buffer().EraseScreen(); }
void TZlTTYEmulator::ClearAll() { Buffer().EraseAll(); }

void TZlTTYEmulator::KeyPress(std::uint8_t& key) {
  // Backspace (8) goes out as 127, and through the reference the caller sees the byte that was
  // sent.
  if (key == 8) key = 127;
  SendChar(key, true, TZlCharSource::csKeyboard);
}

void TZlTTYEmulator::HandleChar(std::uint8_t ch) {
  if (ch < 32) {
    ExecuteCommand(CharToCommand(ch));
  } else {
    Buffer().WriteChar(ch);
  }
}

void TZlTTYEmulator::HandleCharThroughHandler(std::uint8_t ch, TZlCharSource source) {
  // The replacement and the command list are reused, so they are reset before each character.
  replaceWith_.assign(1, static_cast<char>(ch));
  if (Commands().Count() > 0) Commands().Clear();
  OnProcessChar(*this, ch, replaceWith_, Commands(), source);
  // Most characters come back as they went in, with no commands: the short way for those.
  if (Commands().Count() > 0) ExecuteCommands(Commands());
  if (replaceWith_.size() == 1) return HandleChar(static_cast<std::uint8_t>(replaceWith_[0]));
  // An empty replacement drops the character; a longer one is handled byte by byte.
  for (char replacement : replaceWith_) HandleChar(static_cast<std::uint8_t>(replacement));
}

void TZlTTYEmulator::ProcessBlock(const std::uint8_t* data, std::size_t count,
                                  TZlCharSource source) {
  if (OnProcessChar) {
    for (std::size_t i = 0; i < count; ++i) HandleCharThroughHandler(data[i], source);
    return;
  }
  for (std::size_t i = 0; i < count; ++i) HandleChar(data[i]);
}

// The terminal's colours are the screen's defaults: a change repaints everything in them.
void TZlTTYEmulator::SyncColors() {
  TerminalHost* terminal = Terminal();
  TZlTerminalBuffer& buffer = Buffer();
  // Nothing changes while the terminal's colours equal the buffer's current ones, so no repaint is
  // forced.
  if (terminal->Color() == buffer.GetBackColor() && terminal->FontColor() == buffer.GetForeColor()) {
    return;
  }
  buffer.SetDefBackColor(terminal->Color());
  buffer.SetDefForeColor(terminal->FontColor());
  buffer.SetBackColor(terminal->Color());
  buffer.SetForeColor(terminal->FontColor());
  repaintAll_ = true;
}

TZlCellRect TZlTTYEmulator::ShiftedForScrollBack(TZlCellRect cells,
                                                 const TZlPaintView& view) const {
  if (!view.FreezeScrollBack) {
    cells.Top += view.VertScrollPos;
    cells.Bottom += view.VertScrollPos + 1;
  }
  return cells;
}

void TZlTTYEmulator::LazyPaint(TerminalCanvas& canvas) {
  if (Terminal() == nullptr) return;
  SyncColors();
  TZlTerminalBuffer& buffer = Buffer();
  const TZlPaintView view = Terminal()->PaintView();
  TZlCellRect cells;
  if (repaintAll_) {
    repaintAll_ = false;
    // The scroll-back rows in view are repainted too, since their colours changed as well.
    const int firstRow = buffer.GetRowCount() - buffer.GetSVRowCount() + 1;
    PaintRows(buffer, view, {1, firstRow, buffer.GetColCount(), buffer.GetRowCount()}, canvas);
    // Taking the invalid rectangles empties them, since the full paint covered them, so the next
    // change calls DisplayChanged again.
    while (buffer.GetInvalidRect(cells)) {
    }
    return;
  }
  if (buffer.GetInvalidRect(cells)) PaintRows(buffer, view, ShiftedForScrollBack(cells, view), canvas);
}

void TZlTTYEmulator::Paint(TerminalCanvas& canvas, const TZlPixelRect& clip) {
  if (Terminal() == nullptr) return;
  SyncColors();
  const TZlPaintView view = Terminal()->PaintView();
  // Guards the divisions below.
  if (view.CellWidth <= 0 || view.CellHeight <= 0) return;
  // With a clip 80 pixels wide, 8-pixel cells and origin column 1, the columns are 1 to 10; Right
  // - 1 keeps an edge on a cell boundary from adding a column.
  const TZlCellRect cells{clip.Left / view.CellWidth + view.OriginCol,
                          clip.Top / view.CellHeight + view.OriginRow,
                          (clip.Right - 1) / view.CellWidth + view.OriginCol,
                          (clip.Bottom - 1) / view.CellHeight + view.OriginRow};
  PaintRows(Buffer(), view, ShiftedForScrollBack(cells, view), canvas);
}

}  // namespace terminal
