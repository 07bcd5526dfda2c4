/*
 * Thin wrappers over the terminal ioctls and tcflow for one open SerialDevice: modem input bits,
 * line-event counters, pending output, break, output hold and RS-485 mode. The two readers split
 * failures three ways: success yields the value, ENOTTY or EINVAL yields nullopt, and any other
 * errno throws SystemError naming the device path. The other calls never throw; they report
 * failure as false or 0.
 */
#include "platform/serial_lines.h"

#include <linux/serial.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <cerrno>

#include "platform/system_error.h"

namespace platform {

namespace {

// Pseudo-terminals and many adapters answer these requests with one of two errors.
bool unsupported(int error) { return error == ENOTTY || error == EINVAL; }

}  // namespace

std::optional<int> readModemInputs(const SerialDevice& device) {
  int bits = 0;
  if (::ioctl(device.fd(), TIOCMGET, &bits) == 0) return bits;
  if (unsupported(errno)) return std::nullopt;
  throw SystemError(device.path(), errno);
}

std::optional<LineCounters> readLineCounters(const SerialDevice& device) {
  serial_icounter_struct counts{};
  if (::ioctl(device.fd(), TIOCGICOUNT, &counts) != 0) {
    if (unsupported(errno)) return std::nullopt;
    throw SystemError(device.path(), errno);
  }
  // The five counters are copied field by field into LineCounters in its declaration order; the
  // struct's other counts are left out.
  return LineCounters{counts.frame, counts.overrun, counts.parity, counts.brk, counts.buf_overrun};
}

int outputPending(const SerialDevice& device) {
  int pending = 0;
  return ::ioctl(device.fd(), TIOCOUTQ, &pending) == 0 ? pending : 0;
}

bool setBreak(const SerialDevice& device, bool on) {
  return ::ioctl(device.fd(), on ? TIOCSBRK : TIOCCBRK) == 0;
}

bool holdOutput(const SerialDevice& device, bool hold) {
  return ::tcflow(device.fd(), hold ? TCOOFF : TCOON) == 0;
}

bool setRs485(const SerialDevice& device, bool on) {
  serial_rs485 settings{};
  // The current settings are read first so that every field other than the flags is written back
  // as the driver had it.
  if (::ioctl(device.fd(), TIOCGRS485, &settings) != 0) return false;
  if (on)
    settings.flags |= SER_RS485_ENABLED | SER_RS485_RTS_ON_SEND;
  else
    settings.flags &= ~static_cast<__u32>(SER_RS485_ENABLED);
  // The after-send flag is cleared in both branches, whether the mode is being turned on or off.
  settings.flags &= ~static_cast<__u32>(SER_RS485_RTS_AFTER_SEND);
  return ::ioctl(device.fd(), TIOCSRS485, &settings) == 0;
}

}  // namespace platform
