#pragma once
// TZlTerminalEmulator: stands between a serial line and a terminal buffer. It owns the buffer and
// a command list, executes every TZlEmuCommand on the buffer, sends characters and status replies
// to the port of the terminal it serves, and does nothing of its own for bytes, keys or painting:
// a concrete emulator (TZlTTYEmulator) supplies those. Runs on the window thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "emu_command.h"
#include "terminal_buffer.h"
#include "terminal_host.h"
#include "terminal_view.h"

namespace terminal {

// Modifier keys held with a key: bits as the key events of the terminal control give them.
using TZlShiftState = unsigned;

class TZlTerminalEmulator {
 public:
  // The character handler: may change the text that stands for the byte (preset to the byte) and
  // add commands, which run before that text is handled.
  using TZlOnProcessChar = std::function<void(TZlTerminalEmulator& sender, std::uint8_t character,
                                              std::string& replaceWith,
                                              TZlEmuCommandList& commands, TZlCharSource source)>;

  virtual ~TZlTerminalEmulator();
  TZlTerminalEmulator(const TZlTerminalEmulator&) = delete;
  TZlTerminalEmulator& operator=(const TZlTerminalEmulator&) = delete;

  std::string Answerback = "ZOLTterm";
  TZlOnProcessChar OnProcessChar;

  TZlTerminalBuffer& Buffer() { return *buffer_; }
  const TZlTerminalBuffer& Buffer() const { return *buffer_; }

  // An internal emulator (the one a terminal control makes for itself) takes no part in the
  // pairing of terminals and emulators.
  bool Internal() const { return internal_; }
  void SetInternal(bool internal) { internal_ = internal; }
  TerminalHost* Terminal() const { return terminal_; }
  // Serves the terminal from now on. A non-internal emulator also pairs with it, taking it away
  // from any other emulator; the terminal is told (EmulatorChanged), since it did not ask.
  virtual void SetTerminal(TerminalHost* terminal);

  // The process-wide pairing of terminals and emulators, at most one emulator per terminal.
  //
  // Pair: the terminal asks for the emulator (none: its own) and is given what to show, without
  // a call back. A non-internal emulator is paired with it; the terminal it served before loses
  // its pair and is the one told (EmulatorChanged(nullptr)). An internal emulator, or none, only
  // takes the terminal out of its pair.
  static TZlTerminalEmulator* Pair(TerminalHost* terminal, TZlTerminalEmulator* emulator);
  // Takes the terminal out of its pair; its emulator serves no terminal from now on. The
  // terminal is told only with notify (a terminal that leaves by itself needs no word).
  static void Unpair(TerminalHost* terminal, bool notify);

  // True when something is to be repainted: an invalid rectangle, or a cursor move (read and
  // cleared).
  virtual bool NeedsUpdate();
  virtual void ClearScreen() {}
  virtual void ClearAll() {}
  // Shows the character first when echoing and the terminal is half duplex; sends it when the
  // terminal's port is open. Nothing without a terminal.
  virtual void SendChar(std::uint8_t ch, bool echo, TZlCharSource source);
  virtual void BlinkPaint(TerminalCanvas& /*canvas*/, bool /*phase*/) {}
  virtual bool HasBlinkingText() const { return false; }
  // Leaves the key alone; an emulator consumes a key by setting it to 0.
  virtual void KeyDown(std::uint16_t& /*key*/, TZlShiftState /*shift*/) {}
  virtual void KeyPress(std::uint8_t& /*key*/) {}
  virtual void LazyPaint(TerminalCanvas& /*canvas*/) {}
  virtual void Paint(TerminalCanvas& /*canvas*/, const TZlPixelRect& /*clip*/) {}
  virtual void ProcessBlock(const std::uint8_t* /*data*/, std::size_t /*count*/,
                            TZlCharSource /*source*/) {}

  // Executes one command; params may be null (every parameter takes its default).
  void ExecuteCommand(TZlEmuCommand command, const TZlEmuCommandParams* params = nullptr);
  // Executes the items in insertion order.
  void ExecuteCommands(const TZlEmuCommandList& commands);

 protected:
  explicit TZlTerminalEmulator(std::unique_ptr<TZlTerminalBuffer> buffer);
  TZlEmuCommandList& Commands() { return commands_; }

 private:
  struct SavedCursor {
    std::uint8_t attr;
    TZlColor backColor;
    std::uint8_t charSet;
    int col;
    TZlColor foreColor;
    int row;
  };

  // Pairs this non-internal emulator with the terminal (none: with no terminal). The terminal it
  // served before loses its pair and is told; the terminal's former emulator loses its terminal.
  void TakeTerminal(TerminalHost* terminal);
  // Removes the terminal's pair, if any; nobody is told. Its emulator, if any.
  static TZlTerminalEmulator* Unlist(TerminalHost* terminal);

  bool ExecuteTableCommand(TZlEmuCommand command, const TZlEmuCommandParams* params);
  void ExecuteColorCommand(TZlEmuCommand command, const TZlEmuCommandParams* params);
  void SaveCursor();
  void RestoreCursor();
  void FillWithAlignmentPattern();
  void ReportDeviceStatus(long type);
  void ReportDeviceAttributes(long type);
  // Status replies go out only on the port whose first terminal is this emulator's.
  void SendReport(std::string_view reply);

  std::unique_ptr<TZlTerminalBuffer> buffer_;
  TZlEmuCommandList commands_;
  TerminalHost* terminal_ = nullptr;
  bool internal_ = false;
  std::optional<SavedCursor> saved_;
};

}  // namespace terminal
