#pragma once
// The fake modem's units as members of one system, as a system's windows expect to meet them.

#include "fake_modem.h"

namespace uitest {

// The unit holds the system's address: S24 its high byte, S25 its low byte.
inline void JoinSystem(testsupport::FakeUnit& unit, int systemAddress) {
  unit.settings.registers[24] = systemAddress / 256;
  unit.settings.registers[25] = systemAddress % 256;
}

// A remote unit at the address in the fake's radio network, it and the local unit in the system.
inline void AddRemoteInSystem(testsupport::FakeModem& modem, int remote, int systemAddress) {
  modem.edit([remote, systemAddress](testsupport::RadioNetwork& network) {
    network.addRemote(remote);
    for (testsupport::FakeUnit* unit : {&network.local(), network.remote(remote)})
      JoinSystem(*unit, systemAddress);
  });
}

}  // namespace uitest
