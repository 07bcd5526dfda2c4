// termios2 comes from the kernel's header, which cannot be mixed with <termios.h>.
#include "line_speed.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace testsupport {

std::chrono::nanoseconds characterTime(int ttyFd) {
  termios2 settings{};
  // A speed of zero returns zero rather than dividing by it; a failed read does the same.
  if (ioctl(ttyFd, TCGETS2, &settings) != 0 || settings.c_ospeed == 0) return {};
  int dataBits = 5;
  // CS5, or any other size value, counts five data bits.
  switch (settings.c_cflag & CSIZE) {
    case CS6:
      dataBits = 6;
      break;
    case CS7:
      dataBits = 7;
      break;
    case CS8:
      dataBits = 8;
      break;
    default:
      break;
  }
  // Start bit, data bits, an optional parity bit and one or two stop bits: 8N1 gives 10 bits, so
  // at 9600 bit/s one character takes 10e9 / 9600 = 1041666 ns.
  int bits =
      1 + dataBits + ((settings.c_cflag & PARENB) ? 1 : 0) + ((settings.c_cflag & CSTOPB) ? 2 : 1);
  return std::chrono::nanoseconds(bits * 1'000'000'000LL / settings.c_ospeed);
}

int lineSpeed(int ttyFd) {
  termios2 settings{};
  if (ioctl(ttyFd, TCGETS2, &settings) != 0) return 0;
  return static_cast<int>(settings.c_ospeed);
}

}  // namespace testsupport
