#pragma once
// The system the file benchmarks load and save: units as a read leaves them, each with a few
// routing entries and stored numbers in use and connections to the units after it.

#include <string>

#include "model/link/serial_link.h"
#include "model/unit/unit_model.h"
#include "plain_system_tree.h"

namespace bench {

// Unit_<index> (1 to `units`) with `connections` connections.
inline void AddSampleUnit(filestest::PlainSystemTree& tree, int index, int units,
                          int connections) {
  model::TK762Runit& unit = tree.AddUnit("Unit_" + std::to_string(index));
  unit.StoredIdentity.SerialNumber = 1000000000 + index;
  unit.StoredIdentity.ModemFirmware = "-M V3.10";
  unit.StoredIdentity.Date = "Jan 10 2020";
  unit.StoredIdentity.RadioFirmware = "Q310 V1.2";
  unit.ConfigurationRead = true;
  unit.OwnLink->CommPort = 1 + index % 8;
  unit.LoadProductRange();
  model::TUnitConfiguration& settings = unit.Edited.Configuration;
  settings.UnitAddress = (index - 1) % 127 + 1;  // addresses are 1 to 127
  settings.Encryption = 2;
  settings.StoredNumbers.SetEntryText(0, std::to_string(index % 127 + 1) + ",12");
  for (int entry = 0; entry < 8; ++entry)
    settings.RoutingPaths.SetPathText(entry, std::to_string(entry * 10) + "-" +
                                                 std::to_string(entry * 10 + 9) + ":3," +
                                                 std::to_string(entry + 1));
  unit.SetSystemAddress(24, 4660);
  for (int c = 0; c < connections; ++c) {
    const int reached = (index + c) % units + 1;
    tree.AddConnection(std::to_string(c + 2) + "," + std::to_string(reached),
                       "Unit_" + std::to_string(reached));
  }
}

}  // namespace bench
