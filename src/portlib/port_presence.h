#pragma once

#include <string>

namespace portlib {

// How a port number answers when the port selection dialog tries it.
enum class TPortPresence {
  Absent,        // no such device, or not a serial device
  Free,          // it opened
  Busy,          // another program (or this one) holds it
  NoPermission,  // the user may not open it
};

// "\\.\COM" followed by the number.
std::string PortDeviceName(int n);

// Tries port n as the serial dispatcher would open it (queues of 64 bytes) and closes it again at
// once. A port that exists but is held or refused still counts as there: the dialog lists it with
// the reason. Number 0 is never a port.
TPortPresence ProbePort(int n);
bool PortPresent(int n);

}  // namespace portlib
