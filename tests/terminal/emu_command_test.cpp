/*
 * Tests command parameters and the integer helpers from int_range.h. Parameters are name/value
 * string pairs; GetBool, GetInt and GetString each take a name, a fallback position and a default.
 */
#include "emu_command.h"

#include <gtest/gtest.h>

#include "int_range.h"

namespace terminal {
namespace {

TEST(TZlEmuCommandParams, ConvertsValuesOrGivesTheDefault) {
  struct Case {
    const char* value;
    bool boolDefault;
    bool expectedBool;
    std::int64_t expectedInt;  // default 99
  };
  // GetBool returns the given default for a word it does not know, such as "maybe". GetInt needs
  // the whole string to be a number, so "12x", " 5" and "" give the default 99, while "-3" parses.
  const Case cases[] = {
      {"Yes", false, true, 99},  {"maybe", true, true, 99}, {"maybe", false, false, 99},
      {"OFF", true, false, 99},  {"t", false, true, 99},    {"0", true, false, 0},
      {"1", false, true, 1},     {"12x", false, false, 99}, {"-3", false, false, -3},
      {"", true, true, 99},      {" 5", false, false, 99},  {"12632256", false, false, 12632256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("value '") + c.value + "'");
    TZlEmuCommandParams params;
    params.Add("V", c.value);
    EXPECT_EQ(params.GetBool("V", 0, c.boolDefault), c.expectedBool);
    EXPECT_EQ(params.GetInt("V", 0, 99), c.expectedInt);
    // GetString returns the stored text unchanged, so the default "d" is never used here.
    EXPECT_EQ(params.GetString("V", 0, "d"), c.value);
  }
}

TEST(TZlEmuCommandParams, LooksUpByExactNameThenByPosition) {
  TZlEmuCommandList list;
  TZlEmuCommandListItem& item = list.AddCommand(TZlEmuCommand::ecCursorPos);
  item.Params.Add("Row", "5");
  item.Params.Add("Col", "7");
  const TZlEmuCommandParams& params = list[0].Params;
  EXPECT_EQ(list[0].Command, TZlEmuCommand::ecCursorPos);
  EXPECT_EQ(params.GetInt("Col", 0, -1), 7);
  // No parameter is named "Top", so position 1 picks the second one added, "Col".
  EXPECT_EQ(params.GetInt("Top", 1, -1), 7);
  EXPECT_EQ(params.GetInt("col", 0, -1), 5);  // names are case-sensitive: falls back to index 0
  // Position 2 is past the two parameters, so the default comes back.
  EXPECT_EQ(params.GetInt("Top", 2, -1), -1);
  EXPECT_EQ(params.GetString("Bottom", -1, "none"), "none");
}

TEST(IntRange, ClampTakesItsBoundsInEitherOrder) {
  EXPECT_EQ(MinInt(3, -2), -2);
  EXPECT_EQ(MaxInt(3, -2), 3);
  // The bounds may come upper first: 15 clamps to 10, and -4 clamps to 1.
  EXPECT_EQ(ClampInt(15, 10, 1), 10);
  EXPECT_EQ(ClampInt(-4, 10, 1), 1);
  EXPECT_EQ(ClampInt(5, 1, 10), 5);
}

}  // namespace
}  // namespace terminal
