#pragma once

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <utility>

namespace portlib {

// An eventfd that wakes a worker blocked in poll(): Signal from any thread, Drain in the worker.
class TWakeFd {
 public:
  TWakeFd() = default;
  ~TWakeFd() { Close(); }
  TWakeFd(const TWakeFd&) = delete;
  TWakeFd& operator=(const TWakeFd&) = delete;

  // False when the system has no descriptor to spare.
  bool Open() {
    Close();
    fd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    return fd_ >= 0;
  }
  void Close() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  }
  int Fd() const { return fd_; }
  // A full counter or a closed descriptor leaves nothing to do: the worker wakes anyway.
  void Signal() const {
    uint64_t one = 1;
    if (fd_ < 0) return;
    ssize_t written = ::write(fd_, &one, sizeof one);
    (void)written;
  }
  void Drain() const {
    uint64_t count;
    if (fd_ < 0) return;
    ssize_t got = ::read(fd_, &count, sizeof count);
    (void)got;
  }

 private:
  int fd_ = -1;
};

}  // namespace portlib
