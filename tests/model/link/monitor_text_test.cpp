/*
 * Table-driven checks of the monitor's text helpers. Each case runs under SCOPED_TRACE with its
 * name.
 */
#include "model/link/monitor_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace model;

// A lone LF becomes CRLF, and CRLF stays as it is. A lone CR is dropped, and an LF CR pair becomes
// one CRLF.
TEST(MonitorText, NormaliseLineBreaks) {
  struct Case {
    std::string_view name, text, expected;
  };
  const Case cases[] = {
      {"lone_lf_becomes_crlf", "a\nb", "a\r\nb"},
      {"crlf_stays_crlf", "RSSI -87\r\nRSSI -90\r\n", "RSSI -87\r\nRSSI -90\r\n"},
      {"lone_cr_dropped_alone", "a\rb", "ab"},
      {"cr_at_the_end", "ab\r", "ab"},
      {"lf_cr_pair", "a\n\rb", "a\r\nb"},
      {"plain", "OK", "OK"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NormaliseLineBreaks(c.text), c.expected);
  }
}

// Only the last line is edited, with column as the cursor. CR sends it to 0 and later bytes
// overwrite, so "AB\rC" gives "CB" at column 1. Backspace stops at 0, NUL is skipped, and a column
// past the end appends.
TEST(MonitorText, AppendTextToLinesActsLikeATerminal) {
  struct Case {
    std::string_view name;
    std::string text;
    int column;
    std::string_view data;
    std::string expectedText;
    int expectedColumn;
  };
  const Case cases[] = {
      {"cr_returns_and_overwrites", "", 0, "AB\rC", "CB", 1},
      {"lf_starts_a_line", "", 0, "ab\ncd", "ab\r\ncd", 2},
      {"backspace_then_overwrite", "abc", 3, "\b\bX", "aXc", 2},
      {"backspace_stops_at_zero", "ab", 0, "\bZ", "Zb", 1},
      {"nul_ignored", "", 0, std::string_view("a\0b", 3), "ab", 2},
      {"only_last_line_touched", "first\r\nxy", 0, "Q", "first\r\nQy", 1},
      {"column_past_line_end_appends", "ab", 7, "c", "abc", 3},
      {"crlf_stream", "", 0, "OK\r\nOK\r\n", "OK\r\nOK\r\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = c.text;
    int column = c.column;
    // The last three arguments name the backspace, line feed and carriage return characters.
    AppendTextToLines(text, column, c.data, '\b', '\n', '\r');
    EXPECT_EQ(text, c.expectedText);
    EXPECT_EQ(column, c.expectedColumn);
  }
}

// Past max, only the newest keep lines stay and the count dropped is returned. For example, 21
// lines with keep 10 drops 11.
TEST(MonitorText, TrimStringsToMax) {
  struct Case {
    std::string_view name;
    int count, keep, max, deleted;
  };
  const Case cases[] = {
      {"under_max", 20, 10, 20, 0},
      {"over_max_keeps_keep", 21, 10, 20, 11},
      {"keep_zero_clears", 5, 0, 4, 5},
      {"keep_above_count", 5, 9, 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines;
    for (int i = 0; i < c.count; ++i) lines.push_back(std::to_string(i));
    EXPECT_EQ(TrimStringsToMax(lines, c.keep, c.max), c.deleted);
    ASSERT_EQ(static_cast<int>(lines.size()), c.count - c.deleted);
    if (!lines.empty()) {
      EXPECT_EQ(lines.back(), std::to_string(c.count - 1));  // the newest stay
    }
  }
}

}  // namespace
