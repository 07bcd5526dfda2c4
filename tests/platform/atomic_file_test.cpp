#include "platform/atomic_file.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/system_error.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

constexpr std::size_t kWrittenBeforeTheKill = 1 << 20;

mode_t ModeOf(const fs::path& file) {
  struct stat info {};
  EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
  return info.st_mode & 07777;
}

std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  return names;
}

// The umask of a test, the previous one restored after it.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(previous_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t previous_;
};

void SaveKilledAfterTheFirstMegabyte(const fs::path& target) {
  const rlimit limit{kWrittenBeforeTheKill, kWrittenBeforeTheKill};
  ::setrlimit(RLIMIT_FSIZE, &limit);
  platform::writeFileAtomically(target, std::string(4 * kWrittenBeforeTheKill, 'x'));
}

// A save killed while it writes (here by the file size limit, which ends the process as kill -9
// would) leaves its temporary file behind with the mode it had all along: the target's, never
// the wider one of a new file. The next save of the target removes it.
TEST(AtomicFile, TemporaryHasTheTargetsModeAndAKilledSavesIsRemovedNextTime) {
  const ScopedUmask mask(022);
  for (const mode_t mode : {0600, 0640, 0660}) {
    SCOPED_TRACE(mode);
    testsupport::TempDir dir;
    const fs::path target = dir.write("north.762S", "digest and key");
    ASSERT_EQ(::chmod(target.c_str(), mode), 0);
    EXPECT_EXIT(SaveKilledAfterTheFirstMegabyte(target), ::testing::KilledBySignal(SIGXFSZ), "");
    std::vector<std::string> names = Entries(dir.path());
    ASSERT_EQ(names.size(), 2u);
    const fs::path left = dir.path() / (names[0] == "north.762S" ? names[1] : names[0]);
    EXPECT_THAT(left.filename().string(), ::testing::StartsWith(".north.762S.tmp"));
    EXPECT_EQ(fs::file_size(left), kWrittenBeforeTheKill);
    EXPECT_EQ(ModeOf(left), mode);
    EXPECT_EQ(dir.read("north.762S"), "digest and key");

    platform::writeFileAtomically(target, "saved again");
    EXPECT_THAT(Entries(dir.path()), ElementsAre("north.762S"));
    EXPECT_EQ(dir.read("north.762S"), "saved again");
    EXPECT_EQ(ModeOf(target), mode);
  }
}

// The owner and group are kept too, where the user may set them: all of them for root.
TEST(AtomicFile, TemporaryHasTheTargetsOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another owner needs root";
  testsupport::TempDir dir;
  const fs::path target = dir.write("north.762S", "digest and key");
  ASSERT_EQ(::chown(target.c_str(), 4242, 4343), 0);
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  EXPECT_EXIT(SaveKilledAfterTheFirstMegabyte(target), ::testing::KilledBySignal(SIGXFSZ), "");
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    SCOPED_TRACE(entry.path().filename().string());
    struct stat info {};
    ASSERT_EQ(::stat(entry.path().c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4242u);
    EXPECT_EQ(info.st_gid, 4343u);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
  }
  EXPECT_EQ(Entries(dir.path()).size(), 2u);
}

// A user who saves a file of a group the user is not a member of: the file takes the user's
// group, which gets what every other user gets, never the target group's permissions.
void SaveAsMemberOfAnotherGroup(const fs::path& target, uid_t user, gid_t group) {
  if (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0) std::_Exit(2);
  platform::writeFileAtomically(target, "saved again");
  std::_Exit(0);
}

TEST(AtomicFile, AGroupThatCannotBeKeptGetsWhatOtherUsersGet) {
  if (::geteuid() != 0) GTEST_SKIP() << "a user outside the file's group is made by root";
  const ScopedUmask mask(022);
  const struct {
    mode_t target, saved;
  } cases[] = {{0640, 0600}, {0664, 0644}, {0670, 0600}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    testsupport::TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    const fs::path target = dir.write("north.762S", "digest and key");
    ASSERT_EQ(::chown(target.c_str(), 4242, 4343), 0);
    ASSERT_EQ(::chmod(target.c_str(), c.target), 0);
    EXPECT_EXIT(SaveAsMemberOfAnotherGroup(target, 4242, 4244), ::testing::ExitedWithCode(0), "");
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4242u);
    EXPECT_EQ(info.st_gid, 4244u);
    EXPECT_EQ(info.st_mode & 07777, c.saved);
    EXPECT_EQ(dir.read("north.762S"), "saved again");
  }
}

// Only temporary files of the target that no running save holds are removed: one whose save is
// still writing (it holds the lock) stays, as do the files of other targets, and a link, a
// folder or a pipe that merely has the name of a temporary file (the file a link names too).
TEST(AtomicFile, TemporaryOfARunningSaveAndOtherFilesStay) {
  testsupport::TempDir dir;
  const fs::path target = dir.write("north.762S", "old");
  const fs::path running = dir.write(".north.762S.tmp77-12", "being written");
  dir.write(".north.762S.tmp78-13", "left by a killed save");
  for (const char* other :
       {".south.762S.tmp78-13", ".north.762S.tmp78", ".north.762S.tmpx-1", "north.762S.tmp1-2"})
    dir.write(other, "not a temporary of this target");
  const fs::path linked = dir.write("keys.txt", "another program's file");
  fs::create_symlink(linked, dir.path() / ".north.762S.tmp79-14");
  fs::create_directory(dir.path() / ".north.762S.tmp80-15");
  ASSERT_EQ(::mkfifo((dir.path() / ".north.762S.tmp81-16").c_str(), 0600), 0);
  const int held = ::open(running.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  platform::writeFileAtomically(target, "new");
  ::close(held);
  EXPECT_THAT(Entries(dir.path()),
              UnorderedElementsAre("north.762S", ".north.762S.tmp77-12", ".south.762S.tmp78-13",
                                   ".north.762S.tmp78", ".north.762S.tmpx-1", "north.762S.tmp1-2",
                                   "keys.txt", ".north.762S.tmp79-14", ".north.762S.tmp80-15",
                                   ".north.762S.tmp81-16"));
  EXPECT_EQ(dir.read("north.762S"), "new");
  EXPECT_EQ(dir.read("keys.txt"), "another program's file");
}

// A save through a link replaces the file at the end of its links and keeps them, also when that
// file does not exist yet.
TEST(AtomicFile, ALinkIsFollowedAndKept) {
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link name, its target
    std::string target;                                       // where the bytes go
  } cases[] = {
      {"to_a_file", {{"north.762S", "data/north.762S"}}, "data/north.762S"},
      {"to_a_file_not_made_yet", {{"north.762S", "data/new.762S"}}, "data/new.762S"},
      {"chain_to_a_file_not_made_yet",
       {{"north.762S", "second"}, {"second", "data/../data/new.762S"}},
       "data/new.762S"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    fs::create_directory(dir.path() / "data");
    dir.write("data/north.762S", "old");
    for (const auto& [link, target] : c.links) fs::create_symlink(target, dir.path() / link);
    platform::writeFileAtomically(dir.path() / "north.762S", "new");
    for (const auto& link : c.links) EXPECT_TRUE(fs::is_symlink(dir.path() / link.first));
    EXPECT_EQ(dir.read(c.target), "new");
  }
  testsupport::TempDir dir;
  fs::create_symlink("loop", dir.path() / "loop");
  EXPECT_THROW(platform::writeFileAtomically(dir.path() / "loop", "new"), platform::SystemError);
}

TEST(AtomicFile, NewFileHasTheUsualModeLessTheUmask) {
  const ScopedUmask mask(027);
  testsupport::TempDir dir;
  platform::writeFileAtomically(dir.path() / "new.762S", "text");
  EXPECT_EQ(ModeOf(dir.path() / "new.762S"), 0640u);
  EXPECT_EQ(dir.read("new.762S"), "text");
}

}  // namespace
