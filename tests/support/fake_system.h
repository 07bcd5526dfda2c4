#pragma once
// The fake modem's units as members of one system, as a system's windows expect to meet them.

#include "fake_modem.h"

namespace testsupport {

// The unit holds the system's address: S24 its high byte, S25 its low byte.
inline void JoinSystem(FakeUnit& unit, int systemAddress) {
  unit.settings.registers[24] = systemAddress / 256;
  unit.settings.registers[25] = systemAddress % 256;
}

// A remote unit at the address in the radio network, it and the local unit in the system.
inline void AddRemoteInSystem(RadioNetwork& network, int remote, int systemAddress) {
  network.addRemote(remote);
  for (FakeUnit* unit : {&network.local(), network.remote(remote)})
    JoinSystem(*unit, systemAddress);
}

// The same in the network of a fake modem that serves already.
inline void AddRemoteInSystem(FakeModem& modem, int remote, int systemAddress) {
  modem.edit([remote, systemAddress](RadioNetwork& network) {
    AddRemoteInSystem(network, remote, systemAddress);
  });
}

}  // namespace testsupport
