/*
 * Table-driven checks of the int array and int helper functions: insertion at any index, sorted
 * insertion from a start index, clamping, byte split and join, and ceiling.
 */
#include "model/text/int_arrays.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/text/int_helpers.h"

namespace {

using namespace model;
using Ints = std::vector<int>;

TEST(IntArrays, Insert) {
  struct Case {
    std::string_view name;
    Ints array;
    int index, value;
    Ints expected;
  };
  const Case cases[] = {
      {"front", {1, 2}, 0, 9, {9, 1, 2}},
      {"middle_shifts_tail", {1, 2, 3}, 1, 9, {1, 9, 2, 3}},
      {"at_end_appends", {1, 2}, 2, 9, {1, 2, 9}},
      {"past_end_fills_zeros", {1}, 4, 9, {1, 0, 0, 0, 9}},
      {"negative_does_nothing", {1}, -1, 9, {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Ints array = c.array;
    // An index past the end pads with zeros before the value; a negative index leaves the array as
    // it was.
    IntArrayInsert(array, c.index, c.value);
    EXPECT_EQ(array, c.expected);
  }
  Ints array;
  IntArrayAppend(array, 4);
  IntArrayAppend(array, 2);
  EXPECT_EQ(array, (Ints{4, 2}));
}

TEST(IntArrays, InsertSorted) {
  struct Case {
    std::string_view name;
    Ints array;
    int from, value;
    Ints expected;
  };
  const Case cases[] = {
      {"into_empty", {}, 0, 5, {5}},
      {"in_order", {1, 3, 7}, 0, 4, {1, 3, 4, 7}},
      {"smallest", {3, 7}, 0, 1, {1, 3, 7}},
      {"largest", {3, 7}, 0, 9, {3, 7, 9}},
      {"already_there", {1, 3, 7}, 0, 3, {1, 3, 7}},
      {"from_start_index", {9, 1, 3}, 1, 2, {9, 1, 2, 3}},
      {"from_past_end", {1, 3}, 5, 0, {1, 3, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Ints array = c.array;
    // Only the part from the start index on is kept sorted: 9 at index 0 stays first. A value
    // already present is not added again, and a start past the end appends.
    IntArrayInsertSorted(array, c.from, c.value);
    EXPECT_EQ(array, c.expected);
  }
}

TEST(IntHelpers, ClampBytesAndCeiling) {
  EXPECT_EQ(ClampInt(5, 0, 3), 3);
  EXPECT_EQ(ClampInt(-5, 0, 3), 0);
  EXPECT_EQ(ClampInt(2, 0, 3), 2);
  EXPECT_EQ(LoByte(0x12AB), 0xAB);
  EXPECT_EQ(HiByte(0x12AB), 0x12);
  EXPECT_EQ(MakeWord(0xAB, 0x12), 0x12AB);
  EXPECT_EQ(CeilToInt(2.0), 2);
  EXPECT_EQ(CeilToInt(2.01), 3);
  // CeilToInt rounds toward positive infinity, so -2.5 gives -2, not -3.
  EXPECT_EQ(CeilToInt(-2.5), -2);
}

}  // namespace
