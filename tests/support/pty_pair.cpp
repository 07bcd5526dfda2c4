/*
 * Builds a raw pseudo-terminal pair in a fixed order. It opens and unlocks the master, resolves
 * the slave's path, opens the keeper descriptor on that path and makes it raw. Any step that fails
 * throws std::runtime_error with the errno text.
 */
#include "pty_pair.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace testsupport {

namespace {

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

}  // namespace

PtyPair::PtyPair() {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) fail("posix_openpt");
  if (grantpt(master_) != 0 || unlockpt(master_) != 0) fail("grantpt/unlockpt");
  char name[128];
  if (ptsname_r(master_, name, sizeof name) != 0) fail("ptsname_r");
  slavePath_ = name;
  keeper_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (keeper_ < 0) fail("open " + slavePath_);
  termios tio{};
  if (tcgetattr(keeper_, &tio) != 0) fail("tcgetattr");
  cfmakeraw(&tio);
  if (tcsetattr(keeper_, TCSANOW, &tio) != 0) fail("tcsetattr");
}

PtyPair::~PtyPair() {
  if (keeper_ >= 0) ::close(keeper_);
  closeMaster();
}

// Resetting to -1 turns a second close, including the one in the destructor, into a no-op.
void PtyPair::closeMaster() {
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}

}  // namespace testsupport
