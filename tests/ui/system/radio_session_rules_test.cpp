// The rules of an over-radio session on their own: the extra wait per repeater and the message
// that names a wrong modem on the cable.
#include "ui/system/radio_session_rules.h"

#include <gtest/gtest.h>

#include "routing_test_support.h"

namespace {

using uitest::Path;

TEST(RadioSessionRules, EachRepeaterAddsOneAndAHalfSeconds) {
  using ui::radiosession::ExtraRadioDelayFor;
  EXPECT_EQ(ExtraRadioDelayFor(Path({12})).count(), 0);
  EXPECT_EQ(ExtraRadioDelayFor(Path({3, 12})).count(), 1500);
  EXPECT_EQ(ExtraRadioDelayFor(Path({1, 2, 3, 4, 5, 6, 7})).count(), 9000);
  EXPECT_EQ(ExtraRadioDelayFor(Path({})).count(), 0);
}

TEST(RadioSessionRules, TheMismatchNamesBothModems) {
  using ui::radiosession::LocalModemMismatchText;
  EXPECT_EQ(LocalModemMismatchText(1234567890, "Unit_1", 1111111111),
            "Over Radio Configuration Error\r\n"
            "The locally connected modem has serial number 01234567890\r\n"
            "The modem that was used to initiate the configuration over the radio (Unit_1)\r\n"
            " has Serial Number [01111111111]\r\n\r\nPlease reconnected this modem");
  // A modem on the cable that did not name itself is not named; serial number 0 reads "0".
  EXPECT_EQ(LocalModemMismatchText(std::nullopt, "North", 0),
            "Over Radio Configuration Error\r\n"
            "The modem that was used to initiate the configuration over the radio (North)\r\n"
            " has Serial Number [0]\r\n\r\nPlease reconnected this modem");
  EXPECT_EQ(LocalModemMismatchText(0, "North", 5),
            "Over Radio Configuration Error\r\n"
            "The locally connected modem has serial number 0\r\n"
            "The modem that was used to initiate the configuration over the radio (North)\r\n"
            " has Serial Number [00000000005]\r\n\r\nPlease reconnected this modem");
}

}  // namespace
