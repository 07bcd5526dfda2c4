// Values a unit reports beyond what its items hold, read from the fake modem: never cut to fit or
// clamped into the model, listed with the tokens not understood, and told to the user after the
// read with the other items the read could not take.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "model/link/line_monitor.h"
#include "temp_dir.h"
#include "unit_on_fake_modem.h"

namespace modeltest {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

class ValuesBeyondTheItems : public UnitOnFakeModem {};

// A unit reporting S7:300 and \T999: the read wraps neither into its field (S7=44, \T=231), keeps
// the values read before for those two items, takes every other item, and lists the two.
TEST_F(ValuesBeyondTheItems, ConfigurationReadKeepsTheValuesReadBefore) {
  modem.editLocal([](testsupport::FakeUnit& unit) {
    unit.settings.registers[7] = 300;
    unit.settings.registers[8] = 9;
    unit.settings.set("\\T", 999);
    unit.settings.set("&U", 42);
  });
  openLocal();
  ASSERT_TRUE(local.IdentifyConnected());
  ASSERT_TRUE(local.ReadConfiguration());
  const model::TUnitConfiguration& read = local.Read.Configuration;
  EXPECT_EQ(read.SRegisters[7], 5);
  EXPECT_EQ(read.InactivityTimeout, 60);
  EXPECT_EQ(read.SRegisters[8], 9);
  EXPECT_EQ(read.UnitAddress, 42);
  EXPECT_EQ(local.Edited.Configuration.SRegisters[7], 5);
  EXPECT_EQ(local.UnknownTokenText, " \\T999 S7:300");
  EXPECT_EQ(local.ClampedTokenText, "");
}

constexpr const char* kNotUnderstood =
    "Items of the unit's answer not understood (their settings keep their previous values):";
constexpr const char* kOutOfBounds =
    "Items of the unit's answer out of bounds (set to the nearest allowed value or the default):";

// What a read could not take as it stood is told once, in one message after the read, and listed
// in the page's log (the link's monitor) and the serial log file; a frequency range that does not
// read in the words of its error. A read with nothing odd tells nothing.
TEST_F(ValuesBeyondTheItems, WhatAReadCouldNotTakeIsToldOnceAndLogged) {
  const struct {
    std::string_view name;
    std::string_view extra;  // a line of the configuration's answer
    model::MessageKind kind;
    std::vector<std::string> told;  // the message's paragraphs, each a line of the log
  } cases[] = {
      {"value_beyond_its_item", "S07:300", model::MessageKind::Warning,
       {std::string(kNotUnderstood) + " S07:300"}},
      {"tx_range_that_does_not_read", "FT=460.0000 (abc-470.0)", model::MessageKind::Error,
       {"Error loading valid TX frequency Range", std::string(kNotUnderstood) + " (abc-470.0)"}},
      {"rx_range_beyond_a_number", "FR=460.0000 (450.0-1e400)", model::MessageKind::Error,
       {"Error loading valid RX frequency Range",
        std::string(kNotUnderstood) + " (450.0-1e400)"}},
      {"unknown_and_out_of_bounds", "Zork &U200", model::MessageKind::Warning,
       {std::string(kNotUnderstood) + " Zork", std::string(kOutOfBounds) + " &U200"}},
      {"nothing_odd", "", model::MessageKind::Warning, {}},
  };
  testsupport::TempDir folder;
  local.OwnLink->CommsLogFileName = (folder.path() / "serial.log").string();
  model::LineMonitor monitor;
  local.OwnLink->AttachMonitor(&monitor, 1000, false, 1000);
  openLocal();
  ASSERT_TRUE(local.IdentifyConnected());
  std::string configuration;
  for (const std::string& line : modem.local().configurationLines()) configuration += line + "\r\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    host.messages.clear();
    monitor.clear();
    modem.answerWith(configuration + std::string(c.extra) + "\r\nOK\r\n");
    ASSERT_TRUE(local.ReadConfiguration());
    // A range that does not read leaves the one read before it.
    EXPECT_EQ(local.Read.Radio.TxMin, 450.0);
    EXPECT_EQ(local.Read.Radio.RxMax, 470.0);
    if (c.told.empty()) {
      EXPECT_TRUE(host.messages.empty());
      EXPECT_THAT(monitor.text(), Not(HasSubstr("Items of")));
      continue;
    }
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].kind, c.kind);
    EXPECT_EQ(host.messages[0].buttons, model::MessageButtons::Ok);
    std::string text;
    for (const std::string& paragraph : c.told)
      text += (text.empty() ? "" : "\r\n\r\n") + paragraph;
    EXPECT_EQ(host.messages[0].text, text);
    const std::string log = folder.read("serial.log");
    for (const std::string& line : c.told) {
      EXPECT_THAT(monitor.lines(), Contains(line));
      EXPECT_THAT(log, HasSubstr(" - " + line + "\r\n"));
    }
  }
}

// A status register reported beyond 0..255 fails the status query, which stores nothing.
TEST_F(ValuesBeyondTheItems, StatusQueryFailsWithoutStoringAnything) {
  modem.editLocal([](testsupport::FakeUnit& unit) {
    unit.settings.registers[31] = 4;
    unit.settings.registers[32] = 300;
  });
  openLocal();
  ASSERT_TRUE(local.IdentifyConnected());
  const auto before = local.Read.Configuration.SRegisters;
  EXPECT_FALSE(local.ReadStatusRegisters());
  EXPECT_TRUE(local.StatusStale);
  EXPECT_EQ(local.Read.Configuration.SRegisters, before);

  modem.editLocal([](testsupport::FakeUnit& unit) { unit.settings.registers[32] = 255; });
  ASSERT_TRUE(local.ReadStatusRegisters());
  EXPECT_EQ(local.Read.Configuration.SRegisters[31], 4);
  EXPECT_EQ(local.Read.Configuration.SRegisters[32], 255);
}

}  // namespace
}  // namespace modeltest
