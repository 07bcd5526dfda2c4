#include "platform/named_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/system_error.h"

namespace platform {

namespace {

std::string safeFileName(std::string_view name) {
  std::string safe;
  for (char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '-' || c == '_';
    safe += plain ? c : '_';
  }
  return safe;
}

}  // namespace

std::filesystem::path NamedMutex::lockFileFor(std::string_view name) {
  const std::string file = safeFileName(name) + ".lock";
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/')
    return std::filesystem::path(runtime) / ("k762config-" + file);
  // The temporary folder is shared by all users: the user id keeps their locks apart.
  return std::filesystem::temp_directory_path() /
         ("k762config-" + std::to_string(::getuid()) + "-" + file);
}

NamedMutex::NamedMutex(std::string_view name) {
  const std::filesystem::path file = lockFileFor(name);
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) throw SystemError("Cannot open " + file.string(), errno);
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
  const int error = errno;
  ::close(fd_);
  fd_ = -1;
  if (error != EWOULDBLOCK) throw SystemError("Cannot lock " + file.string(), error);
  alreadyExists_ = true;
}

NamedMutex::~NamedMutex() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
