/*
 * Checks TZlTerminalViewport, which places an 80-column, 24-row buffer and its scroll-back in a
 * client area measured in pixels. The tests cover the cell counts, whether scroll bars are wanted
 * and their ranges, how the origin moves under scroll requests and cursor following, and mapping
 * between pixels and cells. Each test calls Layout after changing sizes and before reading any
 * count.
 */
#include "terminal_viewport.h"

#include <gtest/gtest.h>

namespace terminal {
namespace {

// An 80 x 24 buffer with 200 rows in all, in cells of 8 x 16 pixels.
TZlTerminalViewport MakeView(int clientWidth, int clientHeight, bool scrollback = false) {
  TZlTerminalViewport view;
  view.SetCellSize(8, 16);
  view.SetClientSize(clientWidth, clientHeight);
  view.SetScrollback(scrollback);
  view.Layout();
  return view;
}

TEST(TZlTerminalViewport, LaysOutCountsBarsAndTextArea) {
  struct Case {
    const char* name;
    int width, height;
    int visibleCols, wholeCols, visibleRows, wholeRows;
    bool horz, vert;
    int textWidth, textHeight;
  };
  // Partial cells count as visible but not whole: 300 / 8 = 37.5 gives 38 visible and 37 whole
  // columns, and 200 / 16 = 12.5 gives 13 and 12 rows. A client larger than the buffer stops at 80
  // x 24 cells, 640 x 384 pixels.
  const Case cases[] = {
      {"exact_fit", 640, 384, 80, 80, 24, 24, false, false, 640, 384},
      {"larger_than_buffer", 1000, 500, 80, 80, 24, 24, false, false, 640, 384},
      {"partial_cells", 300, 200, 38, 37, 13, 12, true, true, 300, 200},
      {"empty_client", 0, 0, 0, 0, 0, 0, true, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TZlTerminalViewport view = MakeView(c.width, c.height);
    EXPECT_EQ(view.VisibleCols(), c.visibleCols);
    EXPECT_EQ(view.WholeCols(), c.wholeCols);
    EXPECT_EQ(view.VisibleRows(), c.visibleRows);
    EXPECT_EQ(view.WholeRows(), c.wholeRows);
    EXPECT_EQ(view.HorzBarWanted(), c.horz);
    EXPECT_EQ(view.VertBarWanted(), c.vert);
    EXPECT_EQ(view.TextWidth(), c.textWidth);
    EXPECT_EQ(view.TextHeight(), c.textHeight);
  }
}

TEST(TZlTerminalViewport, BarRangesCoverTheScreenOrTheScrollBack) {
  TZlTerminalViewport view = MakeView(320, 160);  // 40 x 10 whole cells
  // Bar positions are the origin minus one. The vertical maximum 14 is origin 15, the last that
  // keeps 10 whole rows inside 24. With scroll-back the minimum -176 is origin -175, the oldest
  // row.
  EXPECT_EQ(view.HorzBar(), (TZlScrollBarSetting{0, 40, 40, 0}));
  EXPECT_EQ(view.VertBar(), (TZlScrollBarSetting{0, 14, 10, 0}));
  view.SetScrollback(true);
  view.Layout();
  EXPECT_EQ(view.VertBar(), (TZlScrollBarSetting{-176, 14, 10, 0}));
}

TEST(TZlTerminalViewport, ScrollRequestsMoveTheOriginWithinTheBuffer) {
  struct Case {
    const char* name;
    bool vertical;
    TZlScrollCode code;
    int value;
    int repeat;
    int expected;  // the origin along the scrolled axis
  };
  // A page is the whole cells, 40 columns or 10 rows, and moves clamp. The second page right stops
  // at 41 = 80 - 40 + 1, and three pages down stop at 15.
  const Case cases[] = {
      {"line_right", false, TZlScrollCode::LineForward, 0, 1, 2},
      {"page_right_twice", false, TZlScrollCode::PageForward, 0, 2, 41},
      {"line_left_at_start", false, TZlScrollCode::LineBack, 0, 1, 1},
      {"thumb_right_past_end", false, TZlScrollCode::Thumb, 500, 1, 41},
      {"line_down", true, TZlScrollCode::LineForward, 0, 1, 2},
      {"page_down_past_end", true, TZlScrollCode::PageForward, 0, 3, 15},
      {"thumb_into_scroll_back_without_it", true, TZlScrollCode::Thumb, -50, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TZlTerminalViewport view = MakeView(320, 160);
    // Without this, a line up at the top would open the scroll-back.
    view.SetAutoScrollback(false);
    for (int i = 0; i < c.repeat; ++i) {
      if (c.vertical) view.ScrollVert(c.code, c.value);
      else view.ScrollHorz(c.code, c.value);
    }
    EXPECT_EQ(c.vertical ? view.OriginRow() : view.OriginCol(), c.expected);
  }
}

TEST(TZlTerminalViewport, AutoScrollbackOpensTheScrollBackAtTheTopAndClosesItBelow) {
  TZlTerminalViewport view = MakeView(320, 160);
  EXPECT_FALSE(view.Scrollback());
  // At the top a line up opens the scroll-back by itself, and the origin reaches row 0.
  EXPECT_TRUE(view.ScrollVert(TZlScrollCode::LineBack));
  EXPECT_TRUE(view.Scrollback());
  EXPECT_EQ(view.OriginRow(), 0);
  view.ScrollVert(TZlScrollCode::Thumb, -500);
  EXPECT_EQ(view.OriginRow(), -175) << "the oldest scroll-back row";
  // The thumb value 5 sets origin 6, since positions are the origin minus one.
  view.ScrollVert(TZlScrollCode::Thumb, 5);
  EXPECT_EQ(view.OriginRow(), 6);
  view.ScrollVert(TZlScrollCode::LineForward);
  EXPECT_FALSE(view.Scrollback()) << "a move from below the first row ends the scroll-back view";
}

TEST(TZlTerminalViewport, FollowingTheCursorKeepsItInsideTheWholeCells) {
  struct Case {
    const char* name;
    int row, col;
    int originRow, originCol;
  };
  // In 324 x 170 pixels, 40 whole columns and 10 whole rows fit. Column 41 moves the origin to 2
  // and row 24 moves it to 15, the least moves that show the cursor in whole cells.
  const Case cases[] = {
      {"inside", 5, 5, 1, 1},
      {"last_whole_column", 1, 40, 1, 1},
      {"one_past_the_whole_columns", 1, 41, 1, 2},
      {"last_column", 24, 80, 15, 41},
      {"one_past_the_whole_rows", 11, 1, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TZlTerminalViewport view = MakeView(324, 170);  // 40 x 10 whole cells, partial ones beside
    view.FollowCursor(c.row, c.col);
    EXPECT_EQ(view.OriginRow(), c.originRow);
    EXPECT_EQ(view.OriginCol(), c.originCol);
    EXPECT_GE(c.col, view.OriginCol());
    EXPECT_LT(c.col, view.OriginCol() + view.WholeCols());
    EXPECT_LT(c.row, view.OriginRow() + view.WholeRows());
  }
  // Back from the scroll-back to the cursor.
  TZlTerminalViewport view = MakeView(640, 384, true);
  // Thumb -100 leaves origin -99. FollowCursor reports a move and brings row 24 into view with
  // origin 1, since all 24 rows fit.
  view.ScrollVert(TZlScrollCode::Thumb, -100);
  EXPECT_EQ(view.OriginRow(), -99);
  EXPECT_TRUE(view.FollowCursor(24, 1));
  EXPECT_EQ(view.OriginRow(), 1);
}

TEST(TZlTerminalViewport, GrowingTheClientBringsTheOriginBackIntoRange) {
  TZlTerminalViewport view = MakeView(320, 160);
  view.FollowCursor(24, 80);
  ASSERT_EQ(view.OriginCol(), 41);
  // Once all 80 columns fit, origin 41 is out of range, and Layout pulls it back to 1.
  view.SetClientSize(1000, 1000);
  view.Layout();
  EXPECT_EQ(view.OriginCol(), 1);
  EXPECT_EQ(view.OriginRow(), 1);
  EXPECT_EQ(view.VisibleCols(), 80);
}

TEST(TZlTerminalViewport, HiddenBarsAppearOnlyWhileTheCursorIsOutOfView) {
  TZlTerminalViewport view;
  view.SetCellSize(8, 16);
  view.SetClientSize(320, 160);
  // With hidden bars, none show while the cursor sits in whole cells. (11,41) is one past both
  // limits, and (10,40) is the last whole cell.
  view.SetHideScrollbars(true);
  view.Layout();
  EXPECT_FALSE(view.HorzBarWanted());
  EXPECT_FALSE(view.VertBarWanted());
  EXPECT_TRUE(view.BarsForCursor(11, 41));
  EXPECT_TRUE(view.HorzBarWanted());
  EXPECT_TRUE(view.VertBarWanted());
  EXPECT_TRUE(view.BarsForCursor(10, 40));
  EXPECT_FALSE(view.HorzBarWanted());
}

TEST(TZlTerminalViewport, PixelsMapToCellsFromTheOrigin) {
  TZlTerminalViewport view = MakeView(320, 160, true);
  // The origin row is -4 with 16-pixel rows, so pixel 0 is row -4 and pixel -1 is row -5. Pixel 15
  // lies in the second 8-pixel column, 2, and pixel -1 gives 0. Column 3 starts at (3 - 1) * 8 =
  // 16.
  view.ScrollVert(TZlScrollCode::Thumb, -5);  // origin row -4
  EXPECT_EQ(view.RowAt(0), -4);
  EXPECT_EQ(view.RowAt(-1), -5) << "above the client is the row before";
  EXPECT_EQ(view.ColumnAt(15), 2);
  EXPECT_EQ(view.ColumnAt(-1), 0);
  EXPECT_EQ(view.YOf(-4), 0);
  EXPECT_EQ(view.XOf(3), 16);
}

}  // namespace
}  // namespace terminal
