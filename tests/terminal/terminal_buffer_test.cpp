/*
 * Tests TZlTerminalBuffer, the grid of characters, colours and attributes with its scroll-back,
 * cursor, tab stops, scroll region and change tracking. A fresh buffer is 80 columns by 24 rows
 * with 200 scroll-back rows. Screen rows count from 1, and scroll-back rows from 0 downward, so
 * row 0 is the newest row that left the screen. The tests drive the public editing calls and read
 * the result with RowText and ScreenText. Change notices go to a registered TerminalView, and the
 * changed area is collected with GetInvalidRect.
 */
#include "terminal_buffer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "terminal_error.h"
#include "terminal_fakes.h"

namespace terminal {
namespace {

using testsupport::RowText;
using testsupport::ScreenText;

std::string Repeat(char ch, int n) { return std::string(static_cast<std::size_t>(n), ch); }

void WriteLines(TZlTerminalBuffer& buffer, int count) {
  for (int i = 1; i <= count; ++i) {
    buffer.WriteString("line " + std::to_string(i));
    buffer.CarriageReturn();
    buffer.LineFeed();
  }
}

// Counts the notices the buffer sends to a registered view; the scroll arguments are ignored.
struct CountingView : TerminalView {
  int changes = 0;
  int scrolls = 0;
  void DisplayChanged() override { ++changes; }
  void RowsScrolled(int, int, int) override { ++scrolls; }
};

TEST(TZlTerminalBuffer, WrapsLateOrAtOnce) {
  struct Case {
    const char* name;
    bool autoWrapDelay;
    bool autoWrap;
    int chars;
    int row, col;
    bool wrapPending;
    int lastCharRow;
  };
  // With the delay, the 80th character leaves the cursor on column 80 with a wrap pending; only
  // the 81st moves to row 2, landing at column 1 and leaving the cursor at column 2. Without the
  // delay, the wrap follows the 80th at once. With AutoWrap off, every character past 80
  // overwrites column 80.
  const Case cases[] = {
      {"delay_keeps_cursor_on_80", true, true, 80, 1, 80, true, 1},
      {"delay_81st_goes_to_next_row", true, true, 81, 2, 2, false, 2},
      {"no_delay_wraps_after_80th", false, true, 80, 2, 1, false, 1},
      {"no_wrap_overwrites_column_80", true, false, 85, 1, 80, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TZlTerminalBuffer buffer;
    buffer.AutoWrapDelay = c.autoWrapDelay;
    buffer.AutoWrap = c.autoWrap;
    buffer.WriteString(Repeat('a', c.chars - 1) + "z");
    EXPECT_EQ(buffer.GetCursorRow(), c.row);
    EXPECT_EQ(buffer.GetCursorCol(), c.col);
    EXPECT_EQ(buffer.GetWrapPending(), c.wrapPending);
    EXPECT_EQ(RowText(buffer, c.lastCharRow).back(), 'z');
  }
}

TEST(TZlTerminalBuffer, ScrollBackKeepsTheNewestRowsThatLeftTheScreen) {
  TZlTerminalBuffer buffer;
  WriteLines(buffer, 300);
  // Lines 278..300 fill rows 1..23; the 277 before left the screen, and 176 of them are kept.
  EXPECT_EQ(RowText(buffer, 1), "line 278");
  EXPECT_EQ(RowText(buffer, 23), "line 300");
  EXPECT_EQ(RowText(buffer, 24), "");
  EXPECT_EQ(RowText(buffer, 0), "line 277");
  EXPECT_EQ(RowText(buffer, -175), "line 102");
  EXPECT_EQ(buffer.GetLineCharPtr(-176), nullptr);
  // The last line feed leaves the cursor on the empty bottom row.
  EXPECT_EQ(buffer.GetCursorRow(), 24);
}

TEST(TZlTerminalBuffer, ScrollRegionScrollsOnlyItsRows) {
  TZlTerminalBuffer buffer;
  for (int row = 1; row <= 24; ++row) {
    buffer.SetCursorPosition(row, 1);
    buffer.WriteString("r" + std::to_string(row));
  }
  buffer.SetScrollRegion(5, 10);
  ASSERT_TRUE(buffer.GetUseScrollRegion());
  EXPECT_EQ(buffer.GetCursorRow(), 5);  // switching the region on homes the cursor to its top
  buffer.SetCursorRow(10);
  // A line feed on the region's bottom row scrolls only rows 5..10. "r5" is dropped rather than
  // moved into the scroll-back, so row 0 stays empty. Row 10 turns blank, and rows 11 and 12 stay
  // where they are.
  buffer.LineFeed();
  const std::vector<std::string> expected = {"r1", "r2", "r3", "r4", "r6", "r7", "r8",
                                             "r9", "r10", "", "r11", "r12"};
  EXPECT_EQ(ScreenText(buffer, 12), expected);
  EXPECT_EQ(RowText(buffer, 0), "");
  EXPECT_EQ(buffer.GetCursorRow(), 10);
}

TEST(TZlTerminalBuffer, SetScrollRegionSwitchesTheRegion) {
  struct Case {
    const char* name;
    int top, bottom;
    bool on;
    int originRow;
  };
  // A region covering the whole screen, or a single row, leaves the region off. Reversed bounds
  // are swapped, and a bottom past row 24 is clamped. The origin row follows the region's top.
  const Case cases[] = {
      {"whole_screen_leaves_it_off", 1, 24, false, 1},
      {"equal_rows_do_nothing", 3, 3, false, 1},
      {"reversed_rows_are_swapped", 10, 5, true, 5},
      {"rows_beyond_the_screen_are_clamped", 20, 40, true, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TZlTerminalBuffer buffer;
    buffer.SetScrollRegion(c.top, c.bottom);
    EXPECT_EQ(buffer.GetUseScrollRegion(), c.on);
    EXPECT_EQ(buffer.GetDisplayOriginRow(), c.originRow);
  }
}

// A 10 x 4 screen with distinct text, the cursor on row 2, column 4.
void MakeSmallScreen(TZlTerminalBuffer& buffer) {
  buffer.SetColCount(10);
  buffer.SetRowCount(4);
  buffer.SetSVRowCount(6);
  buffer.SetCursorPosition(1, 1);
  // 40 characters fill the four 10-column rows exactly; row 2, column 4 then holds 'n'.
  buffer.WriteString("abcdefghijklmnopqrstuvwxyz0123456789ABCD");
  buffer.SetCursorPosition(2, 4);
}

TEST(TZlTerminalBuffer, EditOperationsOnASmallScreen) {
  struct Case {
    const char* name;
    std::function<void(TZlTerminalBuffer&)> edit;
    std::vector<std::string> screen;
    std::string scrollBackRow0;
  };
  // Every edit starts at 'n'. EraseChars(12) erases 'n' through 't' (7 cells) and then 5 cells of
  // the next row. EraseFromBOL and EraseFromBOW include the cursor cell. InsertLines and
  // DeleteLines shift the rows below the cursor row, dropping or blanking the bottom row.
  // EraseScreen pushes the old screen into the scroll-back, so row 0 gets its bottom row.
  const Case cases[] = {
      {"delete_chars", [](auto& b) { b.DeleteChars(2); },
       {"abcdefghij", "klmpqrst", "uvwxyz0123", "456789ABCD"}, ""},
      {"insert_chars", [](auto& b) { b.InsertChars(2); },
       {"abcdefghij", "klm  nopqr", "uvwxyz0123", "456789ABCD"}, ""},
      {"insert_more_chars_than_fit", [](auto& b) { b.InsertChars(50); },
       {"abcdefghij", "klm", "uvwxyz0123", "456789ABCD"}, ""},
      {"erase_chars_goes_on_at_the_next_row", [](auto& b) { b.EraseChars(12); },
       {"abcdefghij", "klm", "     z0123", "456789ABCD"}, ""},
      {"erase_to_eol", [](auto& b) { b.EraseToEOL(); },
       {"abcdefghij", "klm", "uvwxyz0123", "456789ABCD"}, ""},
      {"erase_from_bol", [](auto& b) { b.EraseFromBOL(); },
       {"abcdefghij", "    opqrst", "uvwxyz0123", "456789ABCD"}, ""},
      {"erase_line", [](auto& b) { b.EraseLine(); },
       {"abcdefghij", "", "uvwxyz0123", "456789ABCD"}, ""},
      {"erase_to_end_of_window", [](auto& b) { b.EraseToEOW(); },
       {"abcdefghij", "klm", "", ""}, ""},
      {"erase_from_beginning_of_window", [](auto& b) { b.EraseFromBOW(); },
       {"", "    opqrst", "uvwxyz0123", "456789ABCD"}, ""},
      {"insert_lines", [](auto& b) { b.InsertLines(1); },
       {"abcdefghij", "", "klmnopqrst", "uvwxyz0123"}, ""},
      {"delete_lines", [](auto& b) { b.DeleteLines(1); },
       {"abcdefghij", "uvwxyz0123", "456789ABCD", ""}, ""},
      {"erase_screen_moves_it_into_the_scroll_back", [](auto& b) { b.EraseScreen(); },
       {"", "", "", ""}, "456789ABCD"},
      {"zero_counts_do_nothing", [](auto& b) { b.DeleteChars(0); b.InsertLines(0); },
       {"abcdefghij", "klmnopqrst", "uvwxyz0123", "456789ABCD"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TZlTerminalBuffer buffer;
    MakeSmallScreen(buffer);
    c.edit(buffer);
    EXPECT_EQ(ScreenText(buffer, 4), c.screen);
    EXPECT_EQ(RowText(buffer, 0), c.scrollBackRow0);
  }
}

TEST(TZlTerminalBuffer, EraseAllClearsTheScrollBackAndHomes) {
  TZlTerminalBuffer buffer;
  MakeSmallScreen(buffer);
  buffer.EraseScreen();
  // EraseAll also empties the scroll-back that EraseScreen just filled.
  buffer.EraseAll();
  EXPECT_EQ(ScreenText(buffer, 4), std::vector<std::string>(4, ""));
  EXPECT_EQ(RowText(buffer, 0), "");
  EXPECT_EQ(buffer.GetCursorRow(), 1);
  EXPECT_EQ(buffer.GetCursorCol(), 1);
}

TEST(TZlTerminalBuffer, InsertedCellsTakeTheCurrentColoursAndTheRestMovesWithItsColours) {
  TZlTerminalBuffer buffer;
  buffer.SetForeColor(0x000001);
  buffer.SetBackColor(0x000002);
  buffer.WriteString("012345678");
  buffer.SetForeColor(0x0000F1);
  buffer.SetBackColor(0x0000F2);
  buffer.WriteString("9ABC");
  buffer.SetForeColor(0x777777);
  buffer.SetBackColor(0x888888);
  // Column 10 holds '9'. Three blanks in the current colours go in there, and "9ABC" moves with
  // its own colours to columns 13..16. The colour arrays are zero-based, so fore[9] is column 10.
  buffer.SetCursorCol(10);
  buffer.InsertChars(3);
  EXPECT_EQ(RowText(buffer, 1), "012345678   9ABC");
  const TZlColor* fore = buffer.GetLineForeColorPtr(1);
  const TZlColor* back = buffer.GetLineBackColorPtr(1);
  EXPECT_EQ(fore[8], 0x000001u);
  for (int col = 9; col <= 11; ++col) {
    EXPECT_EQ(fore[col], 0x777777u);
    EXPECT_EQ(back[col], 0x888888u);
  }
  EXPECT_EQ(fore[12], 0x0000F1u);
  EXPECT_EQ(back[12], 0x0000F2u);
  buffer.EraseLine();
  // Erased cells take the current background colour as well.
  EXPECT_EQ(buffer.GetLineBackColorPtr(1)[0], 0x888888u);
}

TEST(TZlTerminalBuffer, TabStopsEveryEightColumns) {
  struct Case {
    const char* name;
    int startCol;
    void (TZlTerminalBuffer::*tab)();
    int expectedCol;
  };
  // Stops sit at columns 9, 17 and so on. Past the last stop the cursor goes to column 80, and
  // backward tabs stop at column 1.
  const Case cases[] = {
      {"first_stop_is_column_9", 1, &TZlTerminalBuffer::HorzTab, 9},
      {"from_a_stop_to_the_next", 9, &TZlTerminalBuffer::HorzTab, 17},
      {"past_the_last_stop_to_the_last_column", 75, &TZlTerminalBuffer::HorzTab, 80},
      {"at_the_last_column_stays", 80, &TZlTerminalBuffer::HorzTab, 80},
      {"back_to_the_previous_stop", 10, &TZlTerminalBuffer::BackHorzTab, 9},
      {"back_from_a_stop", 9, &TZlTerminalBuffer::BackHorzTab, 1},
      {"back_at_the_left_margin_stays", 1, &TZlTerminalBuffer::BackHorzTab, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TZlTerminalBuffer buffer;
    buffer.SetCursorCol(c.startCol);
    (buffer.*c.tab)();
    EXPECT_EQ(buffer.GetCursorCol(), c.expectedCol);
  }
}

TEST(TZlTerminalBuffer, TabStopsCanBeSetAndCleared) {
  TZlTerminalBuffer buffer;
  buffer.SetCursorCol(5);
  buffer.SetHorzTabStop();
  buffer.SetCursorCol(9);
  // This clears the default stop at 9, so tabs from column 1 go to the new stop at 5 and then to
  // 17.
  buffer.ClearHorzTabStop();
  buffer.SetCursorCol(1);
  buffer.HorzTab();
  EXPECT_EQ(buffer.GetCursorCol(), 5);
  buffer.HorzTab();
  EXPECT_EQ(buffer.GetCursorCol(), 17);
  buffer.ClearAllHorzTabStops();
  buffer.SetCursorCol(1);
  buffer.HorzTab();
  // With no stops left, a tab goes straight to the last column.
  EXPECT_EQ(buffer.GetCursorCol(), 80);
}

TEST(TZlTerminalBuffer, VerticalTabsStayInTheRegion) {
  TZlTerminalBuffer buffer;
  for (int row : {5, 12}) {
    buffer.SetCursorRow(row);
    buffer.SetVertTabStop();
  }
  buffer.SetCursorRow(1);
  std::vector<int> rows;
  for (int i = 0; i < 4; ++i) {
    buffer.VertTab();
    rows.push_back(buffer.GetCursorRow());
  }
  // Past the last stop, the cursor goes to the bottom row, and going back it goes to the top row.
  EXPECT_EQ(rows, (std::vector<int>{5, 12, 24, 24}));
  rows.clear();
  for (int i = 0; i < 4; ++i) {
    buffer.BackVertTab();
    rows.push_back(buffer.GetCursorRow());
  }
  EXPECT_EQ(rows, (std::vector<int>{12, 5, 1, 1}));
  buffer.SetScrollRegion(3, 8);
  rows.clear();
  for (int i = 0; i < 3; ++i) {
    buffer.VertTab();
    rows.push_back(buffer.GetCursorRow());
  }
  // The region homes the cursor to row 3; tabs then stop at 5 and at the region's bottom row, 8.
  EXPECT_EQ(rows, (std::vector<int>{5, 8, 8}));
}

TEST(TZlTerminalBuffer, CursorStaysOnTheScreen) {
  struct Case {
    const char* name;
    int row, col;
    int expectedRow, expectedCol;
  };
  const Case cases[] = {
      {"row_0_is_the_top_row_not_the_scroll_back", 0, 0, 1, 1},
      {"negative_rows_and_wide_columns", -50, 200, 1, 80},
      {"rows_below_the_screen", 30, 5, 24, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TZlTerminalBuffer buffer;
    buffer.SetCursorPosition(10, 10);
    buffer.SetCursorPosition(c.row, c.col);
    EXPECT_EQ(buffer.GetCursorRow(), c.expectedRow);
    EXPECT_EQ(buffer.GetCursorCol(), c.expectedCol);
    buffer.WriteChar('X');
    EXPECT_EQ(RowText(buffer, c.expectedRow).substr(static_cast<std::size_t>(c.expectedCol - 1)),
              "X");
    // An empty row 0 shows that clamping never reached the scroll-back.
    EXPECT_EQ(RowText(buffer, 0), "");
  }
}

TEST(TZlTerminalBuffer, RelativeAddressingCountsFromTheRegion) {
  TZlTerminalBuffer buffer;
  buffer.SetScrollRegion(5, 10);
  buffer.AbsAddressing = false;
  buffer.SetCursorPosition(2, 3);
  EXPECT_EQ(buffer.GetCursorRow(), 2);
  buffer.AbsAddressing = true;
  // Relative addressing counts from the region top, row 5, so relative row 2 is screen row 6.
  // GetCursorRow reports in the current mode.
  EXPECT_EQ(buffer.GetCursorRow(), 6);
  EXPECT_EQ(buffer.GetCursorCol(), 3);
}

TEST(TZlTerminalBuffer, CountsBelowTwoAreRefusedAndChangeNothing) {
  struct Case {
    void (TZlTerminalBuffer::*set)(int);
    const char* message;
  };
  const Case cases[] = {
      {&TZlTerminalBuffer::SetColCount, "TZlTerminalBuffer.tbSetColCount: new count too small"},
      {&TZlTerminalBuffer::SetRowCount, "TZlTerminalBuffer.tbSetRowCount: new count too small"},
      {&TZlTerminalBuffer::SetSVRowCount,
       "TZlTerminalBuffer.tbSetSVRowCount: new count too small"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TZlTerminalBuffer buffer;
    buffer.WriteString("keep");
    try {
      (buffer.*c.set)(1);
      ADD_FAILURE() << "no exception";
    } catch (const ETerminalError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_EQ(buffer.GetColCount(), 80);
    EXPECT_EQ(buffer.GetRowCount(), 24);
    EXPECT_EQ(buffer.GetSVRowCount(), 200);
    EXPECT_EQ(RowText(buffer, 1), "keep");
  }
  TZlTerminalBuffer buffer;
  buffer.SetRowCount(300);
  // A row count of 300 is not applied and raises no exception.
  EXPECT_EQ(buffer.GetRowCount(), 24);
}

TEST(TZlTerminalBuffer, NarrowingAndWideningLeavesNoStaleCells) {
  TZlTerminalBuffer buffer;
  buffer.WriteString("hello");
  buffer.SetCursorPosition(2, 79);
  buffer.WriteString("XY");
  // Narrowing drops "XY" from columns 79..80, and widening again does not bring it back.
  buffer.SetColCount(78);
  EXPECT_EQ(RowText(buffer, 1), "hello");
  EXPECT_EQ(RowText(buffer, 2), "");
  EXPECT_EQ(buffer.GetCursorRow(), 1);  // a new width homes the cursor
  buffer.SetColCount(80);
  EXPECT_EQ(RowText(buffer, 1), "hello");
  EXPECT_EQ(RowText(buffer, 2), "");
  // Every plane has the new width: a scroll moves characters and colours alike.
  buffer.SetForeColor(0x123456);
  buffer.SetCursorPosition(24, 80);
  buffer.WriteChar('Z');
  buffer.LineFeed();
  EXPECT_EQ(RowText(buffer, 23).back(), 'Z');
  // Column 80 is index 79 in the colour array.
  EXPECT_EQ(buffer.GetLineForeColorPtr(23)[79], 0x123456u);
}

TEST(TZlTerminalBuffer, FewerRowsKeepTheBottomOfTheScreen) {
  TZlTerminalBuffer buffer;
  buffer.WriteString("top");
  buffer.SetCursorPosition(24, 1);
  buffer.WriteString("bottom");
  // The 14 rows removed go into the scroll-back from the top. "top" moves from row 1 to 1 - 14 =
  // -13, and "bottom" moves from 24 to 10; the cursor moves with its row.
  buffer.SetRowCount(10);
  EXPECT_EQ(RowText(buffer, 10), "bottom");
  EXPECT_EQ(RowText(buffer, -13), "top");
  EXPECT_EQ(buffer.GetCursorRow(), 10);
  EXPECT_EQ(buffer.GetCursorCol(), 7);
}

TEST(TZlTerminalBuffer, FewerScrollBackRowsKeepTheNewest) {
  TZlTerminalBuffer buffer;
  WriteLines(buffer, 300);
  buffer.SetSVRowCount(100);
  EXPECT_EQ(RowText(buffer, 1), "line 278");
  EXPECT_EQ(RowText(buffer, 0), "line 277");
  EXPECT_EQ(RowText(buffer, -75), "line 202");
  EXPECT_EQ(buffer.GetLineCharPtr(-76), nullptr);
  EXPECT_EQ(buffer.GetCursorRow(), 24);
  buffer.SetSVRowCount(10);
  EXPECT_EQ(buffer.GetRowCount(), 10);
  EXPECT_EQ(RowText(buffer, 9), "line 300");
}

TEST(TZlTerminalBuffer, ChangesMergeIntoOneRectangleAndOneNotice) {
  TZlTerminalBuffer buffer;
  CountingView view;
  TZlCellRect rect;
  // A new buffer marks the whole screen as changed.
  ASSERT_TRUE(buffer.GetInvalidRect(rect));  // the whole screen, from creation
  EXPECT_EQ(rect, (TZlCellRect{1, 1, 80, 24}));
  buffer.RegisterTerminalHandle(&view);
  buffer.SetCursorPosition(3, 5);
  buffer.WriteChar('a');
  buffer.SetCursorPosition(2, 10);
  buffer.WriteChar('b');
  // Both writes produce a single DisplayChanged notice. The rectangle, given as Left, Top, Right,
  // Bottom, spans columns 5..10 and rows 2..3.
  EXPECT_EQ(view.changes, 1);
  ASSERT_TRUE(buffer.GetInvalidRect(rect));
  EXPECT_EQ(rect, (TZlCellRect{5, 2, 10, 3}));
  // Taking the rectangle clears it, and the next change sends a fresh notice.
  EXPECT_FALSE(buffer.GetInvalidRect(rect));
  buffer.WriteChar('c');
  EXPECT_EQ(view.changes, 2);
}

TEST(TZlTerminalBuffer, ScrollingTheWholeArrayRepaintsTheScrollBack) {
  TZlTerminalBuffer buffer;
  CountingView view;
  buffer.RegisterTerminalHandle(&view);
  buffer.SetCursorRow(24);
  TZlCellRect rect;
  // Takes the creation rectangle first, so only the scroll's change is checked.
  buffer.GetInvalidRect(rect);
  buffer.LineFeed();
  ASSERT_TRUE(buffer.GetInvalidRect(rect));
  // A view scrolled back shows rows 0 and below: they moved too.
  EXPECT_EQ(rect, (TZlCellRect{1, -175, 80, 24}));
  EXPECT_EQ(view.scrolls, 1);
}

TEST(TZlTerminalBuffer, ResetRestoresDefaultsAndRepaints) {
  TZlTerminalBuffer buffer;
  buffer.SetCharAttrs(kAttrBold);
  buffer.SetForeColor(0x0000FF);
  buffer.InsertMode = true;
  buffer.AutoWrap = false;
  buffer.SetScrollRegion(3, 6);
  buffer.WriteString("abc");
  TZlCellRect rect;
  buffer.GetInvalidRect(rect);
  buffer.Reset();
  EXPECT_EQ(buffer.GetCharAttrs(), 0);
  EXPECT_EQ(buffer.GetForeColor(), 0xC0C0C0u);
  EXPECT_FALSE(buffer.InsertMode);
  EXPECT_TRUE(buffer.AutoWrap);
  EXPECT_FALSE(buffer.GetUseScrollRegion());
  EXPECT_EQ(RowText(buffer, 3), "");
  EXPECT_EQ(buffer.GetCursorRow(), 1);
  ASSERT_TRUE(buffer.GetInvalidRect(rect));
  // Reset marks the scroll-back as changed as well as the screen.
  EXPECT_EQ(rect.Top, -175);
  EXPECT_EQ(rect.Bottom, 24);
}

TEST(TZlTerminalBuffer, NewDefaultColoursRecolourOnlyCellsInTheOldOnes) {
  TZlTerminalBuffer buffer;
  buffer.WriteChar('a');
  buffer.SetForeColor(0x0000FF);
  buffer.WriteChar('b');
  buffer.SetDefForeColor(0x00FF00);
  // Cells still in the old default colour switch to the new one. These include blank scroll-back
  // cells such as column 6 of row -100. 'b' and the current colour keep their explicit blue.
  EXPECT_EQ(buffer.GetLineForeColorPtr(1)[0], 0x00FF00u);
  EXPECT_EQ(buffer.GetLineForeColorPtr(1)[1], 0x0000FFu);
  EXPECT_EQ(buffer.GetLineForeColorPtr(-100)[5], 0x00FF00u);
  EXPECT_EQ(buffer.GetForeColor(), 0x0000FFu);
}

TEST(TZlTerminalBuffer, ReportsCursorMovesWithExternalPositions) {
  TZlTerminalBuffer buffer;
  std::vector<std::pair<int, int>> reports;
  buffer.OnCursorMoved = [&](TZlTerminalBuffer&, int row, int col) {
    reports.emplace_back(row, col);
  };
  EXPECT_TRUE(buffer.HasCursorMoved());  // from creation
  EXPECT_FALSE(buffer.HasCursorMoved());
  buffer.WriteString("ab");
  buffer.CarriageReturn();
  buffer.CarriageReturn();  // stays, and the move is not taken yet: reported again
  EXPECT_TRUE(buffer.HasCursorMoved());
  buffer.CarriageReturn();  // stays, nothing pending: silent
  // Each character written reports the position it leaves, so "ab" gives (1,2) and (1,3).
  const std::vector<std::pair<int, int>> expected = {{1, 2}, {1, 3}, {1, 1}, {1, 1}};
  EXPECT_EQ(reports, expected);
}

}  // namespace
}  // namespace terminal
