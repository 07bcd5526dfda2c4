// Values a unit reports beyond what its items hold, read from the fake modem: never cut to fit or
// clamped into the model, listed with the tokens not understood.
#include <gtest/gtest.h>

#include "unit_on_fake_modem.h"

namespace modeltest {
namespace {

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
