#pragma once

#include <chrono>

namespace testsupport {

// The wire time of one character at the speed and character format set on a tty (start bit,
// data bits, parity, stop bits over the baud rate); zero when the speed is 0 or cannot be read.
// Reads the speed with termios2, so rates without a Bnnn constant count too.
std::chrono::nanoseconds characterTime(int ttyFd);

// The output speed set on a tty in bits per second (termios2); 0 when it cannot be read.
int lineSpeed(int ttyFd);

}  // namespace testsupport
