#include "model/text/text_builder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using model::TextBuilder;

// Pieces of every kind, enough of them to outgrow each starting room several times over; the
// text must be what plain string appends give, whatever the room it started with.
TEST(TextBuilder, GrowsToAnyLengthWithTheSameText) {
  for (const std::size_t room : {std::size_t{0}, std::size_t{1}, TextBuilder::kShortRoom,
                                 std::size_t{1024}}) {
    SCOPED_TRACE(room);
    TextBuilder text(room);
    std::string expected;
    for (int i = 0; i < 200; ++i) {
      text.Append(" &P");
      text.AppendDecimal(i * 1009 - 100000);
      text.Append('=');
      text.Append(std::string_view());  // an item without a text, as a code without an item
      text.AppendGeneral(460.00625 + i, 15);
      expected += " &P" + std::to_string(i * 1009 - 100000) + "=" +
                  std::to_string(460 + i) + ".00625";
      ASSERT_EQ(text.View(), expected);
    }
    EXPECT_EQ(text.Size(), expected.size());
    EXPECT_EQ(text.Take(), expected);
  }
}

// The longest pieces fit whatever room is left: the extremes of a 64-bit value, and a double of
// 15 digits with its sign and exponent.
TEST(TextBuilder, LongestNumbers) {
  TextBuilder text(0);
  text.AppendDecimal(std::numeric_limits<std::int64_t>::min());
  text.Append('|');
  text.AppendDecimal(std::numeric_limits<std::int64_t>::max());
  text.Append('|');
  text.AppendGeneral(-1.23456789012345e-300, 15);
  EXPECT_EQ(text.Take(), "-9223372036854775808|9223372036854775807|-1.23456789012345e-300");
}

// Small values are copied whole from a table with the bytes behind them, larger ones converted:
// every value across the border, and the borders of the digit counts, read as std::to_string
// writes them, whether the room is ample or ends exactly at a value's last digit.
TEST(TextBuilder, DecimalsAsToString) {
  std::vector<std::int64_t> values;
  for (std::int64_t v = -1100; v <= 1100; ++v) values.push_back(v);
  for (const std::int64_t v : {9999L, 10000L, 99999L, 100000L, 2147483647L, -2147483648L})
    values.push_back(v);
  for (const std::size_t room : {std::size_t{0}, std::size_t{1}, TextBuilder::kShortRoom}) {
    SCOPED_TRACE(room);
    TextBuilder text(room);
    std::string expected;
    for (const std::int64_t v : values) {
      text.AppendDecimal(v);
      text.Append(',');
      expected += std::to_string(v) + ",";
    }
    EXPECT_EQ(text.Take(), expected);
  }
  for (const std::int64_t v : {0, 7, 42, 999}) {
    const std::string digits = std::to_string(v);
    TextBuilder exact(digits.size());
    exact.AppendDecimal(v);
    EXPECT_EQ(exact.Take(), digits);
  }
}

// A run writes its pieces in the room asked for once, short pieces whole into the spare bytes:
// runs that fill the room exactly, or leave it nearly all unused, give the text that appends
// give, whatever the room the builder started with.
TEST(TextBuilder, RunsAsAppends) {
  constexpr std::array<char, 8> kPrefix = {' ', '&', 'P', '9', '9', '=', '?', '?'};
  for (const std::size_t room : {std::size_t{0}, std::size_t{1}, TextBuilder::kShortRoom}) {
    SCOPED_TRACE(room);
    TextBuilder run(room);
    TextBuilder appended(room);
    for (int i = 0; i < 300; ++i) {
      const std::int64_t value = i % 3 == 0 ? i : i * 100003 - 20000000;
      const std::size_t exact = 6 + 1 + std::to_string(value).size();
      run.AppendRun(i % 2 == 0 ? exact : 40, [&](char* out) {
        out = TextBuilder::WriteShort(out, kPrefix, 6);
        out = TextBuilder::WriteChar(out, ':');
        return TextBuilder::WriteDecimal(out, value);
      });
      appended.Append(" &P99=:");
      appended.AppendDecimal(value);
    }
    EXPECT_EQ(run.Take(), appended.Take());
  }
}

// Taking the text leaves the builder empty and ready for the next one.
TEST(TextBuilder, TakeStartsAnew) {
  TextBuilder text;
  text.Append("first text, longer than the starting room");
  EXPECT_EQ(text.Take(), "first text, longer than the starting room");
  EXPECT_EQ(text.Size(), 0u);
  EXPECT_EQ(text.Take(), "");
  text.Append("second");
  EXPECT_EQ(text.Take(), "second");
}

}  // namespace
