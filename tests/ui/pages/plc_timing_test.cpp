// The PLC timings of a serial port worked out from the port's and the radio's settings.
#include "ui/pages/plc_timing.h"

#include <gtest/gtest.h>

namespace {

using ui::page::PlcInputs;
using ui::page::PlcValues;

// Character types: 0 "N_8_1" (10 bits), 1 "N_8_2" (11 bits). Radio bauds: narrow 0 1200, 2 4800;
// wide 3 19200 (10 bits a radio character).
TEST(PlcTiming, ThresholdAndTimeout) {
  struct Case {
    const char* name;
    PlcInputs inputs;
    PlcValues expected;
  };
  const Case cases[] = {
      // 248 - 1200/10 * (248*9/4800 + 0.04 + 9*6/4800) = 186.05
      {"rs232_1200_on_narrow_4800", {1200, 0, 2, true, 62, 10}, {187, 30}},
      // The line fills the buffer faster than the radio empties it: below 0 stores 0.
      {"fast_line_gives_threshold_0", {9600, 0, 2, true, 62, 10}, {0, 4}},
      {"eleven_bit_characters_on_narrow_1200", {600, 1, 0, true, 62, 10}, {142, 65}},
      // 385 bytes is more than the register holds.
      {"threshold_above_255_stores_255", {600, 0, 3, false, 100, 10}, {255, 59}},
      {"no_lead_in_tone", {1200, 0, 2, true, 62, 0}, {191, 30}},
      // A rate of 0 (a list item that is no number) leaves nothing to send in time.
      {"no_serial_rate", {0, 0, 2, true, 62, 10}, {248, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlcValues values = ui::page::ComputePlcValues(c.inputs);
    EXPECT_EQ(values.threshold, c.expected.threshold);
    EXPECT_EQ(values.timeout, c.expected.timeout);
  }
}

TEST(PlcTiming, BaudOfAListItem) {
  EXPECT_EQ(ui::page::SerialBaudOfItem("19,200", false), 19200);
  EXPECT_EQ(ui::page::SerialBaudOfItem("187,500", false), 187500);
  EXPECT_EQ(ui::page::SerialBaudOfItem("automatic", true), 19200);
  EXPECT_EQ(ui::page::SerialBaudOfItem("automatic", false), 0);
  EXPECT_EQ(ui::page::SerialBaudOfItem("", false), 0);
}

TEST(PlcTiming, RadioBaudIndexIsMadeValid) {
  EXPECT_EQ(ui::page::ValidRadioBaudIndex(1, 3, true), 1);
  EXPECT_EQ(ui::page::ValidRadioBaudIndex(-1, 3, true), 3);    // none shown: the unit's
  EXPECT_EQ(ui::page::ValidRadioBaudIndex(4, 9, true), 2);     // neither: narrow's middle
  EXPECT_EQ(ui::page::ValidRadioBaudIndex(-1, -1, false), 1);  // wide's
}

TEST(PlcTiming, RS232IsInPlcModeExceptAcknowledged) {
  EXPECT_TRUE(ui::page::RS232PlcModeFor(0));
  EXPECT_FALSE(ui::page::RS232PlcModeFor(1));
  EXPECT_TRUE(ui::page::RS232PlcModeFor(2));
  EXPECT_TRUE(ui::page::RS232PlcModeFor(-1));  // no mode
}

}  // namespace
