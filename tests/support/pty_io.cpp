/*
 * Helpers that drive the master side of a PtyPair and look at its slave side without opening
 * another descriptor. slavePending asks the kernel how many bytes the keeper descriptor holds.
 * feedSlave writes to the master and then polls that count until the bytes arrive. readMaster
 * collects what the program wrote to the slave. feedSlave depends on slavePending, so both need
 * the keeper descriptor to stay open.
 */
#include "pty_io.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace testsupport {

using Clock = std::chrono::steady_clock;

int slavePending(const PtyPair& pty) {
  int pending = 0;
  if (::ioctl(pty.keeperFd(), FIONREAD, &pending) != 0)
    throw std::runtime_error(std::string("FIONREAD: ") + std::strerror(errno));
  return pending;
}

void feedSlave(const PtyPair& pty, std::string_view bytes) {
  // The target also counts bytes that were already waiting, so a second feed before anyone reads
  // still waits for its own bytes: 5 pending plus 3 written waits for 8.
  const int expected = slavePending(pty) + static_cast<int>(bytes.size());
  while (!bytes.empty()) {
    const ssize_t written = ::write(pty.masterFd(), bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) throw std::runtime_error(std::string("write: ") + std::strerror(errno));
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  // The bytes reach the slave through the kernel's buffer work; wait for them to land.
  while (slavePending(pty) < expected && Clock::now() < deadline) {
    pollfd entry{pty.keeperFd(), POLLIN, 0};
    ::poll(&entry, 1, 1);
  }
}

std::string readMaster(const PtyPair& pty, std::size_t count, std::chrono::milliseconds wait) {
  std::string got;
  const auto deadline = Clock::now() + wait;
  while (got.size() < count) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    pollfd entry{pty.masterFd(), POLLIN, 0};
    if (::poll(&entry, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::read(pty.masterFd(), buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

}  // namespace testsupport
