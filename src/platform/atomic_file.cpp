#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>

#include "platform/system_error.h"

namespace platform {

namespace {

[[noreturn]] void raiseFileError(const std::filesystem::path& file, std::string_view action,
                                 int errorCode) {
  throw SystemError("Cannot " + std::string(action) + " " + file.string(), errorCode);
}

// Owns the temporary file until it has been renamed into place.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::filesystem::path& target) : target_(target) { create(); }
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  void write(std::string_view content) {
    while (!content.empty()) {
      const ssize_t written = ::write(fd_, content.data(), content.size());
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) raiseFileError(target_, "write", errno);
      content.remove_prefix(static_cast<std::size_t>(written));
    }
  }

  // Flushes, closes and renames over the target; afterwards the temporary is the target.
  void commit() {
    keepTargetPermissions();
    if (::fsync(fd_) != 0) raiseFileError(target_, "write", errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) raiseFileError(target_, "write", errno);
    if (::rename(path_.c_str(), target_.c_str()) != 0) raiseFileError(target_, "replace", errno);
    path_.clear();
    syncFolder();
  }

 private:
  void create() {
    const std::filesystem::path folder = target_.parent_path();
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
      std::string name = ".";
      name += target_.filename().string();
      name += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(random());
      const std::filesystem::path candidate = folder / name;
      fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ >= 0) {
        path_ = candidate;
        return;
      }
      if (errno != EEXIST) raiseFileError(target_, "create", errno);
    }
    raiseFileError(target_, "create", EEXIST);
  }

  void keepTargetPermissions() {
    struct stat existing {};
    if (::stat(target_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
      ::fchmod(fd_, existing.st_mode & 07777);
  }

  // The rename is durable only once the folder itself is on disk; failing that is not an error.
  void syncFolder() {
    const std::filesystem::path folder = target_.parent_path();
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
  }

  std::filesystem::path target_;
  std::filesystem::path path_;
  int fd_ = -1;
};

}  // namespace

void writeFileAtomically(const std::filesystem::path& file, std::string_view content) {
  // Replace what a link points at, not the link itself.
  std::error_code error;
  const std::filesystem::path target = std::filesystem::is_symlink(file, error)
                                           ? std::filesystem::weakly_canonical(file, error)
                                           : file;
  TemporaryFile temporary(target.empty() ? file : target);
  temporary.write(content);
  temporary.commit();
}

}  // namespace platform
