#pragma once
// The terminal fuzz target's input language, shared with the regression test that replays the
// inputs the fuzzer found: random bytes go to the teletype emulator, and escapes run any
// emulator command with random parameters, change the sizes, or drag a selection, so that every
// buffer operation meets odd counts, positions and sizes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "terminal_error.h"
#include "tty_emulator.h"

namespace terminal_fuzz {

inline constexpr std::uint8_t kCommandEscape = 0xF0;
inline constexpr std::uint8_t kSizeEscape = 0xF1;
inline constexpr std::uint8_t kSelectEscape = 0xF2;

inline int Signed(std::uint8_t byte) { return static_cast<std::int8_t>(byte); }

inline void RunCommand(terminal::TZlTTYEmulator& tty, const std::uint8_t* args) {
  terminal::TZlEmuCommandParams params;
  params.Add("", std::to_string(Signed(args[1]) * 3));
  params.Add("", std::to_string(Signed(args[2]) * 3));
  params.Add("String", std::string(reinterpret_cast<const char*>(args), 3));
  tty.ExecuteCommand(static_cast<terminal::TZlEmuCommand>(args[0] % terminal::kEmuCommandCount),
                     &params);
}

inline void ChangeSize(terminal::TZlTTYEmulator& tty, const std::uint8_t* args) {
  terminal::TZlTerminalBuffer& buffer = tty.Buffer();
  const int count = args[1] % 64;
  try {
    switch (args[0] % 3) {
      case 0:
        buffer.SetColCount(count + 1);
        break;
      case 1:
        buffer.SetRowCount(count + 1);
        break;
      default:
        buffer.SetSVRowCount(count + 1);
        break;
    }
  } catch (const terminal::ETerminalError&) {
    // Counts below 2 are refused; the buffer stays as it was.
  }
}

inline void Select(terminal::TZlTTYEmulator& tty, const std::uint8_t* args) {
  terminal::TZlTerminalSelection& selection = tty.Buffer().Selection();
  if (args[0] % 4 == 0) {
    selection.Start(Signed(args[1]), Signed(args[2]));
  } else {
    selection.ExtendTo(Signed(args[1]), Signed(args[2]));
  }
  volatile std::size_t copied = selection.Text().size();
  (void)copied;
}

// Runs one input; plain bytes go to the emulator in runs, as blocks arrive from a port.
inline void RunInput(terminal::TZlTTYEmulator& tty, const std::uint8_t* data, std::size_t size) {
  std::size_t i = 0;
  while (i < size) {
    const std::uint8_t byte = data[i];
    if (byte >= kCommandEscape && byte <= kSelectEscape && size - i > 3) {
      if (byte == kCommandEscape) RunCommand(tty, data + i + 1);
      if (byte == kSizeEscape) ChangeSize(tty, data + i + 1);
      if (byte == kSelectEscape) Select(tty, data + i + 1);
      i += 4;
      continue;
    }
    std::size_t end = i + 1;
    while (end < size && !(data[end] >= kCommandEscape && data[end] <= kSelectEscape)) ++end;
    tty.ProcessBlock(data + i, end - i, terminal::TZlCharSource::csPort);
    i = end;
  }
}

// Reads the first and last cell of every row of every plane: a plane shorter or narrower than
// the buffer's sizes reads outside its block there, which the address sanitizer reports.
inline unsigned SumCells(const terminal::TZlTerminalBuffer& buffer) {
  unsigned sum = 0;
  const int last = buffer.GetColCount() - 1;
  for (int row = buffer.GetRowCount() - buffer.GetSVRowCount() + 1; row <= buffer.GetRowCount();
       ++row) {
    const std::uint8_t* chars = buffer.GetLineCharPtr(row);
    const std::uint8_t* attrs = buffer.GetLineAttrPtr(row);
    const terminal::TZlColor* fore = buffer.GetLineForeColorPtr(row);
    const terminal::TZlColor* back = buffer.GetLineBackColorPtr(row);
    sum += chars[0] + chars[last] + attrs[0] + attrs[last] + fore[0] + fore[last] + back[0] +
           back[last];
  }
  return sum;
}

}  // namespace terminal_fuzz
