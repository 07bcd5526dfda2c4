/*
 * Checks that NextUniqueNumber starts at zero or above and grows by exactly one on each call.
 */
#include "model/program/unique_name.h"

#include <gtest/gtest.h>

namespace {

TEST(UniqueName, EachCallReturnsTheNextNumber) {
  const std::int32_t first = model::NextUniqueNumber();
  EXPECT_GE(first, 0);
  EXPECT_EQ(model::NextUniqueNumber(), first + 1);
  EXPECT_EQ(model::NextUniqueNumber(), first + 2);
}

}  // namespace
