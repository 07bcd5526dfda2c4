/*
 * Checks TZlTerminalSelection, reached through a buffer's Selection(): how Start and ExtendTo mark
 * cells, what Text and Bounds report, and how the selection moves, shrinks or is dropped when the
 * buffer scrolls or is resized. Each test compares the text a selection reports with text rebuilt
 * from the cells that carry kAttrSelected, so the marks and the selection's own bookkeeping must
 * agree.
 */
#include "terminal_selection.h"

#include <gtest/gtest.h>

#include <string>

#include "terminal_buffer.h"
#include "terminal_fakes.h"

namespace terminal {
namespace {

// Each screen row r holds "r<r>:" and then the letters, so every cell tells where it came from.
void FillScreen(TZlTerminalBuffer& buffer) {
  // Each row is written from column 1 up to column 80. Every row fills its 80 cells with its row
  // number first and then letters picked by position, so no two rows read alike.
  for (int row = 1; row <= buffer.GetRowCount(); ++row) {
    buffer.SetCursorPosition(row, 1);
    std::string text = "r" + std::to_string(row) + ":";
    while (text.size() < 80) text += static_cast<char>('a' + text.size() % 26);
    buffer.WriteString(text);
  }
}

// The cells carrying the selected bit, as the text of a selection over them would read.
std::string HighlightedText(const TZlTerminalBuffer& buffer) {
  std::string text;
  int lastRow = 0;
  // Starts at the oldest scroll-back row, which is -175 in these tests, and walks down to the last
  // screen row.
  for (int row = buffer.GetRowCount() - buffer.GetSVRowCount() + 1; row <= buffer.GetRowCount();
       ++row) {
    const std::uint8_t* attrs = buffer.GetLineAttrPtr(row);
    const std::uint8_t* chars = buffer.GetLineCharPtr(row);
    for (int col = 0; col < buffer.GetColCount(); ++col) {
      if ((attrs[col] & kAttrSelected) == 0) continue;
      // A new row of marked cells starts with "\r\n", as Text separates rows.
      if (lastRow != 0 && row != lastRow) text += "\r\n";
      lastRow = row;
      text += static_cast<char>(chars[col]);
    }
  }
  // Nothing marked gives "". Otherwise the text ends in "\r\n", as Text's does.
  return lastRow == 0 ? text : text + "\r\n";
}

// Columns are 1-based and inclusive, so first - 1 is the offset into the row's characters.
std::string Columns(const TZlTerminalBuffer& buffer, int row, int first, int last) {
  return std::string(reinterpret_cast<const char*>(buffer.GetLineCharPtr(row)) + first - 1,
                     static_cast<std::size_t>(last - first + 1));
}

TEST(TZlTerminalSelection, CopiesRowsFromTheStartColumnToTheEndColumn) {
  struct Case {
    const char* name;
    int anchorRow, anchorCol, toRow, toCol;
  };
  const Case cases[] = {
      {"dragged_down", 2, 70, 3, 5},
      {"dragged_up", 3, 5, 2, 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TZlTerminalBuffer buffer;
    FillScreen(buffer);
    TZlTerminalSelection& selection = buffer.Selection();
    selection.Start(c.anchorRow, c.anchorCol);
    // Start alone sets only the anchor; nothing is selected until ExtendTo.
    EXPECT_FALSE(selection.Present());
    selection.ExtendTo(c.toRow, c.toCol);
    // Whichever way the drag went, the selection runs in reading order from (2,70) to (3,5): row 2
    // columns 70..80, then row 3 columns 1..5.
    const std::string expected = Columns(buffer, 2, 70, 80) + "\r\n" + Columns(buffer, 3, 1, 5) + "\r\n";
    EXPECT_EQ(selection.Text(), expected);
    EXPECT_EQ(HighlightedText(buffer), expected);
  }
}

TEST(TZlTerminalSelection, ShrinkingUnmarksTheCellsLeftBehind) {
  TZlTerminalBuffer buffer;
  FillScreen(buffer);
  TZlTerminalSelection& selection = buffer.Selection();
  selection.Start(5, 10);
  selection.ExtendTo(8, 20);
  // Shrinking back to (5,12) must unmark every cell past it that the larger selection up to (8,20)
  // had marked.
  selection.ExtendTo(5, 12);
  EXPECT_EQ(HighlightedText(buffer), Columns(buffer, 5, 10, 12) + "\r\n");
  selection.ExtendTo(4, 79);  // across the anchor
  EXPECT_EQ(HighlightedText(buffer), selection.Text());
  // Across the anchor the dragged-to point comes first. Bounds holds column and row of the start,
  // then of the end, here (4,79) to the anchor (5,10).
  EXPECT_EQ(selection.Bounds(), (TZlCellRect{79, 4, 10, 5}));
  selection.Clear();
  EXPECT_FALSE(selection.Present());
  EXPECT_EQ(HighlightedText(buffer), "");
  EXPECT_EQ(selection.Text(), "");
}

TEST(TZlTerminalSelection, IsClampedIntoTheBuffer) {
  TZlTerminalBuffer buffer;
  FillScreen(buffer);
  TZlTerminalSelection& selection = buffer.Selection();
  selection.Start(24, 78);
  // Points past the end clamp to the last row and column, 24 and 80.
  selection.ExtendTo(999, 999);
  EXPECT_EQ(selection.Bounds(), (TZlCellRect{78, 24, 80, 24}));
  selection.ExtendTo(-999, -5);
  // A point far above and to the left clamps to the oldest scroll-back row, -175, and column 1.
  // The anchor (24,78) becomes the end.
  EXPECT_EQ(selection.Bounds(), (TZlCellRect{1, -175, 78, 24}));
}

TEST(TZlTerminalSelection, FollowsItsTextWhenTheScreenScrolls) {
  struct Case {
    const char* name;
    void (*scroll)(TZlTerminalBuffer&);
    int rowsMoved;
  };
  // rowsMoved is how far the text rises: a line feed on the last row scrolls one row, and erasing
  // the screen pushes all 24 rows into the scroll-back.
  const Case cases[] = {
      {"line_feed_at_the_bottom",
       [](TZlTerminalBuffer& b) {
         b.SetCursorRow(24);
         b.LineFeed();
       },
       1},
      {"clear_screen", [](TZlTerminalBuffer& b) { b.EraseScreen(); }, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TZlTerminalBuffer buffer;
    FillScreen(buffer);
    TZlTerminalSelection& selection = buffer.Selection();
    selection.Start(2, 3);
    selection.ExtendTo(3, 10);
    const std::string text = selection.Text();
    c.scroll(buffer);
    EXPECT_EQ(selection.Text(), text);
    EXPECT_EQ(HighlightedText(buffer), text);
    // After the clear, rows 2..3 sit at -22..-21, and the selection must have moved with them.
    EXPECT_EQ(selection.Bounds(), (TZlCellRect{3, 2 - c.rowsMoved, 10, 3 - c.rowsMoved}));
    selection.Clear();
    EXPECT_EQ(HighlightedText(buffer), "");
  }
}

TEST(TZlTerminalSelection, IsDroppedWhenItsRowsLeaveTheBuffer) {
  TZlTerminalBuffer buffer;
  FillScreen(buffer);
  // Each erase pushes the screen up, so afterwards the oldest row, -175, holds text.
  for (int i = 0; i < 176; ++i) buffer.EraseScreen();  // fill the scroll-back
  TZlTerminalSelection& selection = buffer.Selection();
  selection.Start(-175, 1);
  selection.ExtendTo(-175, 5);
  ASSERT_TRUE(selection.Present());
  buffer.SetCursorRow(24);
  // This line feed scrolls the oldest row out of the buffer, and the selection on it goes too.
  buffer.LineFeed();
  EXPECT_FALSE(selection.Present());
  EXPECT_EQ(selection.Text(), "");
  EXPECT_EQ(HighlightedText(buffer), "");
}

TEST(TZlTerminalSelection, IsClearedWhenARegionScrollsUnderIt) {
  TZlTerminalBuffer buffer;
  FillScreen(buffer);
  TZlTerminalSelection& selection = buffer.Selection();
  selection.Start(6, 1);
  selection.ExtendTo(7, 3);
  // Only rows 5..10 scroll, so the selected rows 6..7 move inside the region. The selection is
  // cleared rather than followed.
  buffer.SetScrollRegion(5, 10);
  buffer.SetCursorRow(10);
  buffer.LineFeed();
  EXPECT_FALSE(selection.Present());
  EXPECT_EQ(HighlightedText(buffer), "");
}

TEST(TZlTerminalSelection, ClearingLeavesNoHighlightOnTextWrittenIntoIt) {
  TZlTerminalBuffer buffer;
  FillScreen(buffer);
  TZlTerminalSelection& selection = buffer.Selection();
  selection.Start(2, 1);
  selection.ExtendTo(2, 10);
  // New text takes the current attribute, which carries no selected bit.
  buffer.SetCursorPosition(2, 3);
  buffer.WriteString("XYZ");
  selection.ExtendTo(2, 5);  // cells 6-10 leave the selection
  // Clear must unmark cells 1..2 even though cells 3..5 inside the range no longer carry the mark.
  selection.Clear();
  EXPECT_EQ(HighlightedText(buffer), "");
}

// After a change of the sizes, extending a selection made before must stay inside the planes
// (the anchor's cell may be gone) and must leave no highlight of the old selection behind.
TEST(TZlTerminalSelection, ASizeChangeDropsTheSelectionAndItsAnchor) {
  struct Case {
    const char* name;
    void (*resize)(TZlTerminalBuffer&);
  };
  const Case cases[] = {
      {"scroll-back shrinks", [](TZlTerminalBuffer& b) { b.SetSVRowCount(2); }},
      {"rows shrink", [](TZlTerminalBuffer& b) { b.SetRowCount(3); }},
      {"columns shrink", [](TZlTerminalBuffer& b) { b.SetColCount(5); }},
      {"columns grow", [](TZlTerminalBuffer& b) { b.SetColCount(132); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TZlTerminalBuffer buffer;
    FillScreen(buffer);
    TZlTerminalSelection& selection = buffer.Selection();
    selection.Start(24, 80);
    selection.ExtendTo(20, 70);
    c.resize(buffer);
    // Each size change drops the selection and clears its marks.
    EXPECT_FALSE(selection.Present());
    EXPECT_EQ(HighlightedText(buffer), "");
    // With no anchor left, these extends select nothing and must not reach outside the resized
    // planes.
    selection.ExtendTo(-300, -300);
    selection.ExtendTo(300, 300);
    EXPECT_FALSE(selection.Present());
    selection.Start(1, 1);
    selection.ExtendTo(1, 2);
    // A fresh selection works again: two cells of row 1 plus "\r\n" make 4 bytes.
    EXPECT_EQ(selection.Text().size(), 4u);
  }
}


}  // namespace
}  // namespace terminal
