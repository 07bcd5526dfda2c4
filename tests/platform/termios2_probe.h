#pragma once

namespace platformtest {

// The output rate of a terminal as the kernel holds it, read with termios2 (so rates without a
// Bnnn constant show as themselves); -1 when it cannot be read. customRate tells whether the
// rate was set as BOTHER.
int outputRate(int fd, bool& customRate);

}  // namespace platformtest
