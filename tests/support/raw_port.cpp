/*
 * Wraps a non-blocking tty descriptor with a byte buffer. readSome is the one place that polls and
 * reads, appending to pending_. The three public reads loop on it until their condition holds,
 * then hand bytes out through take. Bytes read beyond what a call returns stay in pending_ for the
 * next read. setSpeed throws for rates without a termios constant.
 */
#include "raw_port.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace testsupport {

namespace {

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// Only the eight listed rates map to termios constants; a rate such as 300 or 230400 throws
// std::invalid_argument.
speed_t speedConstant(unsigned baud) {
  switch (baud) {
    case 1200:
      return B1200;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    case 115200:
      return B115200;
    default:
      throw std::invalid_argument("no speed constant for " + std::to_string(baud));
  }
}

}  // namespace

RawPort::RawPort(const std::string& path) {
  fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) fail("open " + path);
}

RawPort::~RawPort() {
  if (fd_ >= 0) ::close(fd_);
}

void RawPort::write(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    // The descriptor is non-blocking, so a full output buffer gives EAGAIN; wait up to 100 ms for
    // room, then retry.
    if (n < 0 && errno == EAGAIN) {
      pollfd p{fd_, POLLOUT, 0};
      ::poll(&p, 1, 100);
      continue;
    }
    if (n <= 0) fail("write");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

RawPort::ReadResult RawPort::readSome(std::chrono::steady_clock::time_point until) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      until - std::chrono::steady_clock::now());
  if (left.count() < 0) return ReadResult::Timeout;
  pollfd p{fd_, POLLIN, 0};
  // The cast truncates, so the extra millisecond keeps poll from waking just before the deadline:
  // 0.7 ms left becomes 0, and poll waits 1 ms.
  int ready = ::poll(&p, 1, static_cast<int>(left.count()) + 1);
  if (ready == 0) return ReadResult::Timeout;
  // An interrupted poll counts as Data, so the caller simply loops and polls again.
  if (ready < 0) return errno == EINTR ? ReadResult::Data : ReadResult::Gone;
  char buffer[256];
  ssize_t n = ::read(fd_, buffer, sizeof buffer);
  if (n > 0) {
    pending_.append(buffer, static_cast<std::size_t>(n));
    return ReadResult::Data;
  }
  // A read of zero bytes, or an error other than EAGAIN, means the other side has hung up.
  if (n < 0 && errno == EAGAIN) return ReadResult::Data;
  return ReadResult::Gone;
}

std::string RawPort::take(std::size_t n) {
  std::string bytes = pending_.substr(0, n);
  pending_.erase(0, n);
  return bytes;
}

std::string RawPort::readUntil(std::string_view terminator, std::chrono::milliseconds deadline) {
  auto until = std::chrono::steady_clock::now() + deadline;
  while (true) {
    auto at = pending_.find(terminator);
    if (at != std::string::npos) return take(at + terminator.size());
    // On time-out or hang-up, everything buffered is returned even though the terminator never
    // came.
    if (readSome(until) != ReadResult::Data) return take(pending_.size());
  }
}

std::string RawPort::readCount(std::size_t n, std::chrono::milliseconds deadline) {
  auto until = std::chrono::steady_clock::now() + deadline;
  while (pending_.size() < n) {
    if (readSome(until) != ReadResult::Data) break;
  }
  return take(n);
}

bool RawPort::readUntilGone(std::string& bytes, std::chrono::milliseconds deadline) {
  auto until = std::chrono::steady_clock::now() + deadline;
  while (true) {
    switch (readSome(until)) {
      case ReadResult::Data:
        continue;
      case ReadResult::Timeout:
        bytes = take(pending_.size());
        return false;
      case ReadResult::Gone:
        bytes = take(pending_.size());
        return true;
    }
  }
}

void RawPort::setSpeed(unsigned baud) {
  termios tio{};
  if (tcgetattr(fd_, &tio) != 0) fail("tcgetattr");
  cfmakeraw(&tio);
  tio.c_cflag |= CLOCAL | CREAD;
  cfsetispeed(&tio, speedConstant(baud));
  cfsetospeed(&tio, speedConstant(baud));
  if (tcsetattr(fd_, TCSANOW, &tio) != 0) fail("tcsetattr");
}

}  // namespace testsupport
