/*
 * Lists the serial ports present by number: the vector is cleared, then each non-negative port
 * number in the map is inserted in ascending order.
 */
#include "model/link/com_ports.h"

#include "model/text/int_arrays.h"

namespace model {

void EnumerateComPorts(std::vector<int>& ports) {
  EnumerateComPorts(ports, platform::ComPortMap::current());
}

void EnumerateComPorts(std::vector<int>& ports, const platform::ComPortMap& map) {
  ports.clear();
  for (const platform::ComPort& port : map.presentPorts())
    if (port.number >= 0) IntArrayInsertSorted(ports, 0, port.number);
}

}  // namespace model
