/*
 * Takes the exclusive flock on a serial device in one of two ways. Either a descriptor of this
 * process holds it, or a forked child locks the device, reports through the ready pipe and then
 * waits on the release pipe. release() undoes both ways: it closes this process's descriptor, then
 * closes the release pipe's write end so that the child's read meets end of file and the child
 * exits, and finally reaps the child.
 */
#include "port_holder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace testsupport {

namespace {

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// In the child only async-signal-safe calls: the parent has other threads.
void closeAllBut(int a, int b) {
  if (a > b) std::swap(a, b);
  // Descriptors 0 to 2 stay open; with a = 5 and b = 9 the calls close 3-4, 6-8 and 10 upward.
  if (a > 3) close_range(3, a - 1, 0);
  if (b > a + 1) close_range(a + 1, b - 1, 0);
  close_range(b + 1, ~0U, 0);
}

}  // namespace

PortHolder::PortHolder(const std::string& path, Holder holder) {
  if (holder == Holder::ChildProcess) {
    holdInChild(path);
    return;
  }
  fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) fail("open " + path);
  // errno is saved across close() so that the message reports the flock error.
  if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    int saved = errno;
    ::close(fd_);
    errno = saved;
    fail("flock " + path);
  }
}

void PortHolder::holdInChild(const std::string& path) {
  int ready[2];
  int releasePipe[2];
  if (pipe2(ready, O_CLOEXEC) != 0) fail("pipe");
  if (pipe2(releasePipe, O_CLOEXEC) != 0) {
    ::close(ready[0]);
    ::close(ready[1]);
    fail("pipe");
  }
  pid_t pid = fork();
  if (pid == 0) {
    // Descriptors inherited from the parent (a pty master) must not stay open in the child.
    closeAllBut(ready[1], releasePipe[0]);
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    char status = (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0) ? '1' : '0';
    ssize_t ignored = ::write(ready[1], &status, 1);
    (void)ignored;
    char byte;
    while (::read(releasePipe[0], &byte, 1) > 0) {
    }
    _exit(0);
  }
  ::close(ready[1]);
  ::close(releasePipe[0]);
  if (pid < 0) {
    ::close(ready[0]);
    ::close(releasePipe[1]);
    fail("fork");
  }
  child_ = pid;
  releaseFd_ = releasePipe[1];
  char status = '0';
  ssize_t n;
  do {
    n = ::read(ready[0], &status, 1);
  } while (n < 0 && errno == EINTR);
  ::close(ready[0]);
  if (n != 1 || status != '1') {
    // Closing the release pipe lets the child exit, and release() then reaps it before the throw.
    release();
    throw std::runtime_error("the child process could not lock " + path);
  }
}

PortHolder::~PortHolder() { release(); }

void PortHolder::release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (releaseFd_ >= 0) ::close(releaseFd_);
  releaseFd_ = -1;
  if (child_ > 0) {
    int status;
    while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  child_ = -1;
}

}  // namespace testsupport
