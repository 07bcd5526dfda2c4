#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

// The single-instance lock, a named mutex that tells whether another copy of the program runs: a
// lock file held with flock for the life of this object, in a folder that only the user can
// write: $XDG_RUNTIME_DIR when it is such a folder, else the per-user store's folder (made, for
// the user alone, when missing). The lock goes with the process, so a crashed copy leaves
// nothing behind that blocks the next one. A lock file the user does not own was put there by
// someone else: it is ignored (it says nothing about another copy, and this one holds no lock).
class NamedMutex {
 public:
  // Takes the lock when it is free. Throws SystemError when the lock's folder cannot be made or
  // the lock file cannot be opened; what() names the path and the cause.
  explicit NamedMutex(std::string_view name);
  ~NamedMutex();
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;

  // True when another holder had the lock (another copy, or another NamedMutex of this name).
  bool alreadyExists() const { return alreadyExists_; }

  // The folder of the lock files, as above.
  static std::filesystem::path lockFolder();
  // The lock file of a name; characters other than letters, digits, ".", "-" and "_" become "_".
  static std::filesystem::path lockFileFor(std::string_view name);

 private:
  int fd_ = -1;
  bool alreadyExists_ = false;
};

}  // namespace platform
