// The texts the modem page shows of a unit's state, each against the system's own wording.
#include <gtest/gtest.h>

#include "model/unit/unit_model.h"
#include "ui/pages/page_status_texts.h"

namespace {

using ui::page::StatusColour;
using ui::page::StatusText;

// AlarmText reads its argument as bits, in this order as the expectations show: Temp, PTT, PLL,
// Ant. So 0 is the good "No Alarms", 5 (bits 0 and 2) names Temp and PLL, and 15 names all four.
// 16 sets only a bit past the four, so it gives an empty text that is still coloured as an alarm.
TEST(PageStatusTexts, Alarms) {
  EXPECT_EQ(ui::page::AlarmText(0), (StatusText{"No Alarms", StatusColour::Good}));
  EXPECT_EQ(ui::page::AlarmText(5), (StatusText{"Temp, PLL", StatusColour::Alarm}));
  EXPECT_EQ(ui::page::AlarmText(15), (StatusText{"Temp, PTT, PLL, Ant", StatusColour::Alarm}));
  EXPECT_EQ(ui::page::AlarmText(16), (StatusText{"", StatusColour::Alarm}));
}

TEST(PageStatusTexts, DigitalState) {
  const StatusText expected[] = {
      {"OFF", StatusColour::Default},
      {"ON", StatusColour::Default},
      {"Active Primary", StatusColour::Good},
      {"Active Secondary", StatusColour::Alarm},
      {"Active Primary - No Secondary Detected", StatusColour::Alarm},
      {"Inactive Primary", StatusColour::Alarm},
      {"Inactive Secondary", StatusColour::Good},
      {"Unkown state '9'", StatusColour::Alarm},
  };
  // States 0 to 6 are checked against the rows of the same index. The last row is checked with 9
  // rather than 7, to show that a state the table lacks puts its own number into the text.
  for (int state = 0; state < 8; ++state) {
    SCOPED_TRACE(state);
    EXPECT_EQ(ui::page::DigitalStateText(state == 7 ? 9 : state), expected[state]);
  }
}

// Temperature is the raw value less 40 (65 gives 25, 30 gives -10). RSSI is shown negated, and
// volts are tenths with a leading zero kept (5 gives 0.5). A duty cycle whose flag is false shows
// N/A whatever its number.
TEST(PageStatusTexts, Statistics) {
  EXPECT_EQ(ui::page::TemperatureText(65), "25");
  EXPECT_EQ(ui::page::TemperatureText(30), "-10");
  EXPECT_EQ(ui::page::RssiText(87), "-87 dBm");
  EXPECT_EQ(ui::page::VoltsText(123), "12.3 V");
  EXPECT_EQ(ui::page::VoltsText(5), "0.5 V");
  EXPECT_EQ(ui::page::DutyCycleText(12, true), "12%");
  EXPECT_EQ(ui::page::DutyCycleText(12, false), "N/A");
}

TEST(PageStatusTexts, RadioParameters) {
  model::TRadioSettings radio;
  radio.ChannelStep = 1;
  radio.Bandwidth = 0;
  // The frequency keeps all five decimals. The range drops a zero fraction, so 450.0 shows as 450
  // while 470.5 stays.
  EXPECT_EQ(ui::page::FrequencyText(460.00625), "460.00625 MHz");
  EXPECT_EQ(ui::page::FrequencyRangeText(450.0, 470.5), "(450-470.5) MHz");
  EXPECT_EQ(ui::page::ChannelStepText(radio), "5000 Hz (25 KHz)");
}

// A serial number, alone or in a file title, is padded to eleven digits: 1234567890 gives
// 01234567890. A zero serial or port gives an empty text. An empty path gives an empty title
// whatever the serial.
TEST(PageStatusTexts, StatusBar) {
  EXPECT_EQ(ui::page::SerialNumberText(1234567890), " SN: 01234567890");
  EXPECT_EQ(ui::page::SerialNumberText(0), "");
  EXPECT_EQ(ui::page::ComPortText(3), "Com3");
  EXPECT_EQ(ui::page::ComPortText(0), "");
  EXPECT_EQ(ui::page::FileTitle("/tmp/f.762", 12345), "/tmp/f.762 [00000012345]");
  EXPECT_EQ(ui::page::FileTitle("/tmp/f.762", 0), "/tmp/f.762");
  EXPECT_EQ(ui::page::FileTitle("", 12345), "");
}

TEST(PageStatusTexts, LinkState) {
  model::NullUnitHost host;
  model::TK762Runit unit(host);
  // A unit marked as changed counts as not connected. Once the mark is cleared and the read values
  // are copied to the edited ones, it is synchronized. Any edited field that then differs, here
  // the unit address, makes it not synchronized.
  unit.SetChanged(true);
  EXPECT_EQ(ui::page::LinkStateOf(unit), ui::page::LinkState::NotConnected);
  unit.SetChanged(false);
  unit.AssignReadToEdit();
  EXPECT_EQ(ui::page::LinkStateOf(unit), ui::page::LinkState::Synchronized);
  unit.Edited.Configuration.UnitAddress = 9;
  EXPECT_EQ(ui::page::LinkStateOf(unit), ui::page::LinkState::NotSynchronized);
  EXPECT_EQ(ui::page::LinkStateText(ui::page::LinkState::NotConnected),
            (StatusText{"  Not Connected", StatusColour::Muted}));
  EXPECT_EQ(ui::page::LinkStateText(ui::page::LinkState::Synchronized),
            (StatusText{"  Synchronized", StatusColour::Link}));
  EXPECT_EQ(ui::page::LinkStateText(ui::page::LinkState::NotSynchronized),
            (StatusText{"  Not Synchronized", StatusColour::Maroon}));
}

}  // namespace
