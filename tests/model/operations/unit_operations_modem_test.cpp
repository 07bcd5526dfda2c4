// The plain unit operations in their wrappers against the fake modem: factory defaults, reset,
// test mode and power level, on the cable and over the radio.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/link/serial_link.h"
#include "model/operations/write_errors.h"
#include "unit_on_fake_modem.h"

namespace modeltest {
namespace {

using Lines = std::vector<std::string>;

class Operations : public UnitOnFakeModem {};

TEST_F(Operations, SendWhatTheyShould) {
  struct OperationCase {
    std::string_view name;
    std::function<bool()> run;
    Lines lines;  // after the wrapper's own
    std::function<void()> check;
  };
  const OperationCase cases[] = {
      {"factory_defaults_then_reset", [&] { return local.FactoryDefaultsVerified(); },
       {"AT&F &W\r", "ATZ\r"},
       [&] {
         EXPECT_EQ(modem.local().saved.registers[7], 5);
         EXPECT_TRUE(local.Changed);
       }},
      {"reset", [&] { return local.ResetVerified(); }, {"ATZ\r"}, [] {}},
      {"test_mode", [&] { return local.SetTestModeVerified(3); }, {"AT&T3\r"},
       [&] { EXPECT_EQ(modem.local().testMode, 3); }},
      {"power_level", [&] { return local.SetPowerVerified(2); }, {"AT\\P2&W\r"},
       [&] {
         EXPECT_EQ(modem.local().saved.get("\\P"), 2);
         EXPECT_EQ(local.Read.Radio.PowerIndex, 2);
       }},
  };
  useLocal();
  modem.editLocal([](testsupport::FakeUnit& unit) {
    unit.settings.registers[7] = 9;
    unit.saved = unit.settings;
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    modem.transcript().clear();
    local.SetChanged(false);
    EXPECT_TRUE(c.run());
    Lines expected{"\r", "ATI4\r"};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(modem.transcript().commandLines(), expected);
    c.check();
  }
}

// Over the radio a reset would cut the link: factory defaults send no "ATZ".
TEST_F(Operations, FactoryDefaultsOverTheRadio) {
  useRemote();
  remote.SetChanged(false);
  EXPECT_TRUE(remote.FactoryDefaultsVerified());
  EXPECT_EQ(modem.transcript().commandLines(), (Lines{"ATI4\r", "AT&F &W\r"}));
  EXPECT_TRUE(remote.Changed);
  EXPECT_TRUE(modem.inSession());
}

TEST_F(Operations, ValuesOutOfRangeSendNothing) {
  useLocal();
  EXPECT_TRUE(local.SetTestModeVerified(7));
  EXPECT_TRUE(local.SetTestModeVerified(-1));
  EXPECT_TRUE(local.SetPowerVerified(4));
  EXPECT_EQ(modem.transcript().received(), "");
  EXPECT_EQ(host.cursorShows, 0);
}

// A unit that refuses the factory defaults gets no reset, and the model counts as changed.
TEST_F(Operations, RefusedFactoryDefaults) {
  useLocal();
  local.SetChanged(false);
  modem.answerWith("ERROR\r\n", 2);
  EXPECT_FALSE(local.FactoryDefaultsConnected());
  EXPECT_EQ(modem.transcript().commandLines(), (Lines{"\r", "ATI\r", "AT&F &W\r"}));
  EXPECT_TRUE(local.Changed);
  EXPECT_TRUE(local.StatusStale);
}

// The writes in their wrappers: changes and the key to this unit only; the firmware check's
// exception leaves the link closed and sends nothing.
TEST_F(Operations, WritesInTheWrappers) {
  useLocal();
  ASSERT_TRUE(local.ReadConnectedFull());
  modem.transcript().clear();
  local.Edited.Configuration.SRegisters[7] = 9;
  EXPECT_TRUE(local.WriteChangesVerified());
  EXPECT_EQ(modem.transcript().commandLines(),
            (Lines{"\r", "ATI4\r", "AT S7=9\r", "AT&W\r", "ATZ\r"}));
  EXPECT_EQ(modem.local().saved.registers[7], 9);

  modem.transcript().clear();
  local.Edited.Configuration.AESKey = {5, 120, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 255};
  EXPECT_TRUE(local.WriteAESKeyVerified());
  EXPECT_EQ(modem.transcript().received().rfind("\rATI4\rAT#S\r005120000001", 0), 0u);
  EXPECT_EQ(modem.local().settings.aesKey, local.Edited.Configuration.AESKey);

  modem.transcript().clear();
  local.StoredIdentity.SerialNumber = 99;
  EXPECT_FALSE(local.WriteVerified());
  EXPECT_EQ(modem.transcript().commandLines(), (Lines{"\r", "ATI4\r"}));

  modem.transcript().clear();
  local.StoredIdentity.SerialNumber = kLocalSerial;
  modem.editLocal([](testsupport::FakeUnit& unit) { unit.identity.firmware = "2.50"; });
  local.Edited.Configuration.DigitalIO = 3;
  EXPECT_THROW(local.WriteVerified(), model::EUnsupportedByFirmware);
  EXPECT_EQ(modem.transcript().commandLines(), (Lines{"\r", "ATI4\r"}));
  EXPECT_FALSE(local.Link->IsOpen());
  EXPECT_EQ(host.cursorDepth, 0);
}

}  // namespace
}  // namespace modeltest
