#include "termios2_probe.h"

// The kernel's termios2 header clashes with <termios.h>, so this file includes only it.
#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace platformtest {

int outputRate(int fd, bool& customRate) {
  termios2 settings{};
  if (::ioctl(fd, TCGETS2, &settings) != 0) return -1;
  customRate = (settings.c_cflag & CBAUD) == BOTHER;
  return static_cast<int>(settings.c_ospeed);
}

}  // namespace platformtest
