// The wrappers of the unit operations against the fake modem: what they send before the
// operation, the unit that is not the stored one, the marking of every failure, the link and the
// cursor released on every path, and the variants that leave the link open or check firmware.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "unit_on_fake_modem.h"

namespace modeltest {
namespace {

using model::TConnectionChannel;
using model::TK762Runit;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Lines = std::vector<std::string>;

class Wrappers : public UnitOnFakeModem {
 protected:
  // The unit in step with its unit, with calibration access, before each case.
  void inStep(TK762Runit& unit) {
    unit.SetChanged(false);
    unit.CalibrationAccess = true;
  }
};

TEST_F(Wrappers, SameUnitChecksThenRunsOnItsOwnLink) {
  const struct {
    std::string_view name;
    bool connectionLeftOpen;
    Lines lines;
  } cases[] = {
      {"idle_unit", false, {"\r", "ATI4\r", "AT&T1\r"}},
      {"connection_left_open_is_hung_up", true, {"\r", "ATH\r", "ATI4\r", "AT&T1\r"}},
  };
  useLocal();
  std::vector<std::pair<int, TConnectionChannel>> notices;
  local.OnLinkOpened = [&](TK762Runit& unit, int portPlusOne, TConnectionChannel channel) {
    EXPECT_EQ(&unit, &local);
    notices.emplace_back(portPlusOne, channel);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    modem.transcript().clear();
    notices.clear();
    if (c.connectionLeftOpen) modem.startSession(kRemoteAddress);
    bool openInside = false;
    int cursorInside = 0;
    EXPECT_TRUE(local.RunOnSameUnit(true, [&] {
      openInside = local.Link->IsOpen();
      cursorInside = host.cursorDepth;
      return local.SetTestMode(1);
    }));
    EXPECT_EQ(commands(), c.lines);
    EXPECT_TRUE(openInside);
    EXPECT_EQ(cursorInside, 1);
    EXPECT_EQ(host.cursorDepth, 0);
    EXPECT_FALSE(local.Link->IsOpen());
    EXPECT_THAT(notices, ElementsAre(std::pair(8, TConnectionChannel::ConfigPort)));
    EXPECT_FALSE(local.DifferentUnit);
    EXPECT_FALSE(modem.inSession());
  }
}

TEST_F(Wrappers, ConnectedUnitChecksTheModelOnly) {
  useLocal();
  local.StoredIdentity.SerialNumber = 99;  // another unit's configuration: no matter here
  EXPECT_TRUE(local.RunOnConnectedUnit(false, [&] { return local.SetTestMode(2); }));
  EXPECT_EQ(commands(), (Lines{"\r", "ATI\r", "AT&T2\r"}));
  EXPECT_EQ(host.cursorShows, 0);
  EXPECT_EQ(modem.local().testMode, 2);
}

TEST_F(Wrappers, OverTheRadioNothingIsHungUp) {
  useRemote();
  EXPECT_TRUE(remote.RunOnSameUnit(true, [&] { return remote.SetTestMode(3); }));
  EXPECT_EQ(commands(), (Lines{"ATI4\r", "AT&T3\r"}));
  EXPECT_EQ(modem.network().remote(kRemoteAddress)->testMode, 3);
  EXPECT_TRUE(modem.inSession());
}

// Another unit on the link is never worked on: the operation does not run, and the unit model
// is marked out of step for the reconciliation dialogs.
TEST_F(Wrappers, DifferentUnitOnTheLink) {
  const struct {
    std::string_view name;
    std::int64_t stored;
    std::string_view reported;
  } cases[] = {
      {"other_serial_number", 99, "01234567890"},
      {"unit_without_serial_number", 0, "EMPTY"},
  };
  useLocal();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    modem.transcript().clear();
    modem.editLocal([&](testsupport::FakeUnit& unit) { unit.identity.serialNumber = c.reported; });
    local.StoredIdentity.SerialNumber = c.stored;
    inStep(local);
    bool ran = false;
    EXPECT_FALSE(local.RunOnSameUnit(true, [&] { return ran = true; }));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(local.DifferentUnit);
    EXPECT_TRUE(local.Changed);
    EXPECT_TRUE(local.StatusStale);
    EXPECT_FALSE(local.CalibrationAccess);
    EXPECT_EQ(commands(), (Lines{"\r", "ATI4\r"}));
    // The connected wrapper's identity check reports the other unit and succeeds.
    EXPECT_TRUE(local.VerifyConnectedUnit());
    EXPECT_TRUE(local.DifferentUnit);
  }
}

// Every failure inside a wrapper leaves the unit model marked changed and out of step; a
// verified wrapper's failure also ends the calibration access.
TEST_F(Wrappers, EveryFailureMarksTheUnit) {
  struct FailureCase {
    std::string_view name;
    std::function<void()> fault;
    std::function<bool()> run;
    Lines lines;
    bool accessCleared;
  };
  auto fails = [] { return false; };
  const FailureCase cases[] = {
      {"connected_operation_fails", [] {}, [&] { return local.RunOnConnectedUnit(true, fails); },
       {"\r", "ATI\r"}, false},
      {"connected_other_model",
       [&] { modem.editLocal([](testsupport::FakeUnit& u) { u.identity.modelLine = "ACME X9"; }); },
       [&] { return local.RunOnConnectedUnit(true, [] { return true; }); }, {"\r", "ATI\r"},
       false},
      {"connected_port_not_present", [&] { local.OwnLink->CommPort = 9; },
       [&] { return local.RunOnConnectedUnit(true, [] { return true; }); }, {}, false},
      {"same_operation_fails", [] {}, [&] { return local.RunOnSameUnit(true, fails); },
       {"\r", "ATI4\r"}, true},
      {"same_silent_unit", [&] { modem.silenceNext(2); },
       [&] { return local.RunOnSameUnit(true, [] { return true; }); }, {"\r", "ATQ0\r"}, true},
      {"same_port_not_present", [&] { local.OwnLink->CommPort = 9; },
       [&] { return local.RunOnSameUnit(true, [] { return true; }); }, {}, true},
      {"opts_marking_on", [&] { modem.silenceNext(2); },
       [&] { return local.RunOnSameUnitOpts(true, true, true); }, {"\r", "ATQ0\r"}, true},
      {"firmware_operation_fails", [] {},
       [&] {
         bool result = true;
         bool supported = false;
         EXPECT_TRUE(local.RunIfFirmware(true, true, true, 0, fails, result, supported));
         return result;
       },
       {"\r", "ATI4\r"}, true},
      {"same_port_vanishes", [&] { modem.vanishDuringNextReply(3); },
       [&] { return local.RunOnSameUnit(true, [] { return true; }); }, {"\r"}, true},
  };
  useLocal(ShortTimings());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    modem.transcript().clear();
    host.messages.clear();
    local.OwnLink->CommPort = 7;
    inStep(local);
    c.fault();
    EXPECT_FALSE(c.run());
    EXPECT_EQ(commands(), c.lines);
    EXPECT_TRUE(local.Changed);
    EXPECT_TRUE(local.StatusStale);
    EXPECT_EQ(local.CalibrationAccess, !c.accessCleared);
    EXPECT_FALSE(local.Link->IsOpen());
    EXPECT_EQ(host.cursorDepth, 0);
    modem.editLocal([](testsupport::FakeUnit& u) { u.identity = testsupport::UnitIdentity{}; });
  }
}

// A port that does not open is shown with the link's own message; the wrapper just fails.
TEST_F(Wrappers, PortThatDoesNotOpenIsShown) {
  useLocal();
  local.OwnLink->CommPort = 9;
  EXPECT_FALSE(local.RunOnSameUnit(true, [] { return true; }));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].kind, model::MessageKind::Error);
  EXPECT_EQ(host.messages[0].text.rfind("COM9- This port may be already in use or not present.", 0),
            0u);
  EXPECT_EQ(host.cursorShows, 0);
}

// An exception of an operation (the firmware check of a write) passes through: nothing was
// sent by it, so nothing is marked, and the link and the cursor are released.
TEST_F(Wrappers, ExceptionPassesThroughWithTheLinkClosed) {
  useLocal();
  inStep(local);
  EXPECT_THROW(local.RunOnSameUnit(true, []() -> bool { throw std::runtime_error("firmware"); }),
               std::runtime_error);
  EXPECT_FALSE(local.Link->IsOpen());
  EXPECT_EQ(host.cursorDepth, 0);
  EXPECT_FALSE(local.Changed);
  bool result = false;
  bool supported = false;
  EXPECT_THROW(local.RunIfFirmware(true, true, true, 0,
                                   []() -> bool { throw std::runtime_error("firmware"); }, result,
                                   supported),
               std::runtime_error);
  EXPECT_FALSE(local.Link->IsOpen());
  EXPECT_EQ(host.cursorDepth, 0);
}

TEST_F(Wrappers, OptsLeavesTheLinkOpenUntilClosed) {
  useLocal();
  local.StoredIdentity.Date = "stale";
  ASSERT_TRUE(local.RunOnSameUnitOpts(true, true, true));
  EXPECT_TRUE(local.Link->IsOpen());
  EXPECT_EQ(host.cursorDepth, 1);
  EXPECT_EQ(local.StoredIdentity, local.LinkIdentity);  // taken from the link
  EXPECT_TRUE(local.SetTestMode(4));
  EXPECT_TRUE(local.CloseAfterOpts(true));
  EXPECT_FALSE(local.Link->IsOpen());
  EXPECT_EQ(host.cursorDepth, 0);
  EXPECT_EQ(commands(), (Lines{"\r", "ATI4\r", "AT&T4\r"}));
}

// Forcing a dual-redundant unit to standby needs firmware V3.0; older units get nothing.
TEST_F(Wrappers, ForcedStandbyByFirmware) {
  const struct {
    std::string_view name, firmware;
    bool secondary;
    Lines lines;
    bool supported, result;
  } cases[] = {
      {"primary", "3.10", false, {"\r", "ATI4\r", "AT#O5\r"}, true, true},
      {"secondary", "3.00", true, {"\r", "ATI4\r", "AT#O6\r"}, true, true},
      {"firmware_2_5", "2.50", false, {"\r", "ATI4\r"}, false, false},
  };
  useLocal();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    modem.transcript().clear();
    modem.editLocal([&](testsupport::FakeUnit& unit) { unit.identity.firmware = c.firmware; });
    bool result = false;
    bool supported = false;
    EXPECT_TRUE(c.secondary ? local.ForceStandbySecondary(result, supported)
                            : local.ForceStandbyPrimary(result, supported));
    EXPECT_EQ(supported, c.supported);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(commands(), c.lines);
    EXPECT_FALSE(local.Link->IsOpen());
    EXPECT_EQ(host.cursorDepth, 0);
  }
}

// The unit models on the same cable hear that one of them opened the port: the others are out of
// step with a unit another model may have changed. Models on other ports or channels are not.
TEST_F(Wrappers, OthersOnThePortAreToldOfTheOpening) {
  useLocal();
  TK762Runit samePort{host};
  TK762Runit otherPort{host};
  TK762Runit overRadio{host};
  samePort.OwnLink->CommPort = 7;
  otherPort.OwnLink->CommPort = 8;
  overRadio.OwnLink->CommPort = 7;
  overRadio.ConnectionChannel = TConnectionChannel::OverRadio;
  std::vector<bool> heard;
  local.OnLinkOpened = [&](TK762Runit& sender, int portPlusOne, TConnectionChannel channel) {
    for (TK762Runit* other : {&samePort, &otherPort, &overRadio, &local})
      heard.push_back(other->OnEvent(sender, portPlusOne, channel));
  };
  for (TK762Runit* unit : {&samePort, &otherPort, &overRadio}) unit->SetChanged(false);
  EXPECT_TRUE(local.VerifyConnectedUnit());
  EXPECT_THAT(heard, ElementsAre(true, false, false, false));
  EXPECT_TRUE(samePort.Changed);
  EXPECT_TRUE(samePort.StatusStale);
  EXPECT_FALSE(otherPort.Changed);
  EXPECT_FALSE(overRadio.Changed);
  EXPECT_THAT(host.messages, IsEmpty());
}

}  // namespace
}  // namespace modeltest
