#pragma once

namespace platform::detail {

// Sets a rate that has no Bnnn constant through termios2 (BOTHER), keeping every other setting.
// Lives in its own file because the kernel's termios2 header clashes with <termios.h>.
// Throws SystemError (kind Unsupported where the build has no termios2).
void applyCustomBaudRate(int fd, int bitsPerSecond);

}  // namespace platform::detail
