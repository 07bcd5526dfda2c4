/*
 * Helpers shared by the terminal tests: RowText and ScreenText read buffer rows back as text, and
 * Feed hands bytes to an emulator as if they came from the port.
 */
#include "terminal_fakes.h"

namespace testsupport {

std::string RowText(const terminal::TZlTerminalBuffer& buffer, int row) {
  const std::uint8_t* chars = buffer.GetLineCharPtr(row);
  if (chars == nullptr) return "<none>";
  std::string text(reinterpret_cast<const char*>(chars),
                   static_cast<std::size_t>(buffer.GetColCount()));
  // Trailing spaces are cut. An all-blank row becomes "" because npos + 1 wraps to 0.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::vector<std::string> ScreenText(const terminal::TZlTerminalBuffer& buffer, int count) {
  std::vector<std::string> rows;
  for (int row = 1; row <= count; ++row) rows.push_back(RowText(buffer, row));
  return rows;
}

void Feed(terminal::TZlTerminalEmulator& emulator, std::string_view bytes) {
  emulator.ProcessBlock(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                        terminal::TZlCharSource::csPort);
}

}  // namespace testsupport
