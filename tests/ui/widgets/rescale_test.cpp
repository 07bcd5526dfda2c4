/*
 * Tests the shared scale state that converts design pixels at 96 per inch to the screen's pixels
 * per inch.
 */
#include "ui/widgets/rescale.h"

#include <gtest/gtest.h>

namespace {

namespace Rescale = ui::Rescale;

class RescaleTest : public testing::Test {
 protected:
  void TearDown() override {
    // The state is shared by all tests, so it is reset to its default after each one.
    Rescale::Current() = Rescale::State{};
  }
};

struct ScaleCase {
  int pixelsPerInch;
  bool formFix;
  int n;
  int scaled;
};

TEST_F(RescaleTest, ScaleValue) {
  // The factor is pixelsPerInch / 96. FormFixOn is set before InitScaleFor in each case, and with
  // it off, values pass through unchanged.
  const ScaleCase cases[] = {
      {96, true, 200, 200},   // the design scale changes nothing
      {120, true, 200, 250},  // 1.25
      {120, true, 2, 2},      // 2.5 rounds to the even 2
      {120, true, 6, 8},      // 7.5 rounds to the even 8
      {144, true, 15, 22},    // 22.5 rounds to the even 22
      {120, false, 200, 200}, // forms not scaled: values stay
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pixelsPerInch << " dpi, " << c.n);
    Rescale::Current().FormFixOn = c.formFix;
    Rescale::InitScaleFor(c.pixelsPerInch);
    EXPECT_EQ(Rescale::ScaleValue(c.n), c.scaled);
  }
}

TEST_F(RescaleTest, FactorFollowsTheScreen) {
  Rescale::InitScaleFor(120);
  EXPECT_EQ(Rescale::Current().Numerator, 120);
  EXPECT_EQ(Rescale::Current().Denominator, 96);
  EXPECT_DOUBLE_EQ(Rescale::Current().Factor, 1.25);
  // InitScale(false) brings the factor back to 1.
  Rescale::InitScale(false);
  EXPECT_DOUBLE_EQ(Rescale::Current().Factor, 1.0);
}

}  // namespace
