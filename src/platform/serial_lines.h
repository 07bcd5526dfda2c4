#pragma once

#include <optional>

#include "platform/serial_device.h"

namespace platform {

// The modem inputs of a serial device, as TIOCMGET reports them (TIOCM_CTS, TIOCM_DSR, TIOCM_RI,
// TIOCM_CD). nullopt when the device has no modem lines (pseudo-terminals, some adapters).
// Throws SystemError for other failures (kind Gone when the device went away).
std::optional<int> readModemInputs(const SerialDevice& device);

// The driver's running counts of line events (TIOCGICOUNT).
struct LineCounters {
  int frame = 0;
  int overrun = 0;
  int parity = 0;
  int brk = 0;
  int bufferOverrun = 0;
  friend bool operator==(const LineCounters&, const LineCounters&) = default;
};
// nullopt when the driver keeps no counts. Throws SystemError as readModemInputs.
std::optional<LineCounters> readLineCounters(const SerialDevice& device);

// Bytes written to the device that the driver has not sent yet (TIOCOUTQ); 0 when it cannot say.
int outputPending(const SerialDevice& device);

// Starts or ends a break on the line. False when the device cannot send one.
bool setBreak(const SerialDevice& device, bool on);
// Holds or releases the output as a received XOFF or XON would. False when the device cannot.
bool holdOutput(const SerialDevice& device, bool hold);

// Lets the driver drive RTS while it sends (TIOCSRS485, RTS on send). False when the driver has
// no RS-485 mode; the caller then raises and drops RTS around each write itself.
bool setRs485(const SerialDevice& device, bool on);

}  // namespace platform
