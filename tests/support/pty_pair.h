#pragma once

#include <string>

namespace testsupport {

// A pseudo-terminal pair for tests: the master side plays the far end of a serial cable, the
// slave path is what the program opens as its port. The slave is set raw at creation and one
// slave descriptor stays open, so its settings persist and the master never sees EIO while the
// program has the port closed.
class PtyPair {
 public:
  PtyPair();
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  int masterFd() const { return master_; }
  int keeperFd() const { return keeper_; }
  const std::string& slavePath() const { return slavePath_; }

  // Closes the master, as an unplugged USB adapter would vanish.
  void closeMaster();

 private:
  int master_ = -1;
  int keeper_ = -1;
  std::string slavePath_;
};

}  // namespace testsupport
