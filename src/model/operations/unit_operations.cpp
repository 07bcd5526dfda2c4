// The unit operations the pages run inside the wrappers: reset, factory defaults, test modes,
// power level, the forced standby of dual-redundant units, and the reads and checks.
#include <functional>
#include <string>

#include "model/unit/unit_model.h"

namespace model {
namespace {

constexpr int kLastTestMode = 5;
constexpr int kLastPowerLevel = 3;
constexpr int kStandbyPrimary = 5;
constexpr int kStandbySecondary = 6;

// "AT#O" + n on firmware that has it; result is whether the unit answered "OK".
bool ForceStandby(TK762Runit& unit, int n, bool& result, bool& supported) {
  result = true;
  supported = true;
  auto standby = [&unit](int command) {
    bool ok = false;
    return unit.SendDIOCommand(command, ok) && ok;
  };
  return unit.RunIfFirmwareWithArg(true, true, true, kFirmware3Version, standby, n, result,
                                   supported);
}

}  // namespace

bool TK762Runit::SetFactoryDefaults() {
  bool ok = SendAndExpectOK("AT&F &W\r");
  // Over the radio a reset would cut the link the answer comes back on.
  if (ok && ConnectionChannel != TConnectionChannel::OverRadio) ok = ResetUnit();
  SetChanged(true);
  return ok;
}

bool TK762Runit::SetTestMode(int n) { return SendAndExpectOK("AT&T" + std::to_string(n) + "\r"); }

bool TK762Runit::SetPowerLevel(int n) {
  if (!SendAndExpectOK("AT\\P" + std::to_string(n) + "&W\r")) return false;
  Read.Radio.PowerIndex = n;
  return true;
}

bool TK762Runit::ForceStandbyPrimary(bool& result, bool& supported) {
  return ForceStandby(*this, kStandbyPrimary, result, supported);
}

bool TK762Runit::ForceStandbySecondary(bool& result, bool& supported) {
  return ForceStandby(*this, kStandbySecondary, result, supported);
}

bool TK762Runit::VerifyConnectedUnit() {
  return RunOnConnectedUnit(true, std::bind_front(&TK762Runit::IdentifyAndCompare, this));
}

bool TK762Runit::ReadConnected() {
  return RunOnConnectedUnit(true, std::bind_front(&TK762Runit::ReadConfiguration, this));
}

bool TK762Runit::ReadConnectedFull() {
  return RunOnConnectedUnit(true, std::bind_front(&TK762Runit::ReadConfigurationFull, this));
}

bool TK762Runit::ReadConnectedFresh() {
  return RunOnConnectedUnit(true, std::bind_front(&TK762Runit::ReadConfigurationFresh, this));
}

bool TK762Runit::ReadStatusConnected() {
  return RunOnConnectedUnit(true, std::bind_front(&TK762Runit::ReadStatusRegisters, this));
}

bool TK762Runit::ResetConnected() {
  return RunOnConnectedUnit(true, std::bind_front(&TK762Runit::ResetUnit, this));
}

bool TK762Runit::ResetVerified() {
  return RunOnSameUnit(true, std::bind_front(&TK762Runit::ResetUnit, this));
}

bool TK762Runit::FactoryDefaultsConnected() {
  return RunOnConnectedUnit(true, std::bind_front(&TK762Runit::SetFactoryDefaults, this));
}

bool TK762Runit::FactoryDefaultsVerified() {
  return RunOnSameUnit(true, std::bind_front(&TK762Runit::SetFactoryDefaults, this));
}

bool TK762Runit::SetTestModeVerified(int n) {
  if (n < 0 || n > kLastTestMode) return true;
  return RunOnSameUnitWithArg(n, true, std::bind_front(&TK762Runit::SetTestMode, this));
}

bool TK762Runit::SetPowerVerified(int n) {
  if (n < 0 || n > kLastPowerLevel) return true;
  return RunOnSameUnitWithArg(n, true, std::bind_front(&TK762Runit::SetPowerLevel, this));
}

}  // namespace model
