// What the pages ask of a unit model without a modem: power and band-width texts, the product
// range, the comparison and exchange of two unit models' radios and identities, the calibration
// texts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/unit/unit_model.h"

namespace modeltest {
namespace {

using model::TK762Runit;
using ::testing::ElementsAre;

// Two units share one host, and most tests work on a.
class PageServices : public ::testing::Test {
 protected:
  model::NullUnitHost host;
  TK762Runit a{host};
  TK762Runit b{host};
};

// Power texts and the product range are looked up from this board type and variant pair in the
// stored identity.
void SetBoard(TK762Runit& unit, int boardType, int variant) {
  unit.StoredIdentity.RadioBoardType = static_cast<std::uint8_t>(boardType);
  unit.StoredIdentity.RadioVariant = static_cast<std::uint8_t>(variant);
}

TEST_F(PageServices, PowerTextsOfTheStoredBoard) {
  SetBoard(a, 0, 1);  // "Q310W"
  std::vector<std::string> list{"old"};
  // PowerLevelList replaces the list's contents, so "old" is gone. Each text is padded to five
  // characters.
  a.PowerLevelList(list);
  EXPECT_THAT(list, ElementsAre(" 10mW", " 25mW", "100mW", "500mW"));
  SetBoard(a, 0, 0);  // "Q310"
  a.Read.Radio.PowerIndex = 3;
  // PowerIndex 3 on this board gives "   5W". Index 4 is out of range for it and gives empty text.
  EXPECT_EQ(a.PowerLevelText(), "   5W");
  EXPECT_EQ(a.CalibrationCaption(1), "Calibrate Power Level 1 (1W)");
  EXPECT_EQ(a.PowerLevelTextOf(4), "");
}

TEST_F(PageServices, RadioTextsAndProductRange) {
  a.Read.Radio.Bandwidth = 0;
  EXPECT_EQ(a.BandwidthTextOf(), "Wide");
  EXPECT_EQ(a.BandwidthKHzTextOf(), "25");
  // The same index gives half the rate at narrow bandwidth: 19200 at bandwidth 0 and 9600 at 1.
  EXPECT_EQ(a.RadioBaudBits(3), 19200);
  a.Read.Radio.Bandwidth = 1;
  EXPECT_EQ(a.RadioBaudBits(3), 9600);

  SetBoard(a, 2, 0);  // "Q20V"
  // LoadProductRange writes the board's frequency limits into Read.Radio. Two boards can share one
  // product index.
  a.LoadProductRange();
  EXPECT_EQ(a.GetProductIndex(), 0);
  EXPECT_DOUBLE_EQ(a.Read.Radio.TxMin, 0.0);
  EXPECT_DOUBLE_EQ(a.Read.Radio.RxMax, 100.0);
  SetBoard(a, 0, 1);  // "Q310W": the Q310's range
  a.LoadProductRange();
  EXPECT_EQ(a.GetProductIndex(), 3);
  EXPECT_DOUBLE_EQ(a.Read.Radio.RxMin, 300.0);
  EXPECT_DOUBLE_EQ(a.Read.Radio.TxMax, 512.0);
}

// Each case gives the other unit its own host and changes one aspect against a's defaults. A range
// counts as different when any one limit differs.
TEST_F(PageServices, CompareRadios) {
  const struct {
    std::string_view name;
    std::function<void(TK762Runit&)> change;
    std::string_view text;
  } cases[] = {
      {"alike", [](TK762Runit&) {}, ""},
      {"band_width", [](TK762Runit& u) { u.Read.Radio.Bandwidth = 0; },
       "Modem band-widths are not the same."},
      {"one_range_limit", [](TK762Runit& u) { u.Read.Radio.RxMax = 470.5; },
       "Modem frequency ranges are not the same."},
      {"power_levels", [](TK762Runit& u) { SetBoard(u, 0, 1); },
       "Modem power level ranges are not the same."},
      {"all_three",
       [](TK762Runit& u) {
         u.Read.Radio.Bandwidth = 0;
         u.Read.Radio.TxMin = 449.0;
         SetBoard(u, 2, 0);
       },
       "Modem band-widths are not the same.\r\nModem frequency ranges are not the same.\r\n"
       "Modem power level ranges are not the same."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    model::NullUnitHost otherHost;
    TK762Runit other{otherHost};
    c.change(other);
    std::string text = "stale";
    // True only when no difference is found. The text is overwritten, not appended to, and its
    // lines are joined with CRLF in the order band-width, frequency, power.
    EXPECT_EQ(a.CompareRadios(other, text), c.text.empty());
    EXPECT_EQ(text, c.text);
  }
}

// Alike radios travel with the identities; different ones stay, and both models forget what was
// read from their units.
TEST_F(PageServices, AssignFromExchangesIdentities) {
  // Identities are always swapped. When radios are alike, y takes x's 455 MHz and x gets y's 460
  // MHz. Only y keeps x's read flags, and only when alike, while x always loses them. Both end up
  // changed, but only x is marked status-stale.
  for (bool alike : {true, false}) {
    SCOPED_TRACE(alike ? "alike" : "different");
    TK762Runit x{host};
    TK762Runit y{host};
    x.StoredIdentity.SerialNumber = 1111111111;
    y.StoredIdentity.SerialNumber = 2222222222;
    x.Read.Radio.TxFrequency = 455.0;
    y.Read.Radio.Bandwidth = alike ? 1 : 0;
    x.ConfigurationRead = true;
    x.Firmware3Features = true;
    x.SetChanged(false);
    y.SetChanged(false);
    x.AssignFrom(y);
    EXPECT_EQ(x.StoredIdentity.SerialNumber, 2222222222);
    EXPECT_EQ(y.StoredIdentity.SerialNumber, 1111111111);
    EXPECT_DOUBLE_EQ(y.Read.Radio.TxFrequency, alike ? 455.0 : 460.0);
    EXPECT_DOUBLE_EQ(x.Read.Radio.TxFrequency, alike ? 460.0 : 455.0);
    EXPECT_FALSE(x.ConfigurationRead);
    EXPECT_EQ(y.ConfigurationRead, alike);
    EXPECT_EQ(y.Firmware3Features, alike);
    EXPECT_TRUE(x.Changed);
    EXPECT_TRUE(y.Changed);
    EXPECT_TRUE(x.StatusStale);
    EXPECT_FALSE(y.StatusStale);
  }
}

// Reset clears the stored identity and the read flag and marks the unit changed.
TEST_F(PageServices, ResetForgetsTheUnit) {
  a.StoredIdentity.SerialNumber = 1234567890;
  a.ConfigurationRead = true;
  a.SetChanged(false);
  a.Reset();
  EXPECT_EQ(a.StoredIdentity, model::TUnitIdentification{});
  EXPECT_FALSE(a.ConfigurationRead);
  EXPECT_TRUE(a.Changed);
}

// The number must follow the exit marker and run to the end of the text or to a line break,
// anywhere in the text. A missing marker, a missing number or a non-digit after it gives -1.
TEST(CalibrationPromptIndex, ValueAfterTheMarker) {
  const struct {
    std::string_view text;
    int index;
  } cases[] = {
      {"<ESC>:   exit and restore  128", 128},
      {"Calibrating PL0:\r\n<CR>:   save\r\n<ESC>:   exit and restore  7\r\n", 7},
      {"<CR>:   save", -1},
      {"<ESC>:   exit and restore  12x", -1},
      {"<ESC>:   exit and restore", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(TK762Runit::CalibrationPromptIndex(c.text), c.index);
  }
}

}  // namespace
}  // namespace modeltest
