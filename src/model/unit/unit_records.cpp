#include "model/unit/unit_records.h"

#include <tuple>
#include <utility>

namespace model {
namespace {

// Every field that a comparison of two blocks looks at directly. Description is left out; the
// S-registers, stored numbers and routing table are compared by their own rules.
auto ComparedFields(const TUnitConfiguration& c) {
  return std::tie(c.UnitAddress, c.OperatingMode, c.AESKey, c.AbortOnCharacter, c.RepeaterMode,
                  c.Hops, c.InactivityTimeout, c.RadioBaud, c.RemoteAccess, c.Encryption,
                  c.Reserved, c.Option_K, c.ConnectType, c.DCDControl, c.DTRControl, c.CRCCheck,
                  c.DigitalIO, c.DutyCycle, c.DualRedundantTimeout);
}

bool SameRegisters(const TUnitConfiguration& a, const TUnitConfiguration& b) {
  for (const auto& r : kSRegisters) {
    if (!r.neverWritten && a.SRegisters[r.number] != b.SRegisters[r.number]) return false;
  }
  return true;
}

}  // namespace

void CopySettings(const TUnitConfiguration& source, TUnitConfiguration& destination) {
  std::string description = std::move(destination.Description);
  const TAESKey key = destination.AESKey;
  const std::int32_t reserved = destination.Reserved;
  destination = source;
  destination.Description = std::move(description);
  destination.AESKey = key;
  destination.Reserved = reserved;
}

bool SameSettings(const TUnitConfiguration& a, const TUnitConfiguration& b) {
  return ComparedFields(a) == ComparedFields(b) && SameRegisters(a, b) &&
         a.StoredNumbers.Equals(b.StoredNumbers) && a.RoutingPaths.Equals(b.RoutingPaths);
}

}  // namespace model
