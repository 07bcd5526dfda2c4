#pragma once
// TZlTTYEmulator: a plain teletype. BEL, BS, TAB, LF and CR act; every other byte below 32 is
// ignored; every byte from 32 up (127 and 128-255 included) is written to the screen. There is no
// escape-sequence interpreter: other commands reach the buffer only through OnProcessChar.
// Typed Backspace goes out as DEL (127). Paints through a TerminalCanvas.
#include <string>

#include "terminal_emulator.h"

namespace terminal {

class TZlTTYEmulator : public TZlTerminalEmulator {
 public:
  TZlTTYEmulator();

  static TZlEmuCommand CharToCommand(std::uint8_t ch);

  bool NeedsUpdate() override;
  void ClearScreen() override;
  void ClearAll() override;
  void KeyPress(std::uint8_t& key) override;
  // Repaints what changed since the last paint (everything after a colour change).
  void LazyPaint(TerminalCanvas& canvas) override;
  // Repaints the cells under a clip box given in pixels of the view.
  void Paint(TerminalCanvas& canvas, const TZlPixelRect& clip) override;
  void ProcessBlock(const std::uint8_t* data, std::size_t count, TZlCharSource source) override;

 private:
  void HandleChar(std::uint8_t ch);
  void HandleCharThroughHandler(std::uint8_t ch, TZlCharSource source);
  void SyncColors();
  TZlCellRect ShiftedForScrollBack(TZlCellRect cells, const TZlPaintView& view) const;

  bool repaintAll_ = false;
  std::string replaceWith_;
};

}  // namespace terminal
