#include "platform/named_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/system_error.h"
#include "platform/user_store.h"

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

// A folder of the user's own that no other user may write into, so no one else can put a lock
// file there.
bool isPrivateFolder(const std::filesystem::path& folder) {
  struct stat info {};
  return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The per-user store's folder, made when missing with room for the user alone. The step that
// fails is named with its own cause: a parent that cannot be made (a read-only file system), or
// something else in the folder's place (a file), never the lock file that cannot be opened in it.
void makeStoreFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder.parent_path(), error);
  if (error) throw SystemError("Cannot create " + folder.parent_path().string(), error.value());
  if (::mkdir(folder.c_str(), 0700) == 0) return;
  const int cause = errno;
  if (cause == EEXIST && std::filesystem::is_directory(folder, error)) return;
  throw SystemError("Cannot create " + folder.string(), cause);
}

// Whether the lock file at the path belongs to someone else (another user planted it).
bool ownedByAnother(const std::filesystem::path& file) {
  struct stat info {};
  return ::lstat(file.c_str(), &info) == 0 && info.st_uid != ::geteuid();
}

}  // namespace

std::filesystem::path NamedMutex::lockFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/')
    if (isPrivateFolder(runtime)) return runtime;
  return userStoreFolder();
}

std::filesystem::path NamedMutex::lockFileFor(std::string_view name) {
  return lockFolder() / ("k762config-" + safeFileName(name) + ".lock");
}

NamedMutex::NamedMutex(std::string_view name) {
  const std::filesystem::path file = lockFileFor(name);
  if (file.parent_path() == userStoreFolder()) makeStoreFolder(file.parent_path());
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd_ < 0) {
    const int error = errno;
    if (ownedByAnother(file)) return;
    throw SystemError("Cannot open " + file.string(), error);
  }
  struct stat info {};
  if (::fstat(fd_, &info) != 0 || info.st_uid != ::geteuid()) {
    ::close(fd_);
    fd_ = -1;
    return;
  }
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
