#pragma once

#include "model/unit/unit_records.h"

namespace modeltest {

// Whether two configurations are the same to the last field: the settings' own comparison, and
// what it leaves out (status registers, the used flags and protocol addresses of routing
// entries, the description).
inline bool SameConfiguration(const model::TUnitConfiguration& a,
                              const model::TUnitConfiguration& b) {
  if (!model::SameSettings(a, b) || a.SRegisters != b.SRegisters || a.Description != b.Description)
    return false;
  for (int i = 0; i < model::TRoutingPathsObj::kCount; ++i) {
    if (!(a.RoutingPaths.Entry(i) == b.RoutingPaths.Entry(i))) return false;
  }
  return true;
}

inline bool SameBlock(const model::TReadBlock& a, const model::TReadBlock& b) {
  return SameConfiguration(a.Configuration, b.Configuration) && a.ResultCodes == b.ResultCodes &&
         a.Radio == b.Radio && a.RS485 == b.RS485 && a.RS232 == b.RS232;
}

inline bool SameBlock(const model::TEditedBlock& a, const model::TEditedBlock& b) {
  return SameConfiguration(a.Configuration, b.Configuration) && a.ResultCodes == b.ResultCodes &&
         a.RS485 == b.RS485 && a.RS232 == b.RS232;
}

}  // namespace modeltest
