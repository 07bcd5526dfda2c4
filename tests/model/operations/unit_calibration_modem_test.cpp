// Calibration against the fake modem: the steps through the calibration dialog (each scroll
// bar move one key, the unit's answer the value shown, save or cancel), the signal strength
// default, and the steps that must not run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unit_on_fake_modem.h"

namespace modeltest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Lines = std::vector<std::string>;

class Calibration : public UnitOnFakeModem {
 protected:
  Calibration() {
    useLocal();
    modem.editLocal([](testsupport::FakeUnit& unit) { unit.protectedMode = true; });
  }
};

TEST_F(Calibration, StepsThroughTheDialog) {
  const struct {
    std::string_view name;
    int step;
    bool save;
    std::string_view caption;
    std::string_view keys;  // sent after "AT#C<step>\r"
    int stored;             // the unit's value afterwards
  } cases[] = {
      {"power_level_saved", 0, true, "Calibrate Power Level 0 (10mW)", ".>,<,\r", 127},
      {"power_level_cancelled", 3, false, "Calibrate Power Level 3 (500mW)", ".>,<,\x1b", 128},
      {"frequency_offset", 4, true, "Calibrate Frequency Offset", ".>,<,\r", 127},
      {"modulation_balance", 6, true, "Calibrate Modualtion Balance", ".>,<,\r", 127},
  };
  // Scroll bar positions: one up, far up, one down, far down, one down.
  host.calibrationMoves = {129, 140, 144, 100, 127};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    modem.transcript().clear();
    host.calibrationCaptions.clear();
    host.calibrationValues.clear();
    host.calibrationSave = c.save;
    EXPECT_TRUE(local.CalibrateRadio(c.step));
    const std::string command = "AT#C" + std::to_string(c.step) + "\r";
    EXPECT_EQ(received(), "ATI4\r" + command + std::string(c.keys));
    EXPECT_THAT(host.calibrationCaptions, ElementsAre(std::string(c.caption)));
    // The unit's answers, not the scroll bar, give the values: the move to 140 is one ">",
    // which the unit answers with 145.
    EXPECT_THAT(host.calibrationValues, ElementsAre(128, 129, 145, 144, 128, 127));
    EXPECT_EQ(modem.local().calibration[c.step], c.stored);
    EXPECT_FALSE(local.Link->IsOpen());
    EXPECT_EQ(host.cursorShows, 0);
  }
}

// A unit that does not answer with the step's prompt shows no dialog; it is sent ESC, as a
// cancelled step is, and the step fails.
TEST_F(Calibration, NoPromptNoDialog) {
  modem.editLocal([](testsupport::FakeUnit& unit) { unit.protectedMode = false; });
  local.SetChanged(false);
  EXPECT_FALSE(local.CalibrateRadio(1));
  EXPECT_THAT(host.calibrationCaptions, IsEmpty());
  EXPECT_EQ(received(), "ATI4\rAT#C1\r\x1b");
  EXPECT_TRUE(local.Changed);
  EXPECT_TRUE(local.StatusStale);
}

TEST_F(Calibration, StepsThatDoNotRun) {
  EXPECT_FALSE(local.CalibrateRadio(7));
  EXPECT_FALSE(local.CalibrateRadio(-1));
  EXPECT_EQ(received(), "");
  local.StoredIdentity.SerialNumber = 99;
  EXPECT_FALSE(local.CalibrateRadio(0));
  EXPECT_TRUE(local.DifferentUnit);
  EXPECT_EQ(received(), "ATI4\r");
  EXPECT_THAT(host.calibrationCaptions, IsEmpty());
}

TEST_F(Calibration, SignalStrengthDefault) {
  EXPECT_TRUE(local.CalibrateSignalStrengthVerified());
  EXPECT_EQ(received(), "\rATI4\rAT#C8\ryy");
}

TEST_F(Calibration, SignalStrengthDefaultRefused) {
  useLocal(ShortTimings());
  modem.answerWith("ERROR\r\n", 2);
  EXPECT_FALSE(local.CalibrateSignalStrengthVerified());
  EXPECT_EQ(received(), "\rATI4\rAT#C8\r");  // no "y" without the question
  EXPECT_TRUE(local.StatusStale);
}

}  // namespace
}  // namespace modeltest
