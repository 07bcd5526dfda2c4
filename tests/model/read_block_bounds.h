#pragma once

#include <cmath>
#include <string>

#include "model/unit/unit_records.h"

namespace modeltest {

// The first field of a read block that lies outside the bounds a unit's reply may give it, or
// empty text when every field is within them (bounds of the reply grammar; flags are 0 or 1,
// frequencies finite).
inline std::string FieldOutOfBounds(const model::TReadBlock& b) {
  const model::TUnitConfiguration& c = b.Configuration;
  struct Bound {
    const char* name;
    long long value;
    long long min;
    long long max;
  };
  const Bound bounds[] = {
      {"&A", b.RS485.CharacterType, 0, 5},
      {"&B", b.RS232.CharacterType, 0, 5},
      {"&C", c.DCDControl, 0, 2},
      {"&D", c.DTRControl, 0, 3},
      {"&E", c.CRCCheck, 0, 3},
      {"&H", c.Hops, 0, 7},
      {"&K", b.RS232.FlowControl, 0, 4},
      {"&L", c.ConnectType, 0, 2},
      {"&M", c.OperatingMode, 0, 20},
      {"&N", c.AbortOnCharacter, 0, 1},
      {"&R", c.RepeaterMode, 0, 3},
      {"&U", c.UnitAddress, 0, 127},
      {"\\C", b.Radio.ChannelStep, 0, 1},
      {"\\K", c.Option_K, 0, 255},
      {"\\N", b.Radio.Bandwidth, 0, 1},
      {"\\P", b.Radio.PowerIndex, 0, 3},
      {"\\T", c.InactivityTimeout, 0, 255},
      {"#A", c.RemoteAccess, 0, 1},
      {"#D", c.DutyCycle, 0, 100},
      {"#E", c.Encryption, 0, 2},
      {"#O", c.DigitalIO, 0, 4},
      {"#T", c.DualRedundantTimeout, 0, 60},
      {"B", c.RadioBaud, 0, 3},
      {"C", b.RS232.BaudIndex, 0, 15},
      {"E", b.ResultCodes.Echo, 0, 1},
      {"Q", b.ResultCodes.Quiet, 0, 1},
      {"R", b.RS485.BaudIndex, 1, 15},
      {"V", b.ResultCodes.Verbose, 0, 1},
      {"X", b.ResultCodes.ExtendedCodes, 0, 3},
  };
  for (const Bound& bound : bounds) {
    if (bound.value < bound.min || bound.value > bound.max)
      return std::string(bound.name) + "=" + std::to_string(bound.value);
  }
  const double frequencies[] = {b.Radio.TxFrequency, b.Radio.RxFrequency, b.Radio.TxMin,
                                b.Radio.TxMax,       b.Radio.RxMin,       b.Radio.RxMax};
  for (const double f : frequencies) {
    if (!std::isfinite(f)) return "a frequency that is not finite";
  }
  return {};
}

}  // namespace modeltest
