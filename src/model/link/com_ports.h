#pragma once

#include <vector>

#include "platform/com_port_map.h"

// The serial ports present, by number.
namespace model {

// Fills ports with the numbers of the ports present now, ascending and without duplicates:
// the COM map's present devices (busy ones included). The first form reads the map of the
// current user (K762_PORTS, the per-user store, the default rule).
void EnumerateComPorts(std::vector<int>& ports);
void EnumerateComPorts(std::vector<int>& ports, const platform::ComPortMap& map);

}  // namespace model
