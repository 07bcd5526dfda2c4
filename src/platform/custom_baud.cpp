/*
 * Sets a bit rate that has no Bnnn constant: reads the line's termios2 record, swaps the rate code
 * for BOTHER with the rate in the speed fields, and writes it back. Builds without termios2 throw
 * Unsupported.
 */
#include "platform/custom_baud.h"

#include <cerrno>

#include "platform/system_error.h"

#if K762_HAVE_TERMIOS2
#include <asm/termbits.h>
#include <sys/ioctl.h>
#endif

namespace platform::detail {

#if K762_HAVE_TERMIOS2

void applyCustomBaudRate(int fd, int bitsPerSecond) {
  termios2 settings{};
  if (::ioctl(fd, TCGETS2, &settings) != 0) throw SystemError("Cannot read the line settings", errno);
  // Clears the output rate code and the input one (IBSHIFT bits higher), so BOTHER governs both
  // directions.
  settings.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
  settings.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
  settings.c_ispeed = static_cast<speed_t>(bitsPerSecond);
  settings.c_ospeed = static_cast<speed_t>(bitsPerSecond);
  if (::ioctl(fd, TCSETS2, &settings) != 0)
    throw SystemError("Cannot set " + std::to_string(bitsPerSecond) + " bits per second", errno);
}

#else

void applyCustomBaudRate(int, int bitsPerSecond) {
  throw SystemError(std::to_string(bitsPerSecond) + " bits per second", ENOTSUP,
                    ErrorKind::Unsupported);
}

#endif

}  // namespace platform::detail
