#pragma once

#include <sys/types.h>

#include <string>

namespace testsupport {

// Holds the exclusive lock (flock LOCK_EX) on a serial device, as another program that has the
// port open would, until destroyed. The constructor returns once the lock is held and throws
// std::runtime_error when it cannot be taken.
class PortHolder {
 public:
  enum class Holder {
    ThisProcess,   // a descriptor of this process holds the lock
    ChildProcess,  // a forked child opens the device and holds the lock
  };
  PortHolder(const std::string& path, Holder holder);
  ~PortHolder();
  PortHolder(const PortHolder&) = delete;
  PortHolder& operator=(const PortHolder&) = delete;

 private:
  void holdInChild(const std::string& path);
  void release();

  int fd_ = -1;  // this process's locked descriptor
  pid_t child_ = -1;
  int releaseFd_ = -1;  // closing it tells the child to exit
};

}  // namespace testsupport
