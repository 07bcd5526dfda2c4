#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

// The single-instance lock, a named mutex that tells whether another copy of the program runs: a
// lock file under $XDG_RUNTIME_DIR (else the temporary folder, with the user id in the name),
// held with flock for the life of this object. The lock goes with the process, so a crashed
// copy leaves nothing behind that blocks the next one.
class NamedMutex {
 public:
  // Takes the lock when it is free. Throws SystemError when the lock file cannot be opened.
  explicit NamedMutex(std::string_view name);
  ~NamedMutex();
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;

  // True when another holder had the lock (another copy, or another NamedMutex of this name).
  bool alreadyExists() const { return alreadyExists_; }

  // The lock file of a name; characters other than letters, digits, ".", "-" and "_" become "_".
  static std::filesystem::path lockFileFor(std::string_view name);

 private:
  int fd_ = -1;
  bool alreadyExists_ = false;
};

}  // namespace platform
