#pragma once
// Fixtures for the terminal tests: reading the screen as text, a terminal control that records
// what the emulator asks of it, and a canvas that records the runs it is given.
#include <string>
#include <string_view>
#include <vector>

#include "terminal_buffer.h"
#include "terminal_emulator.h"
#include "terminal_host.h"
#include "terminal_view.h"

namespace testsupport {

// A row as text without its trailing blanks (rows as in TZlCellRect).
std::string RowText(const terminal::TZlTerminalBuffer& buffer, int row);
// The screen rows 1..count as text.
std::vector<std::string> ScreenText(const terminal::TZlTerminalBuffer& buffer, int count);

void Feed(terminal::TZlTerminalEmulator& emulator, std::string_view bytes);

class FakeTerminal : public terminal::TerminalHost {
 public:
  bool halfDuplex = false;
  bool hasPort = true;
  bool portOpen = true;
  bool firstTerminal = true;
  terminal::TZlColor color = 0;
  terminal::TZlColor fontColor = 0xC0C0C0;
  terminal::TZlCursorType cursorType = terminal::TZlCursorType::ctBlock;
  terminal::TZlPaintView view;
  std::string sent;
  int beeps = 0;
  int cursorReports = 0;
  terminal::TZlTerminalEmulator* emulator = nullptr;
  int emulatorChanges = 0;  // times the pairing told this terminal of a new emulator

  bool HalfDuplex() const override { return halfDuplex; }
  bool HasComPort() const override { return hasPort; }
  bool ComPortOpen() const override { return portOpen; }
  bool IsFirstTerminalOfComPort() const override { return firstTerminal; }
  void SendToComPort(std::string_view bytes) override { sent += bytes; }
  terminal::TZlColor Color() const override { return color; }
  void SetColor(terminal::TZlColor c) override { color = c; }
  terminal::TZlColor FontColor() const override { return fontColor; }
  void SetFontColor(terminal::TZlColor c) override { fontColor = c; }
  void SetCursorType(terminal::TZlCursorType type) override { cursorType = type; }
  void Beep() override { ++beeps; }
  terminal::TZlPaintView PaintView() const override { return view; }
  void CursorMoved(terminal::TZlTerminalBuffer&, int, int) override { ++cursorReports; }
  void EmulatorChanged(terminal::TZlTerminalEmulator* e) override {
    emulator = e;
    ++emulatorChanges;
  }
};

struct RecordedRun {
  int column;
  int row;
  std::string text;
  terminal::TZlColor textColor;
  terminal::TZlColor backColor;
  bool underline;
  bool strikethrough;
};

class RecordingCanvas : public terminal::TerminalCanvas {
 public:
  std::vector<RecordedRun> runs;
  void DrawTextRun(const terminal::TZlTextRun& run) override {
    runs.push_back({run.Column, run.Row, std::string(run.Text), run.TextColor, run.BackColor,
                    run.Underline, run.Strikethrough});
  }
};

}  // namespace testsupport
