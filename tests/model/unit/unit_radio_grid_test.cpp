#include <gtest/gtest.h>

#include <charconv>
#include <string>

#include "model/unit/unit_model.h"

namespace model {
namespace {

NullUnitHost& Host() {
  static NullUnitHost host;
  return host;
}

constexpr std::int64_t kQ310BaseHz = 300000000;
constexpr std::int64_t kStepHz = 6250;

// A decimal MHz text as whole Hz cut to 100 Hz, the way the unit takes a frequency.
std::int64_t HzCutTo100(const std::string& mhz) {
  const std::size_t point = mhz.find('.');
  std::string fraction = point == std::string::npos ? "" : mhz.substr(point + 1);
  fraction.resize(6, '0');
  const std::int64_t whole = std::stoll(mhz.substr(0, point));
  return (whole * 1000000 + std::stoll(fraction)) / 100 * 100;
}

// What the unit reports for a stored frequency: MHz with 4 decimals, cut (not rounded).
std::string ReportedText(std::int64_t hz) {
  std::string fraction = std::to_string(hz % 1000000 / 100);
  return std::to_string(hz / 1000000) + "." + std::string(4 - fraction.size(), '0') + fraction;
}

double ReadBack(double sentMHz) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, sentMHz,
                                 std::chars_format::general, 15).ptr;
  const std::int64_t hz = HzCutTo100(std::string(buffer, end));
  const std::int64_t onGrid = kQ310BaseHz + (hz - kQ310BaseHz) / kStepHz * kStepHz;
  const std::string shown = ReportedText(onGrid);
  double value = 0;
  std::from_chars(shown.data(), shown.data() + shown.size(), value);
  return value;
}

TEST(TK762Runit, EveryChannelOfTheGridSurvivesTheRadioRoundTrip) {
  // The radio command sends each odd 6.25 kHz channel 50 Hz high; the unit stores it on its grid
  // and reports it cut to 100 Hz; reading takes the 50 Hz back.
  for (int k = 0; k <= 3200; ++k) {
    const double f = 450.0 + k * 0.00625;
    const double sent = (k % 2 != 0) ? f + 0.00005 : f;
    TK762Runit unit(Host());
    unit.ProductIndex = 2;
    unit.Read.Radio.TxFrequency = ReadBack(sent);
    unit.Read.Radio.RxFrequency = ReadBack(sent);
    unit.AdjustRadioFrequencies();
    ASSERT_NEAR(unit.Read.Radio.TxFrequency, f, 1e-8) << k;
    ASSERT_NEAR(unit.Read.Radio.RxFrequency, f, 1e-8) << k;
    ASSERT_EQ(unit.Read.Radio.TxMin, 450.0);
    ASSERT_EQ(unit.Read.Radio.TxMax, 470.0);
  }
}

// The frequencies of a read, and those the radio configuration puts into the record, go on the
// grid alike.
TEST(TK762Runit, GridAdjustmentOfReadAndTakenFrequencies) {
  struct Case {
    std::string_view name;
    int product;
    int step;
    double read;
    double adjusted;
  };
  const Case cases[] = {
      {"odd_channel", 2, 0, 460.0062, 460.00625},
      {"even_channel", 2, 0, 460.0125, 460.0125},
      {"variant_index_3_is_q310", 3, 0, 460.0062, 460.00625},
      {"bit_7_of_product_ignored", 0x82, 0, 460.0062, 460.00625},
      {"5khz_step_untouched", 2, 1, 460.0062, 460.0062},
      {"off_grid_left_alone", 2, 0, 460.003, 460.003},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TK762Runit unit(Host());
    unit.ProductIndex = c.product;
    unit.Read.Radio.ChannelStep = static_cast<std::uint8_t>(c.step);
    unit.Read.Radio.TxFrequency = c.read;
    unit.Read.Radio.TxMin = 450.0062;  // an odd channel as a range limit comes back too
    unit.AdjustRadioFrequencies();
    EXPECT_NEAR(unit.Read.Radio.TxFrequency, c.adjusted, 1e-9);
    EXPECT_NEAR(unit.Read.Radio.TxMin, c.step == 0 ? 450.00625 : 450.0062, 1e-9);

    TK762Runit configured(Host());
    configured.ProductIndex = c.product;
    configured.TakeRadioSettings(c.step, 3, c.read, c.read);
    EXPECT_EQ(configured.Read.Radio.ChannelStep, c.step);
    EXPECT_EQ(configured.Read.Radio.PowerIndex, 3);
    EXPECT_NEAR(configured.Read.Radio.TxFrequency, c.adjusted, 1e-9);
    EXPECT_NEAR(configured.Read.Radio.RxFrequency, c.adjusted, 1e-9);
  }
}

}  // namespace
}  // namespace model
