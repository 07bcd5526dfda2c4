#pragma once
// What the terminal window tests look at: the screen's rows as text, and keys typed into the
// control with real events.
#include <QTest>

#include <string>
#include <vector>

#include "ui/terminal/terminal_control.h"

namespace terminal::testing {

// Screen row (1-based) without its trailing blanks.
inline std::string ScreenRow(const TZlTerminal& control, int row) {
  const TZlTerminalBuffer& buffer = control.Emulator()->Buffer();
  std::string text(reinterpret_cast<const char*>(buffer.GetLineCharPtr(row)),
                   static_cast<std::size_t>(buffer.GetColCount()));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

inline std::vector<std::string> ScreenRows(const TZlTerminal& control) {
  std::vector<std::string> rows;
  const int count = control.Emulator()->Buffer().GetRowCount();
  for (int row = 1; row <= count; ++row) rows.push_back(ScreenRow(control, row));
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

inline bool ScreenShows(const TZlTerminal& control, const std::string& line) {
  for (const std::string& row : ScreenRows(control))
    if (row == line) return true;
  return false;
}

inline void TypeLine(TZlTerminal& control, const char* text) {
  QTest::keyClicks(&control, text);
  QTest::keyClick(&control, Qt::Key_Return);
}

// The centre of a cell of the screen, in the control's viewport.
inline QPoint CellCentre(const TZlTerminal& control, int row, int col) {
  const TZlTerminalViewport& view = control.Viewport();
  return {view.XOf(col) + view.CellWidth() / 2, view.YOf(row) + view.CellHeight() / 2};
}

inline void Drag(TZlTerminal& control, QPoint from, QPoint to) {
  QTest::mousePress(control.viewport(), Qt::LeftButton, {}, from);
  QTest::mouseMove(control.viewport(), to);
  QTest::mouseRelease(control.viewport(), Qt::LeftButton, {}, to);
}

}  // namespace terminal::testing
