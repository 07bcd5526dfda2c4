/*
 * Checks the frequency rules for each product: validity against the channel-step grid and range,
 * the nearest valid frequency, validation of typed text, the product read from a unit name, and
 * the power and step labels. Validity and nearest value are compared with a 1e-9 tolerance because
 * both are doubles in MHz.
 */
#include "model/unit/frequency_model.h"

#include <gtest/gtest.h>

namespace model {
namespace {

using namespace Q310VGlobals;

struct FrequencyCase {
  std::string_view name;
  int product;
  int step;
  double f;
  double min;
  double max;
  bool valid;
  double nearest;
};
// An off-grid value moves to the nearest channel, and a value exactly half a channel off goes to
// the even one: 460.003125 becomes 460.0. A value below the product's range is raised to the
// product minimum, and a value above the maximum is clamped even when that leaves it off grid.
const FrequencyCase kFrequencies[] = {
    {"odd_6250_channel_on_grid", 2, kStep6250, 460.00625, 450.0, 470.0, true, 460.00625},
    {"off_grid_moves_down", 2, kStep6250, 460.003, 450.0, 470.0, false, 460.0},
    {"off_grid_moves_up", 2, kStep6250, 460.004, 450.0, 470.0, false, 460.00625},
    {"6250_channel_off_5000_grid", 2, kStep5000, 460.00625, 450.0, 470.0, false, 460.005},
    {"5000_grid", 2, kStep5000, 460.005, 450.0, 470.0, true, 460.005},
    {"below_product_raises_to_product", 1, kStep6250, 99.0, 0.0, 300.0, false, 100.0},
    // The maximum is only lowered when the minimum was not raised: 550 MHz passes on product 2.
    {"raised_min_keeps_max", 2, kStep6250, 550.0, 0.0, 600.0, true, 550.0},
    {"max_lowered_when_min_not_raised", 2, kStep6250, 550.0, 400.0, 600.0, false, 512.0},
    {"above_max_clamps_off_grid", 2, kStep6250, 480.0, 450.0, 470.003, false, 470.003},
    {"half_channel_rounds_to_even", 2, kStep6250, 460.003125, 450.0, 470.0, false, 460.0},
    {"below_grid_base", 2, kStep6250, 299.0, 0.0, 512.0, false, 300.0},
    {"q20v_base_zero", 0, kStep6250, 50.00625, 0.0, 100.0, true, 50.00625},
    {"q20v_negative", 0, kStep6250, -1.0, -5.0, 100.0, false, 0.0},
    {"unknown_product_is_q310", 7, kStep6250, 460.00625, 450.0, 470.0, true, 460.00625},
    {"absurd_frequency", 2, kStep6250, 1e300, 450.0, 470.0, false, 470.0},
};

TEST(Q310VGlobals, ValidAndNearestFrequencies) {
  for (const auto& c : kFrequencies) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsValidFrequency(c.product, c.step, c.f, c.min, c.max), c.valid);
    EXPECT_NEAR(NearestValidFrequency(c.product, c.step, c.f, c.min, c.max), c.nearest, 1e-9);
  }
}

TEST(Q310VGlobals, EveryGridChannelIsValidAndItsOwnNearest) {
  // Grid values computed as a user types them (decimal MHz), not as multiples in Hz.
  for (int k = 0; k <= 3200; ++k) {
    // Built by adding decimal steps, so rounding error must not make a grid value count as off
    // grid.
    const double f = 450.0 + k * 0.00625;
    ASSERT_TRUE(IsValidFrequency(2, kStep6250, f, 450.0, 470.0)) << k;
    ASSERT_NEAR(NearestValidFrequency(2, kStep6250, f, 450.0, 470.0), f, 1e-9) << k;
  }
}

TEST(Q310VGlobals, TypedFrequencies) {
  struct Case {
    std::string_view text;
    double value;
    std::string_view shown;
    bool changed;
  };
  // Spaces, a sign and an exponent are accepted, and the value is shown with five decimals.
  // Changed is set only when the value differs from what was typed. Text that is not one finite
  // number becomes 450.0, the product minimum brought into range, and 999 is clamped to 470.0.
  const Case cases[] = {
      {"460.00625", 460.00625, "460.00625", false},
      {" 460.0125 ", 460.0125, "460.01250", false},
      {"+460", 460.0, "460.00000", false},
      {"460.003", 460.0, "460.00000", true},
      {"4.6e2", 460.0, "460.00000", false},
      {"460,0", 450.0, "450.00000", true},  // not a number: product minimum, then into range
      {"", 450.0, "450.00000", true},
      {"abc", 450.0, "450.00000", true},
      {"nan", 450.0, "450.00000", true},
      {"inf", 450.0, "450.00000", true},
      {"1e999", 450.0, "450.00000", true},
      {"999", 470.0, "470.00000", true},
      {"++460", 450.0, "450.00000", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const FrequencyEntry entry = ValidateFrequencyText(2, c.text, kStep6250, 450.0, 470.0);
    EXPECT_NEAR(entry.value, c.value, 1e-9);
    EXPECT_EQ(entry.text, c.shown);
    EXPECT_EQ(entry.changed, c.changed);
  }
}

TEST(Q310VGlobals, ProductOfName) {
  struct Case {
    std::string_view name;
    int product;
  };
  // Q310 in a name outweighs Q20V wherever it stands, and Q110 also outweighs Q20V. Q20V alone
  // gives 0.
  const Case cases[] = {
      {"Q310W V1.07", 2}, {"Q20V Q310", 2}, {"Q110 Q20V", 1}, {"x Q20V", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ProductOfName(c.name), c.product) << c.name;
  // The match is case-sensitive: lower-case q310 throws EUnitTypeName with the message shown.
  try {
    ProductOfName("q310");
    ADD_FAILURE() << "no exception";
  } catch (const EUnitTypeName& e) {
    EXPECT_STREQ(e.what(),
                 "Determine product total frequency range: Invalid Unit Type Name: 'q310'");
  }
}

TEST(Q310VGlobals, PowerAndStepTexts) {
  struct Variant {
    int boardType;
    int variant;
    int index;
    std::string_view topLevel;
  };
  const Variant variants[] = {
      {0, 0, 2, "   5W"}, {0, 1, 3, "500mW"}, {1, 0, 1, "   5W"}, {2, 0, 0, "   5W"}, {9, 9, 0, "   5W"},
  };
  for (const auto& v : variants) {
    SCOPED_TRACE(v.boardType * 10 + v.variant);
    EXPECT_EQ(ProductVariantIndex(v.boardType, v.variant), v.index);
    EXPECT_EQ(PowerLevelText(v.index, 3), v.topLevel);
  }
  // Labels are right-aligned to five characters. A level or index outside the table gives an empty
  // text, and the list form joins the labels with CRLF.
  EXPECT_EQ(PowerLevelText(3, 0), " 10mW");
  EXPECT_EQ(PowerLevelText(0, 4), "");
  EXPECT_EQ(PowerLevelsText(0), " 10mW\r\n 25mW\r\n100mW\r\n500mW");
  EXPECT_EQ(PowerLevelsText(3), "");
  EXPECT_EQ(ChannelStepText(0), "6250 Hz");
  EXPECT_EQ(ChannelStepText(1), "5000 Hz");
  EXPECT_EQ(ChannelStepText(2), "");
}

}  // namespace
}  // namespace model
