#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "pty_pair.h"

namespace testsupport {

// Writes the bytes to the master side and waits (up to a generous 10 s) until the slave side
// holds them all, so a reader that starts afterwards finds them there.
void feedSlave(const PtyPair& pty, std::string_view bytes);

// The bytes the master side receives within the wait, read until it has at least `count` bytes
// or the wait ends.
std::string readMaster(const PtyPair& pty, std::size_t count,
                       std::chrono::milliseconds wait = std::chrono::seconds(10));

// The number of bytes waiting to be read on the slave side.
int slavePending(const PtyPair& pty);

}  // namespace testsupport
