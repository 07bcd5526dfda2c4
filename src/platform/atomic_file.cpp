#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "platform/system_error.h"

namespace platform {

namespace {

[[noreturn]] void raiseFileError(const std::filesystem::path& file, std::string_view action,
                                 int errorCode) {
  throw SystemError("Cannot " + std::string(action) + " " + file.string(), errorCode);
}

// A temporary file of the target is named "." + its name + ".tmp" + pid + "-" + a number.
std::string temporaryPrefix(const std::filesystem::path& target) {
  return "." + target.filename().string() + ".tmp";
}

bool isTemporaryName(std::string_view name, std::string_view prefix) {
  if (name.substr(0, prefix.size()) != prefix) return false;
  name.remove_prefix(prefix.size());
  const auto digits = [](std::string_view part) {
    return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
  };
  const std::size_t dash = name.find('-');
  return dash != std::string_view::npos && digits(name.substr(0, dash)) &&
         digits(name.substr(dash + 1));
}

// Whether the file at the path is the one open as fd, and a regular file.
bool isSameRegularFile(int fd, const std::filesystem::path& path) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
         ::lstat(path.c_str(), &named) == 0 && named.st_ino == opened.st_ino &&
         named.st_dev == opened.st_dev;
}

// Removes the temporary files that saves of the target left behind when they were killed. A
// save holds a lock on its temporary file while the file has its temporary name, and the lock
// ends with the process, so a file whose lock can be taken belongs to no running save. The
// removal is a tidying up: a folder that cannot be listed, or a file that cannot be opened,
// locked or removed, is left as it is and the save goes on.
void removeStaleTemporaries(const std::filesystem::path& target) {
  const std::filesystem::path folder = target.parent_path();
  const std::string prefix = temporaryPrefix(target);
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder.empty() ? "." : folder, error);
       !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    const std::filesystem::path& path = entry->path();
    // Neither a link nor a device is opened, let alone removed, whatever its name.
    std::error_code gone;
    if (!isTemporaryName(path.filename().string(), prefix) ||
        !std::filesystem::is_regular_file(entry->symlink_status(gone)))
      continue;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && isSameRegularFile(fd, path)) ::unlink(path.c_str());
    ::close(fd);
  }
}

// Owns the temporary file until it has been renamed into place. The file has the target's
// permissions, owner and group (as far as the user may set them) before a byte is written, so
// the content is never readable by more users than the target's; a new target gets the usual
// 0666 less the umask.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::filesystem::path& target) : target_(target) { create(); }
  ~TemporaryFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
    if (fd_ >= 0) ::close(fd_);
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

  // Flushes and renames over the target; afterwards the temporary is the target. The lock is
  // held until the file has its final name.
  void commit() {
    if (::fsync(fd_) != 0) raiseFileError(target_, "write", errno);
    if (::rename(path_.c_str(), target_.c_str()) != 0) raiseFileError(target_, "replace", errno);
    path_.clear();
    if (::close(std::exchange(fd_, -1)) != 0) raiseFileError(target_, "write", errno);
    syncFolder();
  }

 private:
  void create() {
    struct stat existing {};
    const bool replaces = ::stat(target_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    // A file that replaces another is its owner's alone until it has the target's group and
    // mode: whoever the new file's first group lets open it would keep reading it.
    const mode_t mode = replaces ? S_IRUSR | S_IWUSR : 0666;
    const std::filesystem::path folder = target_.parent_path();
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
      const std::filesystem::path candidate =
          folder / (temporaryPrefix(target_) + std::to_string(::getpid()) + "-" +
                    std::to_string(random()));
      fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
      if (fd_ < 0 && errno != EEXIST) raiseFileError(target_, "create", errno);
      if (fd_ < 0) continue;
      if (lockUnderItsName(candidate)) {
        path_ = candidate;
        if (replaces) takeTargetPermissions(existing);
        return;
      }
      ::close(std::exchange(fd_, -1));
    }
    raiseFileError(target_, "create", EEXIST);
  }

  // Another save tidying up the folder may remove the new file before it is locked; once it is
  // locked under its name, it stays. On a file system without locks no save removes it.
  bool lockUnderItsName(const std::filesystem::path& name) {
    int locked = 0;
    do {
      locked = ::flock(fd_, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    return locked != 0 || isSameRegularFile(fd_, name);
  }

  // The owner is kept only by a user allowed to give files away, the group by its members. The
  // target's group permissions are for the members of its group: a file that cannot have that
  // group gives its own group what every other user gets. The mode is set last, as a change of
  // owner clears the set-user-ID bits; a mode that cannot be set leaves the file its owner's.
  void takeTargetPermissions(const struct stat& existing) {
    const bool groupKept = ::fchown(fd_, existing.st_uid, existing.st_gid) == 0 ||
                           ::fchown(fd_, static_cast<uid_t>(-1), existing.st_gid) == 0;
    const mode_t mode =
        groupKept ? existing.st_mode & 07777
                  : (existing.st_mode & 07777 & ~(S_ISGID | S_IRWXG)) |
                        (existing.st_mode & S_IRWXO) << 3;
    static_cast<void>(::fchmod(fd_, mode));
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

// As many links as the system itself follows in one path before it gives up with ELOOP.
constexpr int kMaxLinksFollowed = 40;

// The file a save replaces: the file itself, or the end of its chain of links, which need not
// exist yet. Replacing that keeps every link, also one whose target is still to be made.
std::filesystem::path endOfLinks(const std::filesystem::path& file) {
  std::filesystem::path current = file;
  for (int followed = 0; followed < kMaxLinksFollowed; ++followed) {
    std::error_code error;
    if (!std::filesystem::is_symlink(current, error)) return current;
    const std::filesystem::path target = std::filesystem::read_symlink(current, error);
    if (error) raiseFileError(file, "replace", error.value());
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  raiseFileError(file, "replace", ELOOP);
}

}  // namespace

void writeFileAtomically(const std::filesystem::path& file, std::string_view content) {
  // Replace what a link points at, not the link itself.
  const std::filesystem::path replaced = endOfLinks(file);
  removeStaleTemporaries(replaced);
  TemporaryFile temporary(replaced);
  temporary.write(content);
  temporary.commit();
}

}  // namespace platform
