#include "platform/named_mutex.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "platform/system_error.h"
#include "scoped_env.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::NamedMutex;

TEST(NamedMutex, TellsWhetherTheNameIsHeldUntilItsHolderEnds) {
  testsupport::TempDir dir;
  testsupport::ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path().string());
  EXPECT_EQ(NamedMutex::lockFileFor("Global\\K762 Config"),
            dir.path() / "k762config-Global_K762_Config.lock");
  {
    const NamedMutex first("K762");
    EXPECT_FALSE(first.alreadyExists());
    const NamedMutex second("K762");
    EXPECT_TRUE(second.alreadyExists());
    EXPECT_FALSE(NamedMutex("Other").alreadyExists());
  }
  EXPECT_FALSE(NamedMutex("K762").alreadyExists());
}

// The lock lives where no other user can put a file of its name: the runtime folder when it is
// the user's own and closed to others, else the per-user store's folder, made for the user
// alone. The shared temporary folder is never used.
TEST(NamedMutex, LockFolderIsOneOnlyTheUserCanWrite) {
  const struct {
    const char* name;
    std::optional<std::string> runtime;  // below the test's folder
    mode_t runtimeMode;
    bool inRuntime;
  } cases[] = {
      {"private_runtime_folder", "runtime", 0700, true},
      {"no_runtime_folder", std::nullopt, 0, false},
      {"runtime_folder_missing", "missing", 0, false},
      {"runtime_folder_others_may_write", "shared", 01777, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    std::optional<std::string> runtime;
    if (c.runtime) {
      runtime = (dir.path() / *c.runtime).string();
      if (c.runtimeMode != 0) {
        fs::create_directory(*runtime);
        ::chmod(runtime->c_str(), c.runtimeMode);
      }
    }
    testsupport::ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime);
    testsupport::ScopedEnv config("XDG_CONFIG_HOME", (dir.path() / "config").string());
    const fs::path folder = c.inRuntime ? fs::path(*runtime) : dir.path() / "config" / "k762config";
    EXPECT_EQ(NamedMutex::lockFileFor("K762").parent_path(), folder);
    const NamedMutex first("K762");
    EXPECT_FALSE(first.alreadyExists());
    EXPECT_TRUE(NamedMutex("K762").alreadyExists());
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    if (!c.inRuntime) {
      EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
  }
}

// A store folder that cannot be made is reported by the first step that failed and its cause:
// below a read-only file system that is the parent that could not be made, not the folder that
// then had no parent to go in.
TEST(NamedMutex, StoreFolderThatCannotBeMadeNamesTheStepThatFailed) {
  // sysfs takes no new folders, not even from root.
  const fs::path parent = "/sys/k762config-test";
  if (::mkdir(parent.c_str(), 0700) == 0) {
    ::rmdir(parent.c_str());
    GTEST_SKIP() << "/sys takes new folders here";
  }
  const int cause = errno;
  if (cause == ENOENT) GTEST_SKIP() << "no /sys here";
  testsupport::ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
  testsupport::ScopedEnv config("XDG_CONFIG_HOME", parent.string());
  try {
    const NamedMutex lock("K762");
    ADD_FAILURE() << "the lock was taken in " << NamedMutex::lockFolder();
  } catch (const platform::SystemError& error) {
    EXPECT_EQ(error.code(), cause);
    EXPECT_EQ(std::string(error.what()),
              "Cannot create " + parent.string() + ": " + platform::errorText(cause));
  }
}

// A lock file that another user owns, even one held, says nothing about a copy of the program
// run by this user: it is ignored, and this copy starts without a warning.
TEST(NamedMutex, LockFileOfAnotherUserIsIgnored) {
  if (::geteuid() != 0) GTEST_SKIP() << "a file of another user is made by root";
  testsupport::TempDir dir;
  testsupport::ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path().string());
  const fs::path planted = dir.write(NamedMutex::lockFileFor("K762").filename(), "");
  ASSERT_EQ(::chown(planted.c_str(), 12345, 12345), 0);
  const int held = ::open(planted.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  EXPECT_FALSE(NamedMutex("K762").alreadyExists());
  ::close(held);
}

}  // namespace
