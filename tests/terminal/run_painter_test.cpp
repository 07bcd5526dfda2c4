/*
 * Tests how buffer rows become drawing runs. RunColors derives a run's text and background colours
 * from its attribute bits. PaintRow splits a row wherever attributes or colours change, clips it
 * to the view and hands each run to a canvas; here the canvas is a recording fake.
 */
#include "run_painter.h"

#include <gtest/gtest.h>

#include "terminal_buffer.h"
#include "terminal_fakes.h"

namespace terminal {
namespace {

TEST(RunColors, FollowTheAttributeRules) {
  constexpr TZlColor kFore = 0x102030;
  constexpr TZlColor kBack = 0x405060;
  constexpr TZlColor kBrightFore = 0x90A0B0;
  struct Case {
    const char* name;
    std::uint8_t attrs;
    TZlColor text, back;
  };
  // Reverse and selected each swap the pair, so together they cancel. Invisible makes the text
  // colour equal the background after any swap. Bold brightens the original fore colour wherever
  // the swap puts it, except when invisible.
  const Case cases[] = {
      {"plain", 0, kFore, kBack},
      {"reverse_swaps", kAttrReverse, kBack, kFore},
      {"selected_swaps", kAttrSelected, kBack, kFore},
      {"reverse_and_selected_cancel", kAttrReverse | kAttrSelected, kFore, kBack},
      {"invisible_text_takes_the_background", kAttrInvisible, kBack, kBack},
      {"invisible_reversed", kAttrInvisible | kAttrReverse, kFore, kFore},
      {"bold_brightens_the_fore_colour", kAttrBold, kBrightFore, kBack},
      {"bold_reversed_brightens_the_background", kAttrBold | kAttrReverse, kBack, kBrightFore},
      {"bold_invisible_is_not_brightened", kAttrBold | kAttrInvisible, kBack, kBack},
      {"underline_and_blink_keep_colours", kAttrUnderline | kAttrBlink, kFore, kBack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TZlRunColors colors = RunColors(c.attrs, kFore, kBack);
    EXPECT_EQ(colors.text, c.text);
    EXPECT_EQ(colors.back, c.back);
  }
  // Brightening 0xC0 per channel would pass 255, so each channel stops at 0xFF.
  EXPECT_EQ(RunColors(kAttrBold, 0xC0C0C0, 0).text, 0xFFFFFFu);  // each channel capped at 255
}

TEST(PaintRow, SplitsARowWhereColoursOrAttributesChangeAndClipsToTheView) {
  TZlTerminalBuffer buffer;
  buffer.WriteString("plain");
  buffer.SetCharAttrs(kAttrUnderline);
  buffer.WriteString("under");
  buffer.SetCharAttrs(kAttrStrikethrough);
  buffer.SetBackColor(0x0000FF);
  buffer.WriteString("struck");
  TZlPaintView view;
  view.OriginCol = 3;
  view.VisibleCols = 10;  // columns 3..12
  testsupport::RecordingCanvas canvas;
  // The last three arguments are the row and the first and last columns to paint, as the calls
  // below show.
  PaintRow(buffer, view, 1, 1, 80, canvas);
  ASSERT_EQ(canvas.runs.size(), 3u);
  // Columns 3..5 of "plain" give "ain", drawn at view column 0 because column 3 is the origin.
  EXPECT_EQ(canvas.runs[0].text, "ain");
  EXPECT_EQ(canvas.runs[0].column, 0);
  EXPECT_EQ(canvas.runs[1].text, "under");
  EXPECT_TRUE(canvas.runs[1].underline);
  // "struck" starts at column 11, which is view column 8; only columns 11..12 are visible, leaving
  // "st".
  EXPECT_EQ(canvas.runs[2].text, "st");
  EXPECT_EQ(canvas.runs[2].column, 8);
  EXPECT_TRUE(canvas.runs[2].strikethrough);
  EXPECT_EQ(canvas.runs[2].backColor, 0x0000FFu);

  canvas.runs.clear();
  PaintRow(buffer, view, 25, 1, 80, canvas);  // below the view
  PaintRow(buffer, view, 1, 20, 30, canvas);  // right of it
  // Rows or columns outside the view produce no runs at all.
  EXPECT_TRUE(canvas.runs.empty());
}

}  // namespace
}  // namespace terminal
