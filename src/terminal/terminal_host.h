#pragma once
// TerminalHost: what an emulator needs from the terminal control it serves (its port, its echo
// setting, its colours and caret). The terminal control implements it; tests use a fake.
#include <string_view>

#include "terminal_view.h"

namespace terminal {

class TZlTerminalBuffer;
class TZlTerminalEmulator;

enum class TZlCursorType { ctNone, ctUnderline, ctBlock };

class TerminalHost {
 public:
  virtual ~TerminalHost() = default;

  virtual bool HalfDuplex() const = 0;
  virtual bool HasComPort() const = 0;
  virtual bool ComPortOpen() const = 0;
  // Whether this terminal was the first to attach to its port: only that one answers status
  // requests on it.
  virtual bool IsFirstTerminalOfComPort() const = 0;
  virtual void SendToComPort(std::string_view bytes) = 0;

  virtual TZlColor Color() const = 0;  // background
  virtual void SetColor(TZlColor color) = 0;
  virtual TZlColor FontColor() const = 0;
  virtual void SetFontColor(TZlColor color) = 0;
  virtual void SetCursorType(TZlCursorType type) = 0;
  virtual void Beep() = 0;  // the system's information sound
  virtual TZlPaintView PaintView() const = 0;

  // The terminal's cursor handler: the buffer's cursor moved to (row, col), 1-based.
  virtual void CursorMoved(TZlTerminalBuffer& buffer, int row, int col) = 0;
  // The pairing of terminals and emulators changed this terminal's emulator without the terminal
  // asking: another terminal took its emulator (none), or an emulator was given this terminal.
  // The terminal shows that emulator's buffer from now on; it does not call back into the pairing
  // from here.
  virtual void EmulatorChanged(TZlTerminalEmulator* emulator) = 0;
};

}  // namespace terminal
